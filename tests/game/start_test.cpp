/*
 * Checks what the window's creation and a game start set, in which order, and what they leave
 * alone. FormCreate gives the defaults; StartGame then resets the board, loads the button glyph
 * and the first picture, seeds the generator, draws a problem and moves the focus. Either load can
 * throw, and the steps already done are not undone, so the failure tests pin down how far the
 * start got. The state lives in globals of the game, so tests plant odd values there beforehand
 * and compare afterwards.
 */
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using game::Box;

namespace {

using Log = std::vector<std::string>;

// The game start in a process fresh from the main window's creation.
using GameStart = FreshProcessTest;

// First picture of the game start. It serves both as the expected picture and as the file to
// report missing.
const std::string Vostrel1 = "bitmap\\vostrel1.bmp";

TEST(FormCreate, GivesTheDefaultsOfPlay) {
    FakeWindow window;
    FreshProcess(window);

    EXPECT_TRUE(game::ClockOn);
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_EQ(game::MaxNumber, 5);
    EXPECT_EQ(game::Operation, game::Addition);
    EXPECT_EQ(game::MaxErrors, 3);
    EXPECT_EQ(game::OperationsToWin, 2);
    EXPECT_EQ(game::TimeLeft, 1000);
    EXPECT_TRUE(game::SoundOn);
    EXPECT_FALSE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLimit, 1000);
    EXPECT_EQ(game::RewardPicture, "bitmap\\wolf.jpg");
    EXPECT_EQ(game::ConstantOn, 0);
    EXPECT_EQ(game::ConstantValue, 0);
    EXPECT_EQ(game::FrameIndex, 0);
    EXPECT_EQ(game::FrameEnd, 0);
    EXPECT_EQ(game::RestartPending, 0);
    for (const std::string& slot : game::Frames) EXPECT_EQ(slot, "");
    EXPECT_EQ(game::PracticeMode, game::Practice::Random);
    EXPECT_EQ(game::Threshold, 3000);
    EXPECT_FALSE(game::SettingsLocked);
    // Edit6 is shown before OperationsToWin has its default, so it reads "0", not "2".
    EXPECT_EQ(window.log, (Log{"SetText Edit5 0", "SetText Edit6 0"}));
}

TEST(FormCreate, AssignsNothingButItsDefaults) {
    FakeWindow window;
    game::ResetProcessState();
    // Values that differ from the defaults are planted where FormCreate must not assign, since a
    // zero left at zero would prove nothing. OperationsToWin is the exception: its 8 is shown in
    // Edit6 first and then replaced by 2.
    game::FrameIndex = 4;
    game::RestartPending = 1;
    game::FrameEnd = 9;
    game::Answer = 42;
    game::CorrectCount = 6;
    game::OperationsToWin = 8;
    game::ErrorCount = 2;
    game::ConstantOn = 1;
    game::ConstantValue = 3;
    game::FrameSlot(5) = "x.bmp";

    game::FormCreate(window);

    EXPECT_EQ(window.log, (Log{"SetText Edit5 6", "SetText Edit6 8"}));
    EXPECT_EQ(game::OperationsToWin, 2);
    EXPECT_EQ(game::FrameIndex, 4);
    EXPECT_EQ(game::RestartPending, 1);
    EXPECT_EQ(game::FrameEnd, 9);
    EXPECT_EQ(game::Answer, 42);
    EXPECT_EQ(game::CorrectCount, 6);
    EXPECT_EQ(game::ErrorCount, 2);
    EXPECT_EQ(game::ConstantOn, 1);
    EXPECT_EQ(game::ConstantValue, 3);
    EXPECT_EQ(game::FrameSlot(5), "x.bmp");
}

TEST_F(GameStart, StartGameStepsInOrder) {
    window.log.clear();
    // Cleared so that the check below proves that StartGame itself sets the clock running.
    game::ClockRunning = false;

    game::StartGame(window);

    EXPECT_EQ(window.log,
              (Log{"HideBanner", "LoadGlyph " + Btn1, "SetSign +", "LoadPicture " + Vostrel1, "SetText Edit1 1",
                   "SetText edit2 2", "SetText Edit5 0", "SetText Edit6 2", "FocusAnswer"}));
    EXPECT_TRUE(game::ClockRunning);
    // With FrameIndex equal to FrameEnd no slot is due: the start loads the first picture
    // directly, and later ticks add nothing.
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 1);
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(game::ErrorCount, 0);
    EXPECT_EQ(game::Frames, game::GameStartFrames());
    // Seeded from the time of day, then two draws.
    EXPECT_EQ(game::RandomSeed, 1838678534u);
}

// A game in the middle of things: counters up, a sequence and a restart pending, the loss
// frames, the loss glyph and the banner, the clock paused, and settings that are not defaults.
class GameInProgress : public GameTest {
protected:
    // The base set-up comes first, and its state is then disturbed in two groups. The first, down
    // to the progress boxes, is what a successful StartGame replaces; the second, from TimeLeft
    // on, must survive and is compared in ExpectUntouched. A new setting that StartGame should
    // leave alone belongs in both places.
    void SetUp() override {
        GameTest::SetUp();
        game::CorrectCount = 1;
        game::ErrorCount = 2;
        game::RestartPending = 1;
        game::FrameIndex = 4;
        game::FrameEnd = 11;
        game::ClockRunning = false;
        game::PutLossFrames();
        window.glyph = Btn2;
        window.bannerVisible = true;
        window.picture = "bitmap\\vostrel3.bmp";
        window.sign = "?";
        SetProblem("8", "9");
        window.text[Box::Edit5] = "1";
        window.text[Box::Edit6] = "2";

        game::TimeLeft = 17;
        game::ClockOn = false;
        game::ClockWasOn = true;
        game::SoundOn = false;
        game::Answer = 42;
        game::RewardPicture = "photo.jpg";
        game::MaxNumber = 9;
        game::OperationsToWin = 4;
        game::MaxErrors = 6;
        game::Operation = game::Multiplication;
        game::ConstantOn = 1;
        game::ConstantValue = 3;
        game::TimeLimit = 60;
        window.text[Box::edit3] = "12";
        window.text[Box::edit4] = "";
        // Taken at the end, so a later difference can come only from the StartGame under test.
        seedBefore = game::RandomSeed;
        window.log.clear();
    }

    // Must mirror the second group of SetUp value by value. It holds after a complete start as
    // well as after a failed one, and includes the time: 17 stays 17 although the limit is 60.
    void ExpectUntouched() {
        EXPECT_EQ(game::TimeLeft, 17);
        EXPECT_FALSE(game::ClockOn);
        EXPECT_TRUE(game::ClockWasOn);
        EXPECT_FALSE(game::SoundOn);
        EXPECT_EQ(game::Answer, 42);
        EXPECT_EQ(game::RewardPicture, "photo.jpg");
        EXPECT_EQ(game::MaxNumber, 9);
        EXPECT_EQ(game::OperationsToWin, 4);
        EXPECT_EQ(game::MaxErrors, 6);
        EXPECT_EQ(game::Operation, game::Multiplication);
        EXPECT_EQ(game::ConstantOn, 1);
        EXPECT_EQ(game::ConstantValue, 3);
        EXPECT_EQ(game::TimeLimit, 60);
        EXPECT_EQ(window.text[Box::edit3], "12") << "the answer entry is not cleared";
    }

    std::uint32_t seedBefore = 0;
};

TEST_F(GameInProgress, StartGameResetsTheBoardAndLeavesTheRestAlone) {
    // A fixed time of day fixes the seed, and with it the drawn operand and the final seed
    // expected below.
    game::TimeOfDay = [] { return std::uint32_t{5000}; };

    game::StartGame(window);

    EXPECT_TRUE(game::ClockRunning);
    EXPECT_FALSE(window.bannerVisible);
    EXPECT_EQ(window.glyph, Btn1);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(game::ErrorCount, 0);
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 1);
    EXPECT_EQ(game::Frames, game::GameStartFrames());
    EXPECT_EQ(window.picture, Vostrel1);
    EXPECT_EQ(window.sign, "x");
    // ConstantOn with a value of 3 decides this operand, yet the generator still makes two draws.
    // The 3 in edit2 is a drawn number that happens to be equal.
    EXPECT_EQ(window.text[Box::Edit1], "3") << "the constant first operand";
    EXPECT_EQ(window.text[Box::edit2], "3");
    EXPECT_EQ(game::RandomSeed, 1606397006u) << "seeded from the time of day, then two draws";
    EXPECT_EQ(window.text[Box::Edit5], "0");
    EXPECT_EQ(window.text[Box::Edit6], "4");
    EXPECT_EQ(window.focusCount, 1);
    ExpectUntouched();
}

// The clock is set running and the banner hidden before the glyph is loaded, so both changes
// remain after the failure. The counters, the pending restart, the loss frames and the problem
// come later and keep their old values.
TEST_F(GameInProgress, MissingButtonGlyphStopsStartGameAfterTheBanner) {
    window.missingFiles = {Btn1};

    EXPECT_THROW(game::StartGame(window), FakeLoadError);

    EXPECT_EQ(window.log, (Log{"HideBanner", "LoadGlyph " + Btn1}));
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_FALSE(window.bannerVisible);
    EXPECT_EQ(window.glyph, Btn2);
    EXPECT_EQ(game::CorrectCount, 1);
    EXPECT_EQ(game::ErrorCount, 2);
    EXPECT_EQ(game::RestartPending, 1);
    EXPECT_EQ(game::FrameIndex, 4);
    EXPECT_EQ(game::FrameEnd, 11);
    // Still a loss picture: the frame table has not been rewritten at this point.
    EXPECT_EQ(game::FrameSlot(2), "bitmap\\vostrel100.bmp");
    EXPECT_EQ(window.sign, "?");
    EXPECT_EQ(window.text[Box::Edit1], "8");
    EXPECT_EQ(window.text[Box::edit2], "9");
    EXPECT_EQ(game::RandomSeed, seedBefore);
    ExpectUntouched();
}

// This load comes later than the glyph, so the counters, the frame table and the sign are already
// those of a new game, while the old picture and the old problem, 8 and 9, are still on screen.
TEST_F(GameInProgress, MissingFirstFrameStopsStartGameBeforeTheProblem) {
    window.missingFiles = {Vostrel1};

    EXPECT_THROW(game::StartGame(window), FakeLoadError);

    EXPECT_EQ(window.log, (Log{"HideBanner", "LoadGlyph " + Btn1, "SetSign x", "LoadPicture " + Vostrel1}));
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(game::ErrorCount, 0);
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(game::FrameIndex, 1);
    EXPECT_EQ(game::FrameEnd, 1);
    EXPECT_EQ(game::Frames, game::GameStartFrames());
    EXPECT_EQ(window.picture, "bitmap\\vostrel3.bmp");
    // Not reseeded, no problem drawn, progress not refreshed, focus not moved.
    EXPECT_EQ(game::RandomSeed, seedBefore);
    EXPECT_EQ(window.text[Box::Edit1], "8");
    EXPECT_EQ(window.text[Box::edit2], "9");
    EXPECT_EQ(window.text[Box::Edit5], "1");
    EXPECT_EQ(window.text[Box::Edit6], "2");
    EXPECT_EQ(window.focusCount, 0);
    ExpectUntouched();
}

// Either failure at start-up leaves the operand boxes empty: every judgement then fails on the
// first operand, until a game start gets through.
class FailedFirstStart : public FreshProcessTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FailedFirstStart, JudgementsFailOnTheEmptyOperandUntilAStartSucceeds) {
    window.missingFiles = {GetParam()};
    EXPECT_THROW(game::StartGame(window), FakeLoadError);
    window.log.clear();

    // The second round shows that a failed judgement repairs nothing: the operand is still empty
    // and the same error comes back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        window.Type("3");
        // Caught by hand instead of with EXPECT_THROW, because the message matters: the empty
        // quotes in it show that an operand box was read, not the "3" typed.
        try {
            game::JudgeAnswer(window);
            FAIL() << "judged a problem that was never drawn";
        } catch (const game::ConversionError& error) {
            EXPECT_STREQ(error.what(), "'' n'est pas une valeur entière correcte");
        }
        // The typed answer is converted and stored before the operands are read, so it is kept
        // even though the judgement fails.
        EXPECT_EQ(game::Answer, 3);
        EXPECT_EQ(window.text[Box::edit3], "");
        EXPECT_EQ(game::CorrectCount, 0);
        EXPECT_EQ(game::ErrorCount, 0);
    }
    // One clearing of the entry for each attempt and nothing else: no cue is played and no error
    // is counted.
    EXPECT_EQ(window.log, (Log{"SetText edit3 ", "SetText edit3 "}));

    // With the files back, an ordinary start is enough to recover: it fills the operand boxes, and
    // the next right answer counts.
    window.missingFiles.clear();
    game::StartGame(window);
    JudgeRight();
    EXPECT_EQ(game::CorrectCount, 1);
}

INSTANTIATE_TEST_SUITE_P(AtStartUp, FailedFirstStart, ::testing::Values(Btn1, Vostrel1));

TEST_F(GameStart, SignFollowsTheOperation) {
    const struct {
        std::int32_t operation;
        const char* sign;
    } cases[] = {
        {game::Addition, "+"}, {game::Subtraction, "-"}, {game::Multiplication, "x"}, {game::Division, "\u00f7"}};
    for (const auto& c : cases) {
        game::Operation = c.operation;
        game::StartGame(window);
        EXPECT_EQ(window.sign, c.sign) << "operation " << c.operation;
    }
    // Any other value matches none of the tests and leaves the sign as it is.
    game::Operation = game::Division + 1;
    // Called directly, so that just the sign code meets the unknown value. The sign still on
    // screen is that of Division, the last case of the loop.
    game::ShowOperationSign(window);
    EXPECT_EQ(window.sign, "\u00f7");
}

}  // namespace
