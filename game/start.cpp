/*
 * Sets up a game and puts its problems on screen. StartGame resets the shared counters and picture
 * sequence, seeds the generator, then calls NewProblem, which takes the operands from the problem
 * source, from DrawDivision or from its own draws. The order and number of draws matter, since
 * they decide which problems follow from a given seed.
 */
#include "problems.h"
#include "rules.h"
#include "telling.h"

namespace game {

void ShowOperationSign(MainWindow& window) {
    if (Operation == Addition) window.SetSign("+");
    if (Operation == Subtraction) window.SetSign("-");
    if (Operation == Multiplication) window.SetSign("x");
    if (Operation == Division) window.SetSign("÷");
}

void StartGame(MainWindow& window) {
    BeginShowing();
    ClockRunning = true;
    window.ShowBanner(false);
    window.LoadGlyph(GlyphPlaying);
    // With FrameIndex and FrameEnd both 1 the picture player has no slot to show; the first
    // picture is loaded directly below.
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

namespace {

void ShowOperands(MainWindow& window, const Problem& problem) {
    window.SetText(Box::Edit1, FormatInteger(problem.first));
    window.SetText(Box::edit2, FormatInteger(problem.second));
    TellProblemShown(problem.first, problem.second);
}

// Exact: the dividend is a drawn quotient times the divisor, which is the constant when there
// is one and is never 0. Settings that leave no divisor at all give 0 / 1, without a draw.
Problem DrawDivision() {
    const bool hasDivisor = ConstantOn == 1 ? ConstantValue >= 1 : MaxNumber >= 2;
    if (!hasDivisor) return {Division, 0, 1};
    const std::int32_t quotient = RandomBelow(MaxNumber);
    // With MaxNumber 5 the quotient is 0 to 4 and the divisor 1 + (0 to 3): 3 and 4 show 12 and 4.
    const std::int32_t divisor = ConstantOn == 1 ? ConstantValue : WrapAdd(1, RandomBelow(WrapSub(MaxNumber, 1)));
    return {Division, WrapMul(quotient, divisor), divisor};
}

}  // namespace

void NewProblem(MainWindow& window) {
    BeginShowing();
    // A player's problems come from the record: the generator is left as it is.
    if (Problems) return ShowOperands(window, AskSource());
    if (Operation == Division) return ShowOperands(window, DrawDivision());
    std::int32_t first = RandomBelow(MaxNumber);
    window.SetText(Box::Edit1, FormatInteger(first));
    // The first draw is spent even when the constant replaces it, so the second operand comes from
    // the same draw either way.
    if (ConstantOn == 1) {
        first = ConstantValue;
        window.SetText(Box::Edit1, FormatInteger(first));
    }
    std::int32_t second = RandomBelow(MaxNumber);
    window.SetText(Box::edit2, FormatInteger(second));
    if (Operation == Subtraction) {
        first = ParseInteger(window.Text(Box::Edit1));
        // Drawn again below the first operand: 4 gives 0 to 3, and 0 gives 0.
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
    // A clock that was only suspended comes back on; one that is simply off leaves TimeLeft alone.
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
