#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using game::Cue;

namespace {

using Texts = std::vector<std::string>;

// The countdown clock in a game under way.
using Clock = GameTest;

class ClockRunsOut : public GameTest, public ::testing::WithParamInterface<std::int32_t> {};

// With N seconds left the running ticks show N - 1 down to 0, and the (N + 1)-th shows "-1"
// and loses the game.
TEST_P(ClockRunsOut, AtTheTickAfterZero) {
    const std::int32_t n = GetParam();
    game::TimeLeft = n;

    const Texts shown = window.ClockTicks(n);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], std::to_string(n - 1 - i));
    EXPECT_EQ(window.playAgainShown, 0);
    EXPECT_TRUE(game::ClockOn);

    window.log.clear();
    game::ClockTick(window);

    EXPECT_EQ(window.log, (Texts{"SetText edit4 -1", "PlayCue Loss", "LoadGlyph " + Btn2, "ShowPlayAgain"}));
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_FALSE(game::ClockOn);
    EXPECT_TRUE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLeft, -1);
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 7);
    EXPECT_EQ(game::FrameSlot(6), "bitmap\\vostrel104.bmp");
    EXPECT_EQ(window.glyph, Btn2);
    // The counters are the judgement's business; the clock leaves them as they are.
    EXPECT_EQ(game::ErrorCount, 0);

    EXPECT_EQ(window.ClockTicks(2), (Texts{"", ""})) << "the next ticks clear the display";
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_EQ(game::TimeLeft, -1);
}

INSTANTIATE_TEST_SUITE_P(Limits, ClockRunsOut, ::testing::Values(0, 1, 3, 1000));

TEST_F(Clock, PausedClockShowsTheTimeLeftUnchanged) {
    game::TimeLeft = 12;
    game::ClockRunning = false;
    EXPECT_EQ(window.ClockTicks(3), (Texts{"12", "12", "12"}));
    game::ClockRunning = true;
    EXPECT_EQ(window.ClockTicks(2), (Texts{"11", "10"}));
}

TEST_F(Clock, SwitchedOffClockShowsNothingAndKeepsItsTime) {
    for (const std::int32_t timeLeft : {12, -3}) {
        game::TimeLeft = timeLeft;
        game::ClockOn = false;
        EXPECT_EQ(window.ClockTicks(3), (Texts{"", "", ""}));
        EXPECT_EQ(game::TimeLeft, timeLeft);
        EXPECT_EQ(window.playAgainShown, 0);
    }
}

// A negative limit loses at the next tick, paused or not: paused it shows the limit itself,
// running the limit minus one.
TEST_F(Clock, NegativeLimitExpiresEvenWhilePaused) {
    for (const bool running : {false, true}) {
        game::StartGame(window);
        game::ClockOn = true;
        game::TimeLeft = -5;
        game::ClockRunning = running;
        window.playAgainShown = 0;
        EXPECT_EQ(window.ClockTicks(1), Texts{running ? "-6" : "-5"});
        EXPECT_EQ(window.playAgainShown, 1);
        EXPECT_FALSE(game::ClockOn);
    }
}

// The clock across the end of a game: what it does behind the play-again dialog, and what
// "OUI" makes of it.
struct HandoffCase {
    const char* name;
    bool clockOn;
    bool clockWasOn;
    char ending;  // 'W' win, 'E' loss by errors, 'C' loss by the clock
    Texts shownInDialog;
    bool clockOnInDialog;
    bool clockWasOnInDialog;
    bool clockOnAfterOui;
    bool clockWasOnAfterOui;
    std::int32_t timeLeftAfterOui;
};

void PrintTo(const HandoffCase& c, std::ostream* os) {
    *os << c.name;
}

// TimeLeft is 3 when the game ends (0 for the loss by the clock), TimeLimit 40.
const HandoffCase Handoffs[] = {
    {"WinClockOn", true, false, 'W', {"", "", ""}, false, true, true, false, 40},
    {"WinClockOff", false, false, 'W', {"", "", ""}, false, false, false, false, 3},
    {"WinClockOffAfterAnEarlierWin", false, true, 'W', {"", "", ""}, false, false, false, false, 3},
    {"LossByErrorsClockOn", true, false, 'E', {"2", "1", "0"}, true, false, true, false, 40},
    {"LossByErrorsClockOnWasOn", true, true, 'E', {"2", "1", "0"}, true, true, true, true, 40},
    {"LossByErrorsClockOff", false, false, 'E', {"", "", ""}, false, false, false, false, 3},
    {"LossByClock", true, false, 'C', {"", "", ""}, false, true, true, false, 40},
};

class ClockHandoff : public GameTest, public ::testing::WithParamInterface<HandoffCase> {};

TEST_P(ClockHandoff, BehindTheDialogAndAfterOui) {
    const HandoffCase& c = GetParam();
    game::ClockOn = c.clockOn;
    game::ClockWasOn = c.clockWasOn;
    game::TimeLimit = 40;
    game::TimeLeft = c.ending == 'C' ? 0 : 3;
    Texts shown;
    bool onInDialog = false, wasOnInDialog = false;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        shown = w.ClockTicks(3);
        onInDialog = game::ClockOn;
        wasOnInDialog = game::ClockWasOn;
        w.Oui();
    };

    if (c.ending == 'W') {
        game::CorrectCount = 1;
        JudgeRight();
    } else if (c.ending == 'E') {
        game::ErrorCount = 2;
        JudgeWrong();
    } else {
        game::ClockTick(window);
    }

    EXPECT_EQ(shown, c.shownInDialog);
    EXPECT_EQ(onInDialog, c.clockOnInDialog);
    EXPECT_EQ(wasOnInDialog, c.clockWasOnInDialog);
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_EQ(game::ClockOn, c.clockOnAfterOui);
    EXPECT_EQ(game::ClockWasOn, c.clockWasOnAfterOui);
    EXPECT_EQ(game::TimeLeft, c.timeLeftAfterOui);
}

INSTANTIATE_TEST_SUITE_P(Endings, ClockHandoff, ::testing::ValuesIn(Handoffs),
                         [](const auto& info) { return std::string(info.param.name); });

// The case above where the clock runs out behind the dialog of a loss by errors, in detail.
TEST_F(Clock, ClockRunsOutWhileTheDialogOfALossByErrorsIsOpen) {
    game::ErrorCount = 2;
    game::TimeLeft = 2;
    game::TimeLimit = 40;
    Texts lossFramesAgain;
    window.whilePlayAgainOpen = [&](FakeWindow& w) {
        w.PictureTicks(4);
        ASSERT_EQ(game::FrameIndex, 5);
        EXPECT_EQ(w.ClockTicks(2), (Texts{"1", "0"}));
        w.log.clear();

        EXPECT_EQ(w.ClockTicks(1), Texts{"-1"});

        EXPECT_EQ(w.log, (Texts{"SetText edit4 -1", "PlayCue Loss", "LoadGlyph " + Btn2, "ShowPlayAgain"}));
        EXPECT_TRUE(w.playAgainOpen) << "the open dialog stays open";
        EXPECT_EQ(w.playAgainShown, 1);
        EXPECT_FALSE(game::ClockOn);
        EXPECT_TRUE(game::ClockWasOn);
        EXPECT_EQ(game::FrameIndex, 1) << "the loss sequence starts again";
        lossFramesAgain = w.PictureTicks(10);
        EXPECT_EQ(w.ClockTicks(1), Texts{""});
        w.Oui();
    };

    JudgeWrong();

    EXPECT_EQ(lossFramesAgain.size(), 6u);
    EXPECT_EQ(window.cues, (std::vector<Cue>{Cue::Loss, Cue::Loss}));
    EXPECT_TRUE(game::ClockOn);
    EXPECT_FALSE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLeft, 40);
    EXPECT_EQ(game::ErrorCount, 0);
    EXPECT_EQ(window.ClockTicks(1), Texts{"39"});
}

TEST_F(Clock, GameStartAloneLeavesTheClockOffAfterAWin) {
    game::TimeLeft = 9;
    game::CorrectCount = 1;
    JudgeRight();  // the dialog is closed by its close box
    game::StartGame(window);
    EXPECT_FALSE(game::ClockOn);
    EXPECT_TRUE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLeft, 9);
    EXPECT_EQ(window.ClockTicks(2), (Texts{"", ""}));
}

TEST_F(Clock, GameStartGoesOnWithTheTimeLeftAndRestartsAPausedClock) {
    window.ClockTicks(5);
    game::ClockRunning = false;
    game::StartGame(window);
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_EQ(game::TimeLeft, 995);
    EXPECT_EQ(window.ClockTicks(1), Texts{"994"});
}

}  // namespace
