#pragma once
// The main window: the picture area, the problem row, the validate button, the progress and
// the countdown, and the menu bar. It holds no rules of its own: its events run the rules of
// the game, and it is the window those rules act on.

#include "game/rules.h"
#include "platform/core/form.h"
#include "platform/widgets/controls.h"

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace platform {
class Announcer;
class MediaPlayer;
class Pause;
class PictureBox;
class Timer;
}  // namespace platform

class TForm1 : public platform::Form, public game::MainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    platform::PictureBox* Image1;
    platform::Timer* Timer1;
    QLineEdit* Edit1;
    QLabel* Label1;
    QLabel* Label2;
    platform::GlyphButton* BitBtn1;
    QLineEdit* edit2;
    QLineEdit* edit3;
    QLabel* Label3;
    QMenuBar* MainMenu1;
    QAction* Paramtresdujeu1;
    platform::Timer* Timer2;
    QLineEdit* edit4;
    QAction* Quitter1;
    QAction* Quitter2;
    QAction* Image2;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    platform::MediaPlayer* MediaPlayer1;
    QAction* Sonactiv1;
    QAction* Aide1;

    void FormActivate();
    void Timer1Timer();
    void BitBtn1Click();
    void Paramtresdujeu1Click();
    void FormCreate();
    void Timer2Timer();
    void Quitter1Click();
    void Quitter2Click();
    void Image2Click();
    void Sonactiv1Click();
    // Runs JudgeAnswer for the Enter key; the key then goes on to the entry as usual.
    void edit3KeyPress(QChar key);
    void Aide1Click();

    // Plays one cue through the media player, when the sound is on.
    void PlayCue(game::Cue cue) override;

    // The operations the rules need.
    void SetText(game::Box box, const std::string& text) override;
    std::string Text(game::Box box) override;
    void SetSign(const std::string& sign) override;
    void ShowBanner(bool visible) override;
    void LoadPicture(const std::string& fileName) override;
    void LoadGlyph(const std::string& fileName) override;
    void FocusAnswer() override;
    void ShowReward() override;
    void ShowPlayAgain() override;
    // The right result in the answer entry, read-only, for resultPauseMs; Enter and the validate
    // button do nothing meanwhile. A screen reader is told `spoken` at once.
    bool ShowResult(const std::string& result, const std::string& spoken) override;
    // How long a result shows after a miss: about two seconds (tests make it shorter).
    int resultPauseMs = 2000;

    // A player's settings locked by a parent: the menu command "Paramètres du jeu" is greyed,
    // and neither a click nor a key reaches it.
    void LockSettings(bool locked);

    // The file each cue plays.
    static const char* CueFile(game::Cue cue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closed during a result's pause, the window ends the pause: the program is ending.
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* BoxOf(game::Box box) const;
    void FitMenuOnOneRow();
    // Judges the answer, then tells a screen reader what came of it with the next problem.
    void Judge();
    // The answer entry's description is what a screen reader says of the problem: "4 plus 3
    // égale", after what the last answer did ("Bravo !"). When the words change, and when again
    // even if they have not, they are said once: announced at once while the entry keeps the
    // focus; when the focus is on its way to the entry (the window coming back after a dialog,
    // a click on the validate button) or has only just come, the screen reader reads the entry
    // with its description as it gets there.
    void DescribeProblem(bool again);
    // The progress boxes read "1 sur 2".
    void DescribeProgress();

    platform::Announcer* announcer;
    platform::Pause* resultPause;
    // A result was shown after the answer being judged: it said what the answer did.
    bool resultSaid = false;
    // What the last answer did, said before the next problem; empty at a game's start.
    QString outcome;
    // How many times a game has ended, to tell whether one ended while an answer was judged or
    // a clock tick ran.
    int gamesEnded = 0;
    // How many times a game has started, to tell whether one started while a result showed.
    int gamesStarted = 0;
    // The answer entry has just taken the focus, and a screen reader has yet to read it.
    bool entryFocusUntold = false;
    // The count of right answers before the answer being judged, while it is.
    std::optional<std::int32_t> rightBeforeAnswer;
    bool AnswerWasRight() const;
};

extern TForm1* Form1;
