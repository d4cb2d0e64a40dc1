#pragma once
// What the rules need of the windows: the operations of the main window, the sound cues, the
// reward window and the play-again dialog. The main window implements it; the tests use a fake.
// Every operation may throw (a file that cannot be loaded, a cue that cannot be played); the
// rules never catch, so an error ends the running handler at that step.

#include <string>

namespace game {

// The boxes of the main window that the rules write or read.
enum class Box {
    Edit1,  // first operand (read-only)
    edit2,  // second operand (read-only)
    edit3,  // the answer entry
    edit4,  // the clock display
    Edit5,  // correct answers so far
    Edit6,  // correct answers needed to win
};

enum class Cue {
    Step,   // a correct answer that does not win
    Win,    // the winning answer
    Wrong,  // a wrong answer within the error limit
    Loss,   // the losing answer, and the clock running out
};

class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual void SetText(Box box, const std::string& text) = 0;
    virtual std::string Text(Box box) = 0;
    // The operation sign between the operands (Label1).
    virtual void SetSign(const std::string& sign) = 0;
    // The win banner "GAGNE !!!" (Label3).
    virtual void ShowBanner(bool visible) = 0;
    // Loads a picture file into the picture area; the format follows the extension.
    virtual void LoadPicture(const std::string& fileName) = 0;
    // Loads the validate button's glyph; the file is always read as a bitmap.
    virtual void LoadGlyph(const std::string& fileName) = 0;
    // Moves the keyboard focus to the answer entry.
    virtual void FocusAnswer() = 0;
    // Plays one cue (nothing when the sound is off); returns once the sound has started.
    virtual void PlayCue(Cue cue) = 0;
    // Shows the reward window without waiting for it.
    virtual void ShowReward() = 0;
    // Opens the play-again dialog modally and returns once it has closed. Timer ticks and the
    // dialog's own handlers run while it is open.
    virtual void ShowPlayAgain() = 0;
    // After a miss in a game whose problems come from a player's record: shows the right result
    // in the answer entry, which takes no answer meanwhile, and says `spoken` to a screen
    // reader ("3 plus 4 égale 7"); returns after a pause of about two seconds, during which
    // timer ticks and the windows' handlers run as in the play-again dialog. Afterwards the
    // entry is empty and takes answers again. Returns false when the program is ending (the
    // main window was closed during the pause): nothing more of the answer is to happen.
    virtual bool ShowResult(const std::string& result, const std::string& spoken) = 0;
};

}  // namespace game
