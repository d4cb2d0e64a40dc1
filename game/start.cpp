/*
 * Sets up games and problems. StartGame resets progress and the frame table, then seeds the
 * generator before NewProblem draws from it. Between games, ResetForNextGame only schedules the
 * table's repair for the next picture tick, and RestoreClockForNextGame undoes what a win did to
 * the clock.
 */
#include "rules.h"
#include "telling.h"

namespace game {

void ShowOperationSign(MainWindow& window) {
    if (Operation == Addition) window.SetSign("+");
    if (Operation == Subtraction) window.SetSign("-");
    if (Operation == Multiplication) window.SetSign("x");
}

void StartGame(MainWindow& window) {
    ClockRunning = true;
    window.ShowBanner(false);
    window.LoadGlyph(GlyphPlaying);
    FrameEnd = GameStartEnd;
    CorrectCount = 0;
    RestartPending = 0;
    ErrorCount = 0;
    ShowOperationSign(window);
    Frames = GameStartFrames();
    FrameIndex = 1;
    window.LoadPicture(FirstFrame);
    SeedRandom();
    TellGameStarted();
    NewProblem(window);
    window.SetText(Box::Edit5, FormatInteger(CorrectCount));
    window.SetText(Box::Edit6, FormatInteger(OperationsToWin));
    window.FocusAnswer();
}

void NewProblem(MainWindow& window) {
    std::int32_t first = RandomBelow(MaxNumber);
    window.SetText(Box::Edit1, FormatInteger(first));
    // The constant replaces a draw already made, so the generator advances equally with or without
    // it.
    if (ConstantOn == 1) {
        first = ConstantValue;
        window.SetText(Box::Edit1, FormatInteger(first));
    }
    std::int32_t second = RandomBelow(MaxNumber);
    window.SetText(Box::edit2, FormatInteger(second));
    if (Operation == Subtraction) {
        first = ParseInteger(window.Text(Box::Edit1));
        // Drawn again below the first operand to keep the result from going negative: a first of 4
        // allows 0 to 3, and a first of 0 gives 0.
        second = RandomBelow(first);
        window.SetText(Box::edit2, FormatInteger(second));
    }
    TellProblemShown(first, second);
}

void ResetForNextGame() {
    RestartPending = 1;
    FrameIndex = 1;
    FrameEnd = RestartEnd;
    CorrectCount = 0;
    ErrorCount = 0;
}

void RestoreClockForNextGame() {
    if (ClockOn) TimeLeft = TimeLimit;
    // WinOutcome switches a running clock off and notes it in ClockWasOn; only then is it switched
    // on again. A clock that was off before the win stays off.
    if (!ClockOn && ClockWasOn) {
        ClockOn = true;
        ClockWasOn = false;
        TimeLeft = TimeLimit;
    }
}

void PlayCueIfSoundOn(MainWindow& window, Cue cue) {
    if (SoundOn) window.PlayCue(cue);
}

}  // namespace game
