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

void WrongOutcome(MainWindow& window) {
    window.FocusAnswer();
    PlayCueIfSoundOn(window, Cue::Wrong);
}

void LossOutcome(MainWindow& window) {
    PutLossFrames();
    PlayCueIfSoundOn(window, Cue::Loss);
    FrameIndex = 1;
    FrameEnd = LossEnd;
    window.LoadGlyph(GlyphLost);
    TellGameEnded(Ending::LostOnErrors);
    window.ShowPlayAgain();
}

// The result of the problem in Edit1 and edit2. Only the settings dialog's three radio buttons
// ever set Operation; for any other value no operand is read and the result is 0.
std::int32_t ExpectedResult(MainWindow& window) {
    std::int32_t expected = 0;
    if (Operation >= Addition && Operation <= Multiplication) {
        const std::int32_t first = ParseInteger(window.Text(Box::Edit1));
        const std::int32_t second = ParseInteger(window.Text(Box::edit2));
        if (Operation == Addition) expected = WrapAdd(first, second);
        if (Operation == Subtraction) expected = WrapSub(first, second);
        if (Operation == Multiplication) expected = WrapMul(first, second);
    }
    return expected;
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

    if (expected == Answer && ErrorCount < MaxErrors) {
        if (CorrectCount < WrapSub(OperationsToWin, 1)) {
            StepOutcome(window);
        } else {
            WinOutcome(window);
        }
    } else {
        FrameEnd = WrongEnd;
        ErrorCount = WrapAdd(ErrorCount, 1);
        if (WrapSub(MaxErrors, 1) < ErrorCount) {
            LossOutcome(window);
        } else {
            WrongOutcome(window);
        }
    }

    NewProblem(window);
    FrameIndex = 1;
}

}  // namespace game
