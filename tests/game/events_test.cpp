// What the rules tell a listener through whole games: the order of the events, the problems
// and answers they carry, the times, and the way each game ends.

#include "game_fixture.h"

#include "game/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using game::Ending;
using game::Milliseconds;
using game::Outcome;

namespace {

using Lines = std::vector<std::string>;

// There is no default label, so a compiler that warns about unhandled enumerators can point at a
// newly added outcome. A value outside the enumeration comes out as "?", which matches no expected
// line.
const char* Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right:
        return "right";
    case Outcome::Wrong:
        return "wrong";
    case Outcome::NotANumber:
        return "not a number";
    }
    return "?";
}

const char* Name(Ending ending) {
    switch (ending) {
    case Ending::Won:
        return "won";
    case Ending::LostOnErrors:
        return "lost on errors";
    case Ending::LostOnTime:
        return "lost on time";
    case Ending::Left:
        return "left";
    }
    return "?";
}

// A switched-off constant or clock prints "off" and hides its number. The clock part is the limit,
// not the time left, so a test that changes only TimeLeft still expects "clock 1000".
std::string Describe(const game::Settings& s) {
    return "op " + std::to_string(s.operation) + " max " + std::to_string(s.maxNumber) + " constant " +
           (s.constantOn ? std::to_string(s.constantValue) : "off") + " clock " +
           (s.clockOn ? std::to_string(s.timeLimit) : "off") + " errors " + std::to_string(s.maxErrors) + " win " +
           std::to_string(s.operationsToWin) + " sound " + (s.soundOn ? "on" : "off");
}

// Subtraction and multiplication have their own sign; every other operation value prints as " + ".
std::string Describe(const game::Problem& p) {
    const char* sign = p.operation == game::Subtraction ? " - " : p.operation == game::Multiplication ? " x " : " + ";
    return std::to_string(p.first) + sign + std::to_string(p.second);
}

// A listener that writes every event as one line.
class FakeRecorder : public game::GameEvents {
public:
    Lines lines;

    void GameStarted(const game::Settings& settings, Milliseconds at) override {
        lines.push_back("started " + Describe(settings) + " at " + std::to_string(at));
    }
    void ProblemShown(const game::Problem& problem, Milliseconds at) override {
        lines.push_back("shown " + Describe(problem) + " at " + std::to_string(at));
    }
    // The typed text is put between quotes, so an empty answer still shows, as ''.
    void AnswerJudged(const game::Problem& problem, const std::string& typed, Outcome outcome, Milliseconds tookMs,
                      Milliseconds at) override {
        lines.push_back("judged " + Describe(problem) + " '" + typed + "' " + Name(outcome) + " in " +
                        std::to_string(tookMs) + " at " + std::to_string(at));
    }
    void GameEnded(Ending ending, Milliseconds at) override {
        lines.push_back(std::string("ended ") + Name(ending) + " at " + std::to_string(at));
    }
    // This event and the next carry no time, so their lines have no "at" part.
    void SettingsApplied(const game::Settings& settings) override { lines.push_back("applied " + Describe(settings)); }
    void SoundSwitched(bool on) override { lines.push_back(std::string("sound ") + (on ? "on" : "off")); }
};

// At namespace scope, so that the clock lambda in SetUp can read it without a capture. It outlives
// each test, which is why SetUp puts it back to 1000.
Milliseconds now = 0;

// The rules' time starts at 1000 and moves only when a test says so.
class EventsTest : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        now = 1000;
        game::EventClock = [] { return now; };
        game::Events = &recorder;
    }
    void TearDown() override {
        // The rules hold a plain pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        game::Events = nullptr;
        game::EventClock = &game::SystemEventClock;
    }

    FakeRecorder recorder;
};

// What Describe gives for settings nobody has changed. "win 2" is why two right answers end a game
// in the cases below.
const std::string Defaults = "op 0 max 5 constant off clock 1000 errors 3 win 2 sound on";

struct WholeGame {
    std::string name;
    // May be null, for a game played with the defaults.
    std::function<void()> settings;  // changes the defaults before the game starts
    // Each 500 ms after the one before: "right", "wrong", "type:<text>", "tick", "leave", "start".
    std::vector<std::string> steps;
    // Compared as a whole, so an extra, absent or reordered event fails the case.
    Lines expected;
};

void PrintTo(const WholeGame& game, std::ostream* out) {
    *out << game.name;
}

class WholeGames : public EventsTest, public ::testing::WithParamInterface<WholeGame> {
protected:
    void Play(const std::string& step) {
        // Time moves before the step acts, so the events of the n-th step carry 1000 + 500 * n:
        // the second step happens at 2000.
        now += 500;
        if (step == "right") {
            JudgeRight();
        } else if (step == "wrong") {
            JudgeWrong();
        } else if (step.rfind("type:", 0) == 0) {
            // Drops the five characters of "type:", so "type:trois" types "trois" and "type:"
            // alone types an empty answer.
            window.Type(step.substr(5));
            // The exception still reaches the caller, although the listener has been told "not a
            // number" by then.
            EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
        } else if (step == "tick") {
            game::ClockTick(window);
        } else if (step == "leave") {
            game::LeaveGame();
        } else if (step == "start") {
            game::StartGame(window);
        }
    }
};

// At noon the defaults draw 1 + 2, 3 + 1, 2 + 3, 2 + 0, 0 + 1.
TEST_P(WholeGames, TellWhatHappenedInOrder) {
    // The local name hides the namespace only in plain use; before "::" the lookup ignores
    // variables, so game::StartGame still works.
    const WholeGame& game = GetParam();
    if (game.settings) game.settings();
    game::StartGame(window);
    for (const std::string& step : game.steps) Play(step);
    EXPECT_EQ(recorder.lines, game.expected);
}

// In LostByTheClock, TimeLeft 1 goes to 0 at the tick of 2000 and to -1 at 2500, which loses; the
// tick at 3000 tells nothing. In NotANumberKeepsTheProblem the answer time runs from when the
// problem was shown, so it grows from 500 to 1000 to 1500 across the refused answers. In
// LeftByClosing the second "leave" adds no line, as the game is already over.
INSTANTIATE_TEST_SUITE_P(
    Games, WholeGames,
    ::testing::Values(
        WholeGame{"Won",
                  nullptr,
                  {"right", "right"},
                  {"started " + Defaults + " at 1000", "shown 1 + 2 at 1000", "judged 1 + 2 '3' right in 500 at 1500",
                   "shown 3 + 1 at 1500", "judged 3 + 1 '4' right in 500 at 2000", "ended won at 2000",
                   "shown 2 + 3 at 2000"}},
        WholeGame{"LostOnErrors",
                  [] { game::MaxErrors = 2; },
                  {"wrong", "right", "wrong"},
                  {"started op 0 max 5 constant off clock 1000 errors 2 win 2 sound on at 1000", "shown 1 + 2 at 1000",
                   "judged 1 + 2 '4' wrong in 500 at 1500", "shown 3 + 1 at 1500",
                   "judged 3 + 1 '4' right in 500 at 2000", "shown 2 + 3 at 2000",
                   "judged 2 + 3 '6' wrong in 500 at 2500", "ended lost on errors at 2500", "shown 2 + 0 at 2500"}},
        WholeGame{"LostByTheClock",
                  [] { game::TimeLeft = 1; },
                  {"wrong", "tick", "tick", "tick"},
                  {"started " + Defaults + " at 1000", "shown 1 + 2 at 1000", "judged 1 + 2 '4' wrong in 500 at 1500",
                   "shown 3 + 1 at 1500", "ended lost on time at 2500"}},
        WholeGame{"NotANumberKeepsTheProblem",
                  nullptr,
                  {"type:trois", "type:", "right"},
                  {"started " + Defaults + " at 1000", "shown 1 + 2 at 1000",
                   "judged 1 + 2 'trois' not a number in 500 at 1500", "judged 1 + 2 '' not a number in 1000 at 2000",
                   "judged 1 + 2 '3' right in 1500 at 2500", "shown 3 + 1 at 2500"}},
        WholeGame{"LeftByClosing",
                  [] { game::Operation = game::Multiplication; },
                  {"right", "leave", "leave"},
                  {"started op 2 max 5 constant off clock 1000 errors 3 win 2 sound on at 1000", "shown 1 x 2 at 1000",
                   "judged 1 x 2 '2' right in 500 at 1500", "shown 3 x 1 at 1500", "ended left at 2000"}},
        WholeGame{"LeftForANewGame",
                  [] {
                      // The constant takes the place of the first operand: 1 + 2 becomes 7 + 2.
                      game::ConstantOn = 1;
                      game::ConstantValue = 7;
                      game::ClockOn = false;
                  },
                  {"start"},
                  {"started op 0 max 5 constant 7 clock off errors 3 win 2 sound on at 1000", "shown 7 + 2 at 1000",
                   "ended left at 1500", "started op 0 max 5 constant 7 clock off errors 3 win 2 sound on at 1500",
                   "shown 7 + 2 at 1500"}}),
    [](const ::testing::TestParamInfo<WholeGame>& info) { return info.param.name; });

TEST_F(EventsTest, AGameThatEndedIsNotLeftAfterwards) {
    game::StartGame(window);
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Non(); };
    JudgeRight();
    JudgeRight();
    // Only what LeaveGame tells from here on counts; the win has already been told.
    recorder.lines.clear();

    game::LeaveGame();

    EXPECT_EQ(recorder.lines, Lines{});
}

TEST_F(EventsTest, TheTimeOfAnAnswerIsNeverNegative) {
    game::StartGame(window);
    now -= 60000;  // the system clock set back a minute
    JudgeRight();
    EXPECT_EQ(recorder.lines.at(2), "judged 1 + 2 '3' right in 0 at -59000");
}

TEST_F(EventsTest, TheWindowsTellTheSettingsAppliedAndTheSound) {
    game::Operation = game::Subtraction;
    game::MaxNumber = 20;
    game::ClockOn = false;
    // Told before the sound is switched off, so the line still ends in "sound on".
    game::TellSettingsApplied();
    game::SoundOn = false;
    game::TellSoundSwitched();

    EXPECT_EQ(recorder.lines,
              (Lines{"applied op 1 max 20 constant off clock off errors 3 win 2 sound on", "sound off"}));
}

// Guards two sets of defaults that must agree: the rules' own variables at start-up and the
// initial values of Settings.
TEST_F(FreshProcessTest, TheDefaultSettingsAreTheGamesAtStartUp) {
    EXPECT_EQ(game::CurrentSettings(), game::Settings{});
}

// The same game, with and without a listener: the window sees exactly the same.
TEST(Events, ChangeNothingTheWindowSees) {
    // Each run gets its own window and a fresh state, so the listener is the only difference
    // between the two logs.
    const auto play = [](game::GameEvents* listener) {
        FakeWindow window;
        FreshProcess(window);
        game::Events = listener;
        window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
        game::StartGame(window);
        AnswerWrong(window);
        window.Type("x");
        EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
        AnswerRight(window);
        AnswerRight(window);
        game::ClockTick(window);
        game::LeaveGame();
        // The recorder is local to this test, so no pointer to it may stay behind for later tests.
        game::Events = nullptr;
        return window.log;
    };
    FakeRecorder recorder;
    const Lines without = play(nullptr);
    const Lines with = play(&recorder);
    EXPECT_EQ(with, without);
    // One start, four problems shown, four answers judged and one win. The tick and the LeaveGame
    // after the win add nothing. The test sets no clock of its own, so it checks the count and not
    // the texts with their times.
    EXPECT_EQ(recorder.lines.size(), 10u);
}

}  // namespace
