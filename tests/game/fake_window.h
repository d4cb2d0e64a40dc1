#pragma once
// A stand-in for the main window: records what the rules did to it, holds the boxes' texts,
// and lets a test decide what happens while the play-again dialog is open, the way the nested
// message loop of a modal dialog runs ticks and the dialog's own handlers.

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rules.h"

class FakeWindow : public game::MainWindow {
public:
    // Every operation, in order, as a short line: "SetText Edit1 3", "LoadPicture ...",
    // "PlayCue Step", "ShowPlayAgain", ...
    std::vector<std::string> log;

    std::map<game::Box, std::string> text;
    std::string sign = "+";
    bool bannerVisible = false;
    std::string picture;  // the last picture loaded successfully
    std::string glyph;    // the last glyph loaded successfully
    int focusCount = 0;
    int rewardShown = 0;
    bool rewardVisible = false;
    int playAgainShown = 0;
    std::vector<game::Cue> cues;

    // Files that fail to load (pictures and glyphs) and cues that fail to play.
    std::set<std::string> missingFiles;
    std::set<game::Cue> failingCues;

    // Runs inside ShowPlayAgain, as the dialog's nested loop would: ticks, "OUI", "NON"...
    // While it runs, playAgainOpen is true; a second ShowPlayAgain then returns at once,
    // leaving the one dialog open.
    std::function<void(FakeWindow&)> whilePlayAgainOpen;
    bool playAgainOpen = false;

    // Runs inside ShowResult, while the result is in edit3 (resultShown true): ticks, menu
    // commands, closing. The program is ending once closing is true (Non, Close), and
    // ShowResult then says so.
    std::function<void(FakeWindow&)> whileResultShown;
    bool resultShown = false;
    bool closing = false;

    void SetText(game::Box box, const std::string& value) override;
    std::string Text(game::Box box) override;
    void SetSign(const std::string& value) override;
    void ShowBanner(bool visible) override;
    void LoadPicture(const std::string& fileName) override;
    void LoadGlyph(const std::string& fileName) override;
    void FocusAnswer() override;
    void PlayCue(game::Cue cue) override;
    void ShowReward() override;
    void ShowPlayAgain() override;
    bool ShowResult(const std::string& result, const std::string& spoken) override;

    // Helpers for tests.
    void Type(const std::string& answer) { text[game::Box::edit3] = answer; }
    std::int32_t Operand(game::Box box) { return game::ParseInteger(text[box]); }
    // The correct answer to the problem on screen, under the current operation.
    std::string RightAnswer();
    // Runs n picture ticks; returns the pictures they loaded.
    std::vector<std::string> PictureTicks(int n);
    // Runs n picture ticks; one entry per tick: the picture it loaded, "-" for none, and
    // several names joined by "+" if a tick ever loaded more than one.
    std::vector<std::string> PictureTicksOneByOne(int n);
    // Runs n clock ticks; returns what edit4 showed after each.
    std::vector<std::string> ClockTicks(int n);

    // The play-again dialog's buttons, for use inside whilePlayAgainOpen. "OUI" resets the game
    // and restores the clock, hides the reward window and brings the main window back (which
    // the rules do not see); "NON" lets the clock run and closes the main window. Closing the
    // dialog by its close box is simply returning from whilePlayAgainOpen without either.
    void Oui();
    void Non();
    // The main window closed ("Quitter", its close box): the program is ending.
    void Close();

    // The log with the operand values replaced by "*", for checking the order of operations
    // without depending on the numbers drawn.
    std::vector<std::string> MaskedLog() const;
};

// The error a failing fake operation throws.
struct FakeLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resets the game state and gives it the defaults of the main window's creation, with a fixed
// time of day for the generator.
void FreshProcess(FakeWindow& window, std::uint32_t timeOfDay = 43200000);
