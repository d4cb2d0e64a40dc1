/*
 * Checks which picture appears on each picture tick after a right or wrong answer, a win, a loss
 * or a restart. An event points FrameIndex at slot 1 of the frame table and sets FrameEnd; each
 * tick then shows one slot and moves on, until FrameIndex reaches FrameEnd, whose own slot is not
 * shown. A loss also rewrites slots of the table, and the restart step, run by the first tick
 * after "Oui", writes them back. Ticks may run inside the play-again dialog, so tests hook its
 * callback to look at the state there.
 */
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using game::Box;

namespace {

using Names = std::vector<std::string>;

// The picture sequences in a game under way, and before the first game.
using PictureSequences = GameTest;
using PictureSequencesBeforeAGame = FreshProcessTest;

TEST_F(PictureSequences, FrameTableAtGameStartAfterALossAndAfterTheRestartStep) {
    // Slot by slot: at game start, after a loss, after the restart step.
    const int table[18][3] = {
        {1, 1, 1}, {2, 100, 2}, {3, 101, 3}, {4, 102, 4},  {5, 103, 5},  {6, 104, 6},
        {7, 7, 7}, {8, 8, 8},   {9, 9, 9},   {1, 1, 1},    {1, 1, 1},    {1, 1, 1},
        {1, 1, 1}, {1, 1, 1},   {1, 1, 1},   {10, 10, 10}, {11, 11, 11}, {12, 12, 12},
    };
    // Builds a full table from one column, so all 18 slots are compared at once. Row 0 of the
    // table is slot 1: after a loss, slot 2 holds picture 100.
    const auto column = [&](int c) {
        game::FrameTable frames;
        for (int slot = 0; slot < 18; ++slot) frames[static_cast<std::size_t>(slot)] = V(table[slot][c]);
        return frames;
    };

    EXPECT_EQ(game::Frames, column(0));

    // With the default limit of three errors, two already made turn the next miss into a loss.
    game::ErrorCount = 2;
    game::FrameTable seenInDialog;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        // Copied before "Oui" is pressed, which shows that the loss frames are already in the
        // table when the dialog opens.
        seenInDialog = game::Frames;
        w.Oui();
    };
    JudgeWrong();
    EXPECT_EQ(seenInDialog, column(1));
    EXPECT_EQ(game::Frames, column(1)) << "the loss frames stay until the restart step";

    window.PictureTicks(1);
    EXPECT_EQ(game::Frames, column(2));
}

TEST_F(PictureSequences, LossAndRestartStepWriteSlotsOneToSixOnly) {
    // The marker names would be overwritten if either step wrote the whole table. Slot 6, back
    // from picture 104 to 6, shows that the restart step did run.
    game::FrameSlot(7) = "seven.bmp";
    game::FrameSlot(18) = "eighteen.bmp";
    game::ErrorCount = 2;
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
    JudgeWrong();
    window.PictureTicks(1);
    EXPECT_EQ(game::FrameSlot(7), "seven.bmp");
    EXPECT_EQ(game::FrameSlot(18), "eighteen.bmp");
    EXPECT_EQ(game::FrameSlot(6), V(6));
}

// FrameIndex and FrameEnd are both 0 here, so no slot is due and the ticks leave the window alone.
TEST_F(PictureSequencesBeforeAGame, TicksBeforeTheFirstGameDoNothing) {
    window.log.clear();
    EXPECT_TRUE(window.PictureTicks(30).empty());
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(game::FrameIndex, 0);
    EXPECT_EQ(game::FrameEnd, 0);
}

struct SequenceCase {
    const char* name;
    std::function<Names(FakeWindow&)> play;  // starts the sequence and returns the ticks' pictures
    // One entry for each tick, with "-" for a tick that shows no picture, so idle ticks after the
    // end are checked too.
    Names perTick;
    std::string left;  // the picture on screen at the end
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the ticks inside the play-again dialog, the way its nested loop does, and leaves it by
// its close box.
Names TicksInDialog(FakeWindow& window, int ticks, const std::function<void()>& opener) {
    Names seen;
    // The callback fills a local of this function by reference, so it is removed before returning.
    // If the opener opens no dialog, the result stays empty.
    window.whilePlayAgainOpen = [&](FakeWindow& w) { seen = w.PictureTicksOneByOne(ticks); };
    opener();
    window.whilePlayAgainOpen = nullptr;
    return seen;
}

Names Repeat(const std::string& name, int n) {
    return Names(static_cast<std::size_t>(n), name);
}

Names Join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The expected lists follow the slots. A step shows slots 1 to 10, the last holding picture 1
// again; a win shows slots 1 to 17, where slots 10 to 15 hold picture 1; a loss shows slots 1 to
// 6. Each of these lists ends with two idle ticks, which prove that the sequence stops.
const SequenceCase Sequences[] = {
    {"Step",
     [](FakeWindow& w) {
         AnswerRight(w);
         return w.PictureTicksOneByOne(12);
     },
     Join({{V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(1)}, Repeat("-", 2)}), V(1)},
    {"Win",
     [](FakeWindow& w) {
         AnswerRight(w);  // the winning answer comes while the step sequence is at slot 4
         w.PictureTicks(3);
         // Starts again at slot 1 rather than going on from slot 4: 9 + 6 + 2 pictures and 2 idle
         // ticks make the 19.
         return TicksInDialog(w, 19, [&] { AnswerRight(w); });
     },
     Join({{V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9)}, Repeat(V(1), 6), {V(10), V(11)}, Repeat("-", 2)}),
     V(11)},
    {"LossByErrors",
     [](FakeWindow& w) {
         AnswerRight(w);  // the losing answer comes while the step sequence is at slot 4
         w.PictureTicks(3);
         game::ErrorCount = 2;
         return TicksInDialog(w, 8, [&] { AnswerWrong(w); });
     },
     Join({{V(1), V(100), V(101), V(102), V(103), V(104)}, Repeat("-", 2)}), V(104)},
    {"LossByClock",
     [](FakeWindow& w) {
         game::TimeLeft = 0;
         return TicksInDialog(w, 8, [&] { game::ClockTick(w); });
     },
     Join({{V(1), V(100), V(101), V(102), V(103), V(104)}, Repeat("-", 2)}), V(104)},
    {"Restart",
     [](FakeWindow& w) {
         game::ErrorCount = 2;
         w.whilePlayAgainOpen = [](FakeWindow& d) {
             // Eight ticks are enough to play out the six loss pictures before "Oui", so what is
             // seen afterwards comes from the restart alone.
             d.PictureTicks(8);
             d.Oui();
         };
         AnswerWrong(w);
         return w.PictureTicksOneByOne(3);
     },
     {V(1), "-", "-"},
     V(1)},
    {"RestartAfterALossByTheClock",
     [](FakeWindow& w) {
         game::TimeLeft = 0;
         w.whilePlayAgainOpen = [](FakeWindow& d) {
             d.PictureTicks(8);
             d.Oui();
         };
         game::ClockTick(w);  // no judgement follows to set FrameIndex: "OUI" alone starts it
         return w.PictureTicksOneByOne(3);
     },
     {V(1), "-", "-"},
     V(1)},
    {"Wrong",
     [](FakeWindow& w) {
         // A miss that does not lose starts no sequence, so the picture loaded at the game start
         // stays.
         AnswerWrong(w);
         return w.PictureTicksOneByOne(3);
     },
     Repeat("-", 3), V(1)},
};

class Sequence : public GameTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequence, ShowsOneSlotPerTick) {
    // This line has to come first: it plays the sequence whose last picture the next line reads.
    EXPECT_EQ(GetParam().play(window), GetParam().perTick);
    EXPECT_EQ(window.picture, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Sequence, ::testing::ValuesIn(Sequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureSequences, CorrectAnswerRestartsARunningStepSequence) {
    // Raised from the default of 2 so that the second right answer is another step and not a win.
    game::OperationsToWin = 5;
    JudgeRight();
    EXPECT_EQ(window.PictureTicks(4), (Names{V(1), V(2), V(3), V(4)}));
    JudgeRight();
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 11);
    // Eleven ticks give ten pictures, because slot 11, the value of FrameEnd, is not shown.
    EXPECT_EQ(window.PictureTicks(11), (Names{V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(1)}));
}

TEST_F(PictureSequences, WrongAnswerStopsARunningStepSequenceWhereItStands) {
    JudgeRight();
    window.PictureTicks(3);
    JudgeWrong();
    EXPECT_TRUE(window.PictureTicks(10).empty());
    EXPECT_EQ(window.picture, V(3));
}

TEST_F(PictureSequences, StepAfterALossByTheClockShowsTheLossFrames) {
    game::TimeLeft = 0;
    game::ClockTick(window);  // the dialog is closed by its close box: nothing resets the board
    window.PictureTicks(10);
    JudgeRight();
    // The step runs over slots 1 to 10 whatever they hold. Slots 2 to 6 still carry pictures 100
    // to 104, since no restart step has put the usual ones back.
    EXPECT_EQ(window.PictureTicks(10), (Names{V(1), V(100), V(101), V(102), V(103), V(104), V(7), V(8), V(9), V(1)}));
}

TEST_F(PictureSequences, WinSequencePlaysAgainWhenTheDialogClosesWithoutAnswer) {
    game::CorrectCount = 1;
    // Twenty ticks play the whole win sequence inside the dialog. Once it closes, FrameIndex is
    // back at 1 with FrameEnd at 18, so the same 17 pictures are due a second time.
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.PictureTicks(20); };
    JudgeRight();
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 18);
    EXPECT_EQ(window.PictureTicks(20).size(), 17u);
}

TEST_F(PictureSequences, RestartStepResetsTheBoardAndShowsTheFirstFrame) {
    game::ErrorCount = 2;
    game::Operation = game::Multiplication;
    window.whilePlayAgainOpen = [](FakeWindow& w) {
        w.PictureTicks(8);
        w.Oui();
    };
    JudgeWrong();
    // These values are planted after the loss so that the restart step has something to undo: the
    // entry, the sign and the banner. The 77 must survive, as the step does not touch the time.
    window.Type("12");
    window.sign = "?";
    window.bannerVisible = true;
    game::TimeLeft = 77;
    window.log.clear();

    window.PictureTicks(1);

    EXPECT_EQ(window.log,
              (Names{"SetSign x", "HideBanner", "LoadGlyph " + Btn1, "SetText edit3 ", "LoadPicture " + V(1)}));
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(window.glyph, Btn1);
    EXPECT_EQ(game::FrameIndex, 2);
    EXPECT_EQ(game::TimeLeft, 77);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(game::ErrorCount, 0);
}

// A restart step requested on its own (the settings dialog's "OK" whose game start did not get
// through) neither starts nor stops a sequence.
TEST_F(PictureSequences, RestartStepLeavesARunningSequenceAlone) {
    JudgeRight();
    window.PictureTicks(3);
    game::RestartPending = 1;
    // The tick that runs the restart step also shows slot 4, so the running sequence loses no
    // tick.
    EXPECT_EQ(window.PictureTicksOneByOne(2), (Names{V(4), V(5)}));
    EXPECT_EQ(game::RestartPending, 0);

    window.PictureTicks(10);
    game::RestartPending = 1;
    window.log.clear();
    EXPECT_EQ(window.PictureTicksOneByOne(1), (Names{"-"}));
    // The four lines are the sign, the banner, the glyph and the cleared entry; a picture would
    // have made a fifth.
    EXPECT_EQ(window.log.size(), 4u) << "the restart step ran, without a picture";
}

TEST_F(PictureSequences, StartGameDropsAPendingRestart) {
    game::ErrorCount = 2;
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
    JudgeWrong();
    ASSERT_EQ(game::RestartPending, 1);

    game::StartGame(window);
    // Typed as a probe: a restart step left pending would clear the entry on the next tick.
    window.Type("12");
    window.log.clear();
    window.PictureTicks(5);

    EXPECT_TRUE(window.log.empty()) << "no restart step, and the game start's sequence shows nothing";
    EXPECT_EQ(window.text[Box::edit3], "12");
    EXPECT_EQ(game::RestartPending, 0);
}

TEST_F(PictureSequences, StartGameStopsARunningSequence) {
    for (const char* kind : {"step", "win", "loss"}) {
        SCOPED_TRACE(kind);
        game::StartGame(window);
        const std::string k = kind;
        if (k == "step") JudgeRight();
        if (k == "win") {
            game::CorrectCount = 1;
            JudgeRight();
        }
        if (k == "loss") {
            game::ErrorCount = 2;
            JudgeWrong();
        }
        window.PictureTicks(3);
        // Ensures that the picture has moved away from the first one; otherwise finding it after
        // StartGame would prove nothing.
        ASSERT_NE(window.picture, V(1));

        game::StartGame(window);
        EXPECT_EQ(window.picture, V(1));
        EXPECT_TRUE(window.PictureTicks(20).empty());
    }
}

}  // namespace
