#include "problems.h"
#include "rules.h"
#include "telling.h"

namespace game {

namespace {

void StepOutcome(MainWindow& window) {
    FrameEnd = StepEnd;
    CorrectCount = WrapAdd(CorrectCount, 1);
    window.SetText(Box::Edit5, FormatInteger(CorrectCount));
    window.SetText(Box::Edit6, FormatInteger(OperationsToWin));
    PlayCueIfSoundOn(window, Cue::Step);
    window.FocusAnswer();
}

void WinOutcome(MainWindow& window) {
    FrameIndex = 1;
    FrameEnd = WinEnd;
    PlayCueIfSoundOn(window, Cue::Win);
    // Edit5 keeps the count from before the winning answer.
    CorrectCount = WrapAdd(CorrectCount, 1);
    window.ShowBanner(true);
    if (ClockOn) {
        ClockOn = false;
        ClockWasOn = true;
    } else {
        ClockWasOn = false;
    }
    window.ShowReward();
    TellGameEnded(Ending::Won);
    window.ShowPlayAgain();
}

const char* OperationInWords() {
    if (Operation == Subtraction) return "moins";
    if (Operation == Multiplication) return "fois";
    if (Operation == Division) return "divisé par";
    return "plus";
}

// After a miss in a game whose problems come from the source, the right result stays on
// screen for a moment. False when the answer is to go no further: the program is ending, or
// the game under it was left while it showed (the clock ran out and its dialog did what it
// did, or a new game started from the menu).
bool ShowRightResult(MainWindow& window, std::int32_t expected) {
    if (!Problems || expected == Answer) return true;
    const std::uint32_t showing = CurrentShowing();
    const std::string result = FormatInteger(expected);
    const std::string spoken =
        window.Text(Box::Edit1) + " " + OperationInWords() + " " + window.Text(Box::edit2) + " égale " + result;
    const bool goesOn = window.ShowResult(result, spoken);
    return goesOn && CurrentShowing() == showing;
}

bool WrongOutcome(MainWindow& window, std::int32_t expected) {
    window.FocusAnswer();
    PlayCueIfSoundOn(window, Cue::Wrong);
    return ShowRightResult(window, expected);
}

// The result shows before the play-again dialog opens.
bool LossOutcome(MainWindow& window, std::int32_t expected) {
    PutLossFrames();
    PlayCueIfSoundOn(window, Cue::Loss);
    FrameIndex = 1;
    FrameEnd = LossEnd;
    window.LoadGlyph(GlyphLost);
    TellGameEnded(Ending::LostOnErrors);
    if (!ShowRightResult(window, expected)) return false;
    window.ShowPlayAgain();
    return true;
}

// Truncated towards zero; the one quotient outside the 32-bit range wraps, and a divisor of 0
// (only ever typed over the boxes' text, never drawn) gives 0.
std::int32_t WrapDiv(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) return 0;
    if (divisor == -1) return WrapSub(0, dividend);
    return dividend / divisor;
}

// The result of the problem in Edit1 and edit2. Only the settings dialog's three radio buttons
// and a player's division ever set Operation; for any other value no operand is read and the
// result is 0.
std::int32_t ExpectedResult(MainWindow& window) {
    std::int32_t expected = 0;
    if (Operation >= Addition && Operation <= Division) {
        const std::int32_t first = ParseInteger(window.Text(Box::Edit1));
        const std::int32_t second = ParseInteger(window.Text(Box::edit2));
        if (Operation == Addition) expected = WrapAdd(first, second);
        if (Operation == Subtraction) expected = WrapSub(first, second);
        if (Operation == Multiplication) expected = WrapMul(first, second);
        if (Operation == Division) expected = WrapDiv(first, second);
    }
    return expected;
}

// The wrong answers' outcomes; false when the answer is to go no further.
bool MissOutcome(MainWindow& window, std::int32_t expected) {
    FrameEnd = WrongEnd;
    ErrorCount = WrapAdd(ErrorCount, 1);
    if (WrapSub(MaxErrors, 1) < ErrorCount) return LossOutcome(window, expected);
    return WrongOutcome(window, expected);
}

}  // namespace

void JudgeAnswer(MainWindow& window) {
    const std::string typed = window.Text(Box::edit3);
    // Told before the conversion error ends the handler.
    if (!TryParseInteger(typed)) TellAnswerJudged(typed, Outcome::NotANumber);
    Answer = ParseInteger(typed);
    window.SetText(Box::edit3, "");

    const std::int32_t expected = ExpectedResult(window);
    // Right is the arithmetic: an answer can be right and still count as a mistake, when no
    // error at all is allowed.
    TellAnswerJudged(typed, expected == Answer ? Outcome::Right : Outcome::Wrong);
    TellSourceJudged(expected == Answer);

    if (expected == Answer && ErrorCount < MaxErrors) {
        if (CorrectCount < WrapSub(OperationsToWin, 1)) {
            StepOutcome(window);
        } else {
            WinOutcome(window);
        }
    } else if (!MissOutcome(window, expected)) {
        return;
    }

    NewProblem(window);
    FrameIndex = 1;
}

}  // namespace game
