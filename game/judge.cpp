#include "rules.h"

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
    window.ShowPlayAgain();
}

}  // namespace

void JudgeAnswer(MainWindow& window) {
    Answer = ParseInteger(window.Text(Box::edit3));
    window.SetText(Box::edit3, "");

    std::int32_t expected = 0;
    switch (Operation) {
    case 0: {
        const std::int32_t first = ParseInteger(window.Text(Box::Edit1));
        expected = WrapAdd(first, ParseInteger(window.Text(Box::edit2)));
        break;
    }
    case 1: {
        const std::int32_t first = ParseInteger(window.Text(Box::Edit1));
        expected = WrapSub(first, ParseInteger(window.Text(Box::edit2)));
        break;
    }
    case 2: {
        const std::int32_t first = ParseInteger(window.Text(Box::Edit1));
        expected = WrapMul(first, ParseInteger(window.Text(Box::edit2)));
        break;
    }
    default:
        // Only the settings dialog's three radio buttons ever set Operation, so this is never
        // reached; no operand is read and the expected result stays 0.
        break;
    }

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
