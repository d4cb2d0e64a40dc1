/*
 * Runs judgements through the rules against FakeWindow and checks the counters, the picture
 * sequence, the clock, the boxes and the order of window calls. Tests set the shared game state
 * directly, type an answer into edit3 and judge it: the answer is parsed first, then the operands,
 * then one of four outcomes follows and the next problem is drawn. A win or loss opens the dialog
 * inside the judgement, so a callback there sees the state midway, and what it changes is what the
 * rest of the judgement works with.
 */
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using game::Addition;
using game::Box;
using game::Cue;
using game::Multiplication;
using game::Subtraction;

namespace {

using Log = std::vector<std::string>;

// The judgement of answers in a game under way.
using Judgement = GameTest;

struct OutcomeCase {
    const char* name;
    std::int32_t correctBefore;
    std::int32_t errorsBefore;
    bool right;
    Log log;  // operands masked
    std::int32_t correctAfter;
    std::int32_t errorsAfter;
    // One past the last slot played: 7 plays slots 1 to 6, and 1 plays nothing.
    std::int32_t frameEnd;
    // Tells the picture sets apart: slot 2 holds vostrel100 after a loss and vostrel2 after the
    // other outcomes.
    const char* slot2;
    std::string glyph;
    bool banner;
    // A win switches ClockOn off and notes in ClockWasOn that it was on; the other three outcomes
    // leave both alone.
    bool clockOn;
    bool clockWasOn;
    const char* edit5;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// The four outcomes under the defaults (2 to win, 3 errors to lose, sound on, clock on), each
// with its operations in order. The dialog is closed by its close box, so the state left is the
// outcome's own.
// One row per outcome.
// clang-format off
const OutcomeCase Outcomes[] = {
    {"Step", 0, 0, true,
     {"SetText edit3 ", "SetText Edit5 1", "SetText Edit6 2", "PlayCue Step", "FocusAnswer",
      "SetText Edit1 *", "SetText edit2 *"},
     1, 0, 11, "bitmap\\vostrel2.bmp", Btn1, false, true, false, "1"},
    {"Win", 1, 2, true,
     {"SetText edit3 ", "PlayCue Win", "ShowBanner", "ShowReward", "ShowPlayAgain", "SetText Edit1 *",
      "SetText edit2 *"},
     2, 2, 18, "bitmap\\vostrel2.bmp", Btn1, true, false, true, "1"},
    {"Wrong", 1, 0, false,
     {"SetText edit3 ", "FocusAnswer", "PlayCue Wrong", "SetText Edit1 *", "SetText edit2 *"},
     1, 1, 1, "bitmap\\vostrel2.bmp", Btn1, false, true, false, "1"},
    {"Loss", 1, 2, false,
     {"SetText edit3 ", "PlayCue Loss", "LoadGlyph " + Btn2, "ShowPlayAgain", "SetText Edit1 *",
      "SetText edit2 *"},
     1, 3, 7, "bitmap\\vostrel100.bmp", Btn2, false, true, false, "1"},
};
// clang-format on

class Outcome : public GameTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, UpdatesCountersSequenceAndScreen) {
    const OutcomeCase& c = GetParam();
    game::CorrectCount = c.correctBefore;
    game::ErrorCount = c.errorsBefore;
    // Set to the count before the answer, so that the Win row can show the box is not rewritten:
    // CorrectCount becomes 2 while Edit5 stays at 1.
    window.text[Box::Edit5] = game::FormatInteger(c.correctBefore);
    game::FrameIndex = 5;  // as if a sequence were under way
    game::FrameEnd = 11;

    if (c.right)
        JudgeRight();
    else
        JudgeWrong();

    // The fixture cleared the log after StartGame and typing is not logged, so this compares every
    // logged call of the judgement, in order. Clearing a box logs a line that ends in a space.
    EXPECT_EQ(window.MaskedLog(), c.log);
    EXPECT_EQ(game::CorrectCount, c.correctAfter);
    EXPECT_EQ(game::ErrorCount, c.errorsAfter);
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, c.frameEnd);
    EXPECT_EQ(game::FrameSlot(2), c.slot2);
    EXPECT_EQ(window.glyph, c.glyph);
    EXPECT_EQ(window.bannerVisible, c.banner);
    EXPECT_EQ(game::ClockOn, c.clockOn);
    EXPECT_EQ(game::ClockWasOn, c.clockWasOn);
    EXPECT_EQ(window.text[Box::Edit5], c.edit5);
    EXPECT_EQ(window.text[Box::edit3], "");
    EXPECT_EQ(window.text[Box::Edit1] + window.text[Box::edit2], "31") << "the next problem, 3 + 1";
}

INSTANTIATE_TEST_SUITE_P(Defaults, Outcome, ::testing::ValuesIn(Outcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Judgement, WinShowsEverythingBeforeTheDialogOpens) {
    game::CorrectCount = 1;
    window.text[Box::Edit5] = "1";
    int frameIndexSeen = 0, frameEndSeen = 0, correctSeen = 0;
    // Each flag starts at the opposite of what is expected, so a callback that never ran fails the
    // test.
    bool clockOnSeen = true, clockWasOnSeen = false, bannerSeen = false, rewardSeen = false;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        frameIndexSeen = game::FrameIndex;
        frameEndSeen = game::FrameEnd;
        correctSeen = game::CorrectCount;
        clockOnSeen = game::ClockOn;
        clockWasOnSeen = game::ClockWasOn;
        bannerSeen = w.bannerVisible;
        rewardSeen = w.rewardVisible;
        // Moves FrameIndex past 1; otherwise the last check could not tell a restarted sequence
        // from an untouched one.
        w.PictureTicks(5);
    };

    JudgeRight();

    EXPECT_EQ(frameIndexSeen, 1);
    EXPECT_EQ(frameEndSeen, 18);
    EXPECT_EQ(correctSeen, 2);
    EXPECT_FALSE(clockOnSeen);
    EXPECT_TRUE(clockWasOnSeen);
    EXPECT_TRUE(bannerSeen);
    EXPECT_TRUE(rewardSeen);
    EXPECT_EQ(window.text[Box::Edit5], "1") << "Edit5 keeps the count from before the winning answer";
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_EQ(game::FrameIndex, 1) << "the tail starts the win sequence again";
}

TEST_F(Judgement, LossShowsEverythingBeforeTheDialogOpens) {
    game::ErrorCount = 2;
    // Set to true so that a loss which stopped the clock would be noticed.
    game::ClockRunning = true;
    std::vector<std::string> slotsSeen;
    int frameIndexSeen = 0, frameEndSeen = 0, errorsSeen = 0;
    std::string glyphSeen;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        // Copied while the dialog is open, so the check sees the slots as they were at that
        // moment. Six slots match the FrameEnd of 7 expected below.
        slotsSeen.assign(game::Frames.begin(), game::Frames.begin() + 6);
        frameIndexSeen = game::FrameIndex;
        frameEndSeen = game::FrameEnd;
        errorsSeen = game::ErrorCount;
        glyphSeen = w.glyph;
    };

    JudgeWrong();

    EXPECT_EQ(slotsSeen,
              (std::vector<std::string>{"bitmap\\vostrel1.bmp", "bitmap\\vostrel100.bmp", "bitmap\\vostrel101.bmp",
                                        "bitmap\\vostrel102.bmp", "bitmap\\vostrel103.bmp", "bitmap\\vostrel104.bmp"}));
    EXPECT_EQ(frameIndexSeen, 1);
    EXPECT_EQ(frameEndSeen, 7);
    EXPECT_EQ(errorsSeen, 3);
    EXPECT_EQ(glyphSeen, Btn2);
    // The loss leaves the clock, the banner and the reward window alone.
    EXPECT_TRUE(game::ClockOn);
    EXPECT_FALSE(game::ClockWasOn);
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_FALSE(window.bannerVisible);
    EXPECT_EQ(window.rewardShown, 0);
}

// Whole games under the defaults, one move per letter: R right, W wrong. The dialog that ends
// the game is closed by its close box.
struct GameCase {
    const char* moves;
    int dialogAfterMove;  // 1-based; the move whose judgement opened the dialog
    bool won;
    std::int32_t correct;
    std::int32_t errors;
};

// WRWR wins on its fourth move with 2 errors, still under the 3 that lose; RWWW loses on its
// fourth, its one right answer being short of the 2 that win.
const GameCase Games[] = {
    {"RR", 2, true, 2, 0},
    {"WWW", 3, false, 0, 3},
    {"WRWR", 4, true, 2, 2},
    {"RWWW", 4, false, 1, 3},
};

TEST_F(Judgement, WholeGamesUnderTheDefaults) {
    for (const GameCase& g : Games) {
        SCOPED_TRACE(g.moves);
        // Assigning a new fake drops the counts, the log and the callback of the last game, so the
        // callback has to be set after this.
        window = FakeWindow();
        FreshProcess(window, Noon);
        int dialogAt = 0, move = 0;
        // Reads move at the moment the dialog opens. It is raised before each judgement, so the
        // number is 1-based, and 0 would mean that no dialog opened.
        window.whilePlayAgainOpen = [&](FakeWindow&) { dialogAt = move; };
        game::StartGame(window);
        for (const char* m = g.moves; *m; ++m) {
            ++move;
            if (*m == 'R')
                JudgeRight();
            else
                JudgeWrong();
        }
        EXPECT_EQ(dialogAt, g.dialogAfterMove);
        EXPECT_EQ(window.playAgainShown, 1);
        EXPECT_EQ(window.bannerVisible, g.won);
        EXPECT_EQ(game::CorrectCount, g.correct);
        EXPECT_EQ(game::ErrorCount, g.errors);
        EXPECT_EQ(window.cues.back(), g.won ? Cue::Win : Cue::Loss);
    }
}

TEST_F(Judgement, ProblemsFollowOnFromTheGameStartSeed) {
    // Noon draws 1 + 2 at game start; the judgements draw on without reseeding.
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "1+2");
    Judge("3");
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "3+1");
    // A wrong answer to 3 + 1 draws the next problem just as a right one does.
    Judge("9");
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "2+3");
    // The second right answer wins; with no callback set the dialog returns at once, and the
    // judgement goes on to draw 2 + 0.
    Judge("5");
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "2+0");
    EXPECT_EQ(game::CorrectCount, 2);
    EXPECT_EQ(game::ErrorCount, 1);
}

// How the play-again dialog closes decides what the judgement's tail finds.
struct DialogCase {
    const char* name;
    bool win;
    char button;  // 'O' "OUI", 'N' "NON", 'X' the close box
    std::int32_t correct;
    std::int32_t errors;
    // OUI sets this to 1, and the restart step of a later picture tick brings it back to 0.
    std::int32_t restartPending;
    std::int32_t frameEnd;
    bool clockOn;
    bool clockWasOn;
    std::int32_t timeLeft;
    bool clockRunning;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

// OUI gives a TimeLeft of 30, the full limit, and a sequence of one picture. The other two ways
// keep the 12 and the outcome's own sequence, and NON differs from the close box only in
// ClockRunning.
const DialogCase Dialogs[] = {
    {"WinOui", true, 'O', 0, 0, 1, 2, true, false, 30, false},
    {"WinNon", true, 'N', 2, 0, 0, 18, false, true, 12, true},
    {"WinCloseBox", true, 'X', 2, 0, 0, 18, false, true, 12, false},
    {"LossOui", false, 'O', 0, 0, 1, 2, true, false, 30, false},
    {"LossNon", false, 'N', 0, 3, 0, 7, true, false, 12, true},
    {"LossCloseBox", false, 'X', 0, 3, 0, 7, true, false, 12, false},
};

class DialogClose : public GameTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogClose, TheTailRunsOnWhatTheDialogLeft) {
    const DialogCase& c = GetParam();
    // Limit and remaining time differ so that a restored clock, 30, can be told from an untouched
    // one, 12. ClockRunning starts false so that a true at the end comes from NON.
    game::TimeLimit = 30;
    game::TimeLeft = 12;
    game::ClockRunning = false;
    if (c.win)
        game::CorrectCount = 1;
    else
        game::ErrorCount = 2;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        // The ticks come before the button: after OUI a tick would run the pending restart and
        // clear the flag checked below.
        w.PictureTicks(3);
        if (c.button == 'O') w.Oui();
        if (c.button == 'N') w.Non();
    };
    window.log.clear();

    if (c.win)
        JudgeRight();
    else
        JudgeWrong();

    EXPECT_EQ(game::CorrectCount, c.correct);
    EXPECT_EQ(game::ErrorCount, c.errors);
    EXPECT_EQ(game::RestartPending, c.restartPending);
    // The tail puts the sequence back to its start, although the three ticks had moved it on.
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, c.frameEnd);
    EXPECT_EQ(game::ClockOn, c.clockOn);
    EXPECT_EQ(game::ClockWasOn, c.clockWasOn);
    EXPECT_EQ(game::TimeLeft, c.timeLeft);
    EXPECT_EQ(game::ClockRunning, c.clockRunning);
    // Kept in a variable because MaskedLog returns a new vector at each call, and both iterators
    // below must come from the same one.
    const Log log = window.MaskedLog();
    // Ends the test on a shorter log, for which end() - 2 would be out of range.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"SetText Edit1 *", "SetText edit2 *"}))
        << "every judgement ends with the next problem";
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogClose, ::testing::ValuesIn(Dialogs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Judgement, AfterALossClosedByTheCloseBoxEveryAnswerLosesAgain) {
    game::ErrorCount = 2;
    JudgeWrong();
    ASSERT_EQ(game::ErrorCount, 3);

    // The answer is right, but with ErrorCount already at the limit of 3 it counts as another
    // error and opens the dialog again.
    JudgeRight();

    EXPECT_EQ(game::ErrorCount, 4);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(window.playAgainShown, 2);
    EXPECT_EQ(window.cues, (std::vector<Cue>{Cue::Loss, Cue::Loss}));
    EXPECT_EQ(game::FrameEnd, 7);
}

TEST_F(Judgement, AfterAWinClosedByTheCloseBoxEveryCorrectAnswerWinsAgain) {
    JudgeRight();
    JudgeRight();
    ASSERT_EQ(game::CorrectCount, 2);

    // The close box resets nothing, so the count goes on from 2 to 3 and is still enough to win.
    JudgeRight();
    EXPECT_EQ(game::CorrectCount, 3);
    EXPECT_EQ(window.playAgainShown, 2);

    // A wrong answer keeps its usual meaning here: it is the first error of the three that lose,
    // so no dialog opens.
    JudgeWrong();
    EXPECT_EQ(game::ErrorCount, 1);
    EXPECT_EQ(game::CorrectCount, 3);
    EXPECT_EQ(window.playAgainShown, 2);
    EXPECT_EQ(window.cues, (std::vector<Cue>{Cue::Step, Cue::Win, Cue::Win, Cue::Wrong}));
}

// The expected result in wrapping 32-bit arithmetic, and answers judged against it.
struct ArithmeticCase {
    std::int32_t operation;
    // Operands and answer are texts because they go into the boxes and through the parser, which
    // reads $7 as 7.
    const char* first;
    const char* second;
    const char* answer;
    bool correct;
};

// Products keep their low 32 bits, read as signed: 65536 * 65536 is 2^32 and gives 0, 65536 *
// 65535 = 4294901760 gives -65536, and 46341 * 46341 = 2147488281 gives -2147479015. In the last
// row 605032704 is 70000 * 70000 after wrapping, so the expected quotient is 8643 and not 70000.
const ArithmeticCase Arithmetic[] = {
    {Multiplication, "65536", "65536", "0", true},
    {Multiplication, "65536", "65535", "-65536", true},
    {Multiplication, "3", "4", "7", false},
    {Multiplication, "-3", "4", "-12", true},
    {Multiplication, "46341", "46341", "-2147479015", true},
    {Addition, "2147483647", "1", "-2147483648", true},
    {Addition, "3", "4", "$7", true},
    {Addition, "3", "4", "8", false},
    {Subtraction, "-2147483648", "1", "2147483647", true},
    {Subtraction, "3", "5", "-2", true},
    {Subtraction, "5", "3", "-2", false},
    {Subtraction, "5", "3", "2", true},
    // A division's result is the quotient, truncated towards zero; a 0 typed over the divisor
    // divides nothing, and the one quotient beyond the range wraps.
    {game::Division, "12", "4", "3", true},
    {game::Division, "12", "4", "48", false},
    {game::Division, "0", "1", "0", true},
    {game::Division, "13", "4", "3", true},
    {game::Division, "-13", "4", "-3", true},
    {game::Division, "7", "0", "0", true},
    {game::Division, "-2147483648", "-1", "-2147483648", true},
    {game::Division, "605032704", "70000", "8643", true},
};

TEST_F(Judgement, ExpectedResultWrapsAt32Bits) {
    game::OperationsToWin = 1000;
    for (const ArithmeticCase& c : Arithmetic) {
        SCOPED_TRACE(std::string(c.first) + " op" + std::to_string(c.operation) + " " + c.second + " = " + c.answer);
        game::Operation = c.operation;
        // Without this the errors of the rows marked false would add up to the limit of 3, after
        // which even right answers count as errors.
        game::CorrectCount = game::ErrorCount = 0;
        SetProblem(c.first, c.second);
        Judge(c.answer);
        EXPECT_EQ(game::CorrectCount, c.correct ? 1 : 0);
        EXPECT_EQ(game::ErrorCount, c.correct ? 0 : 1);
    }
}

TEST_F(Judgement, TheTrueProductOfAWrappingMultiplicationCannotBeTyped) {
    game::Operation = game::Multiplication;
    SetProblem("65536", "65536");
    // This is 2^32, beyond what a 32-bit integer holds, so parsing fails before anything is
    // counted. The answer that is accepted for this problem is the wrapped product, 0.
    window.Type("4294967296");
    EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
    EXPECT_EQ(game::ErrorCount, 0);
}

// Answers in every accepted form read as 7 against 3 + 4; rejected ones change nothing.
TEST_F(Judgement, AnswerFormsAcceptedAndRejected) {
    // The nine accepted forms are nine right answers in a row, which under the default of 2 would
    // win and open the dialog.
    game::OperationsToWin = 1000;
    for (const char* text : {"7", "   7", "+7", "$7", "x7", "X7", "0x7", "0X7", "0007"}) {
        SetProblem("3", "4");
        const std::int32_t before = game::CorrectCount;
        Judge(text);
        EXPECT_EQ(game::CorrectCount, before + 1) << "'" << text << "'";
        EXPECT_EQ(game::Answer, 7);
    }

    for (const char* text : {"", "7 ", "\t7", "99999999999", "-$7", "sept"}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        SetProblem("3", "4");
        // A marker that differs from the 7 stored above: finding it unchanged shows that a
        // rejected text never reaches Answer.
        game::Answer = 55;
        const std::int32_t correct = game::CorrectCount;
        const std::uint32_t seed = game::RandomSeed;
        window.Type(text);
        // Typing logs nothing, so a log still empty after the judgement means that the rejected
        // text changed nothing in the window.
        window.log.clear();
        try {
            game::JudgeAnswer(window);
            // Reached only if nothing was thrown. It records a failure without ending the loop, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const game::ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("'") + text + "' n'est pas une valeur entière correcte");
        }
        EXPECT_EQ(game::Answer, 55);
        EXPECT_EQ(window.text[Box::edit3], text) << "the entry keeps the rejected text";
        EXPECT_TRUE(window.log.empty());
        EXPECT_EQ(game::CorrectCount, correct);
        EXPECT_EQ(game::ErrorCount, 0);
        EXPECT_EQ(game::RandomSeed, seed);
        EXPECT_EQ(window.text[Box::Edit1] + window.text[Box::edit2], "34");
    }
}

TEST_F(Judgement, EnterTwiceJudgesOnceThenRejectsTheEmptyEntry) {
    JudgeRight();
    ASSERT_EQ(game::CorrectCount, 1);
    // The first judgement cleared edit3, so this one parses an empty text and stops before
    // counting.
    EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
    EXPECT_EQ(game::CorrectCount, 1);
    EXPECT_EQ(game::ErrorCount, 0);
}

// An operand that is not an integer ends the judgement after the answer was stored and the
// entry cleared; the message quotes the box that failed, the first operand being read first.
TEST_F(Judgement, OperandThatIsNoIntegerEndsTheJudgement) {
    // The quoted text is the one the error must name: for a and b it is a, the first operand, and
    // for 3 and " 4 " it is the second, whose trailing space is not accepted.
    const struct {
        std::int32_t operation;
        const char* first;
        const char* second;
        const char* quoted;
    } cases[] = {
        {Addition, "", "4", ""},      {Addition, "3", "", ""},         {Addition, "a", "b", "a"},
        {Subtraction, "a", "b", "a"}, {Multiplication, "a", "b", "a"}, {Multiplication, "3", " 4 ", " 4 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        game::Operation = c.operation;
        // Differs from the 7 typed below, so the later check proves that the answer was stored
        // although the operands failed.
        game::Answer = 0;
        SetProblem(c.first, c.second);
        window.Type("7");
        window.log.clear();
        try {
            game::JudgeAnswer(window);
            ADD_FAILURE() << "judged";
        } catch (const game::ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("'") + c.quoted + "' n'est pas une valeur entière correcte");
        }
        EXPECT_EQ(game::Answer, 7);
        // Clearing the entry is the one logged call: no cue, no counter box and no new problem
        // follow.
        EXPECT_EQ(window.log, (Log{"SetText edit3 "}));
        EXPECT_EQ(game::CorrectCount, 0);
        EXPECT_EQ(game::ErrorCount, 0);
        EXPECT_EQ(window.text[Box::Edit1], c.first);
    }
}

// OperationsToWin: the number of the correct answer that wins, 0 for never.
TEST_F(Judgement, OperationsToWinEdgeValues) {
    // For 0 and negative values the first right answer already wins. Int32Min is the exception and
    // never does, while Int32Min + 1 wins at once.
    const struct {
        std::int32_t operationsToWin;
        int winningAnswer;
    } cases[] = {{1, 1}, {0, 1}, {-5, 1}, {Int32Min + 1, 1}, {3, 3}, {Int32Min, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operationsToWin);
        game::OperationsToWin = c.operationsToWin;
        // Has to clear the count of the round before: a leftover 1 would make the row for 3 win at
        // its second answer.
        game::StartGame(window);
        window.playAgainShown = 0;
        int wonAt = 0;
        // Stops at the first win; six right answers without one stand for never.
        for (int answer = 1; answer <= 6 && wonAt == 0; ++answer) {
            JudgeRight();
            if (window.playAgainShown > 0) wonAt = answer;
        }
        EXPECT_EQ(wonAt, c.winningAnswer);
        if (c.winningAnswer == 0) {
            EXPECT_EQ(game::CorrectCount, 6);
            EXPECT_EQ(window.text[Box::Edit6], "-2147483648");
        }
    }
}

// MaxErrors: what the first answer does, right or wrong.
TEST_F(Judgement, MaxErrorsEdgeValues) {
    enum Kind { Step, Wrong, Loss };
    // With a limit of 0 or below, no errors is already too many, so even a right answer counts as
    // an error and loses. Int32Min is the exception: its answers are wrong but do not lose, while
    // -2147483647, one higher, loses at once.
    const struct {
        std::int32_t maxErrors;
        bool right;
        Kind outcome;
    } cases[] = {
        {1, false, Loss},          {1, true, Step},         {2, false, Wrong},
        {0, true, Loss},           {0, false, Loss},        {-1, true, Loss},
        {-2147483647, true, Loss}, {Int32Min, true, Wrong}, {Int32Min, false, Wrong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxErrors) + (c.right ? " right" : " wrong"));
        game::MaxErrors = c.maxErrors;
        game::StartGame(window);
        // Drops the cues of earlier rows, so that the list holds only the cue of the answer judged
        // below.
        window.cues.clear();
        if (c.right)
            JudgeRight();
        else
            JudgeWrong();
        const Cue cue = c.outcome == Step ? Cue::Step : c.outcome == Wrong ? Cue::Wrong : Cue::Loss;
        EXPECT_EQ(window.cues, std::vector<Cue>{cue});
        // Wrong and Loss both add one error, even in the rows where the typed answer was right.
        EXPECT_EQ(game::ErrorCount, c.outcome == Step ? 0 : 1);
    }

    // With the smallest MaxErrors every answer is wrong and none ever loses.
    game::MaxErrors = Int32Min;
    game::StartGame(window);
    window.playAgainShown = 0;
    for (int i = 0; i < 5; ++i) JudgeRight();
    EXPECT_EQ(game::ErrorCount, 5);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(window.playAgainShown, 0);
}

TEST_F(Judgement, NoCueAtAllWhenTheSoundIsOff) {
    game::SoundOn = false;
    // Each cue would throw if it were tried, so a stray one would end the test at that judgement.
    window.failingCues = {Cue::Step, Cue::Win, Cue::Wrong, Cue::Loss};
    JudgeRight();  // step
    JudgeWrong();  // wrong
    JudgeRight();  // win
    // With the wrong answer below this reaches the limit of 3, whatever the answers above counted.
    game::ErrorCount = 2;
    // The win above switched the clock off, and the expiry at the end needs it on.
    game::ClockOn = true;
    JudgeWrong();  // loss
    // The next tick takes this to -1, which is where the clock runs out.
    game::TimeLeft = 0;
    game::ClockTick(window);  // the clock runs out
    EXPECT_TRUE(window.cues.empty());
    // One dialog each for the win, the loss and the expiry.
    EXPECT_EQ(window.playAgainShown, 3);
    for (const std::string& line : window.log) EXPECT_EQ(line.rfind("PlayCue", 0), std::string::npos) << line;
}

}  // namespace
