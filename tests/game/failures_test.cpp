#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using game::Box;
using game::Cue;

namespace {

using Names = std::vector<std::string>;

// What a failing cue or picture file leaves of a game under way.
using Failures = GameTest;

// A cue that cannot be played ends its handler at the cue, at each of the five places that
// play one. Before each, a sequence has just finished at slot 4.
struct CueSite {
    const char* name;
    Cue cue;
    std::function<void()> prepare;
    std::function<void(FakeWindow&)> act;
    std::int32_t correct;
    std::int32_t errors;
    std::int32_t frameIndex;
    std::int32_t frameEnd;
    int focus;
    const char* slot2;
    bool clockOn;
    std::int32_t timeLeft;
    const char* edit5;
};

void PrintTo(const CueSite& c, std::ostream* os) {
    *os << c.name;
}

const CueSite CueSites[] = {
    {"Step", Cue::Step, [] {}, AnswerRight, 1, 0, 4, 11, 0, "bitmap\\vostrel2.bmp", true, 1000, "1"},
    {"Win", Cue::Win, [] { game::CorrectCount = 1; }, AnswerRight, 1, 0, 1, 18, 0, "bitmap\\vostrel2.bmp", true, 1000,
     "0"},
    {"Wrong", Cue::Wrong, [] {}, AnswerWrong, 0, 1, 4, 1, 1, "bitmap\\vostrel2.bmp", true, 1000, "0"},
    {"Loss", Cue::Loss, [] { game::ErrorCount = 2; }, AnswerWrong, 0, 3, 4, 1, 0, "bitmap\\vostrel100.bmp", true, 1000,
     "0"},
    {"ClockExpiry", Cue::Loss, [] { game::TimeLeft = 0; }, game::ClockTick, 0, 0, 4, 4, 0, "bitmap\\vostrel100.bmp",
     true, -1, "0"},
};

class FailingCue : public GameTest, public ::testing::WithParamInterface<CueSite> {};

TEST_P(FailingCue, EndsTheHandlerAtTheCue) {
    const CueSite& c = GetParam();
    game::FrameIndex = 4;
    game::FrameEnd = 4;
    c.prepare();
    window.failingCues = {c.cue};
    const std::uint32_t seed = game::RandomSeed;

    EXPECT_THROW(c.act(window), FakeLoadError);

    EXPECT_EQ(game::CorrectCount, c.correct);
    EXPECT_EQ(game::ErrorCount, c.errors);
    EXPECT_EQ(game::FrameIndex, c.frameIndex);
    EXPECT_EQ(game::FrameEnd, c.frameEnd);
    EXPECT_EQ(window.focusCount, c.focus);
    EXPECT_EQ(game::FrameSlot(2), c.slot2);
    EXPECT_EQ(game::ClockOn, c.clockOn);
    EXPECT_FALSE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLeft, c.timeLeft);
    EXPECT_EQ(window.text[Box::Edit5], c.edit5);
    // None of what comes after the cue: no banner, no reward, no loss glyph, no dialog, and the
    // same problem stays on screen.
    EXPECT_FALSE(window.bannerVisible);
    EXPECT_EQ(window.rewardShown, 0);
    EXPECT_EQ(window.glyph, Btn1);
    EXPECT_EQ(window.playAgainShown, 0);
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "1+2");
    EXPECT_EQ(game::RandomSeed, seed);
}

INSTANTIATE_TEST_SUITE_P(Sites, FailingCue, ::testing::ValuesIn(CueSites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Failures, AfterAFailedWinCueTheNextCorrectAnswerWinsAgain) {
    game::CorrectCount = 1;
    window.failingCues = {Cue::Win};
    EXPECT_THROW(JudgeRight(), FakeLoadError);
    window.failingCues.clear();
    JudgeRight();
    EXPECT_EQ(game::CorrectCount, 2);
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_TRUE(window.bannerVisible);
}

TEST_F(Failures, AfterAFailedLossCueEveryAnswerFailsAsALossAgain) {
    game::ErrorCount = 2;
    window.failingCues = {Cue::Loss};
    EXPECT_THROW(JudgeWrong(), FakeLoadError);
    EXPECT_THROW(JudgeRight(), FakeLoadError);
    EXPECT_EQ(game::ErrorCount, 4);
    EXPECT_EQ(game::FrameEnd, 1);
    EXPECT_EQ(window.playAgainShown, 0);

    window.failingCues.clear();
    JudgeRight();
    EXPECT_EQ(game::ErrorCount, 5);
    EXPECT_EQ(window.playAgainShown, 1);
}

// A failed expiry is tried again at every tick, counting on while the clock runs and standing
// still while it is paused, until the cue plays.
TEST_F(Failures, FailedExpiryIsTriedAgainAtEveryTick) {
    game::TimeLeft = 0;
    window.failingCues = {Cue::Loss};
    for (const std::int32_t expected : {-1, -2, -3}) {
        EXPECT_THROW(game::ClockTick(window), FakeLoadError);
        EXPECT_EQ(game::TimeLeft, expected);
        EXPECT_EQ(window.text[Box::edit4], std::to_string(expected));
    }
    game::ClockRunning = false;
    EXPECT_THROW(game::ClockTick(window), FakeLoadError);
    EXPECT_EQ(game::TimeLeft, -3);
    EXPECT_TRUE(game::ClockOn);
    EXPECT_EQ(window.playAgainShown, 0);

    window.failingCues.clear();
    game::ClockTick(window);
    EXPECT_EQ(window.playAgainShown, 1);
    EXPECT_FALSE(game::ClockOn);
    EXPECT_EQ(window.cues, std::vector<Cue>{Cue::Loss});
}

TEST_F(Failures, MissingLossGlyphAfterTheLastError) {
    game::ErrorCount = 2;
    window.missingFiles = {Btn2};
    const std::uint32_t seed = game::RandomSeed;

    EXPECT_THROW(JudgeWrong(), FakeLoadError);

    EXPECT_EQ(game::ErrorCount, 3);
    EXPECT_EQ(window.cues, std::vector<Cue>{Cue::Loss});
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 7);
    EXPECT_EQ(window.glyph, Btn1);
    EXPECT_EQ(window.playAgainShown, 0);
    EXPECT_EQ(game::RandomSeed, seed) << "no new problem";
    EXPECT_EQ(window.text[Box::Edit1] + "+" + window.text[Box::edit2], "1+2");
    EXPECT_EQ(window.PictureTicks(10), (Names{V(1), V(100), V(101), V(102), V(103), V(104)}))
        << "the loss sequence plays all the same";
}

TEST_F(Failures, MissingLossGlyphWhenTheClockRunsOut) {
    game::TimeLeft = 0;
    window.missingFiles = {Btn2};

    EXPECT_THROW(game::ClockTick(window), FakeLoadError);

    EXPECT_FALSE(game::ClockOn);
    EXPECT_TRUE(game::ClockWasOn);
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 7);
    EXPECT_EQ(game::FrameSlot(2), V(100));
    EXPECT_EQ(window.playAgainShown, 0);

    // The expiry does not repeat, and play goes on with the clock off.
    EXPECT_EQ(window.ClockTicks(3), (Names{"", "", ""}));
    EXPECT_EQ(window.cues, std::vector<Cue>{Cue::Loss});
    JudgeRight();
    EXPECT_EQ(game::CorrectCount, 1);
}

// A frame that cannot be loaded: the tick raises, the slot is not passed, and the picture on
// screen stays. The next tick raises the same way: the rules keep no trace of the reports, so
// how often one is shown is up to the window.
TEST_F(Failures, MissingFrameIsTriedAgainAtEveryTick) {
    JudgeRight();
    window.missingFiles = {V(3)};
    EXPECT_EQ(window.PictureTicks(2), (Names{V(1), V(2)}));

    for (int tick = 0; tick < 50; ++tick) {
        window.log.clear();
        EXPECT_THROW(game::PictureTick(window), FakeLoadError);
        EXPECT_EQ(window.log, Names{"LoadPicture " + V(3)});
        EXPECT_EQ(game::FrameIndex, 3);
        EXPECT_EQ(window.picture, V(2));
    }

    window.missingFiles.clear();
    EXPECT_EQ(window.PictureTicks(20), (Names{V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(1)}));
}

TEST_F(Failures, MissingGlyphInTheRestartStepIsTriedAgainAtEveryTick) {
    game::ErrorCount = 2;
    window.whilePlayAgainOpen = [](FakeWindow& w) {
        w.PictureTicks(10);
        w.Oui();
    };
    JudgeWrong();
    window.Type("12");
    window.bannerVisible = true;
    window.missingFiles = {Btn1};

    for (int tick = 0; tick < 3; ++tick) {
        window.log.clear();
        EXPECT_THROW(game::PictureTick(window), FakeLoadError);
        EXPECT_EQ(window.log, (Names{"SetSign +", "HideBanner", "LoadGlyph " + Btn1}));
        EXPECT_EQ(game::FrameSlot(2), V(2)) << "slots 1 to 6 are reset before the glyph";
        EXPECT_FALSE(window.bannerVisible);
        EXPECT_EQ(window.text[Box::edit3], "12");
        EXPECT_EQ(game::RestartPending, 1);
        EXPECT_EQ(game::FrameIndex, 1) << "the picture player did not run";
        EXPECT_EQ(window.picture, V(104));
        EXPECT_EQ(window.glyph, Btn2);
    }

    window.missingFiles.clear();
    EXPECT_EQ(window.PictureTicks(3), Names{V(1)});
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(window.text[Box::edit3], "");
    EXPECT_EQ(window.glyph, Btn1);
}

}  // namespace
