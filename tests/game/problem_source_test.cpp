// A game whose problems come from a source (a player's practice "ciblé"): the source is asked
// for every problem and told each first answer that is a number; a miss shows the right result
// for a moment before anything follows, and a game left during that moment takes nothing more
// of the answer. A game without a source, whatever its practice, plays as a plain game.

#include "game_fixture.h"

#include "game/events.h"
#include "game/problems.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using game::Box;
using game::Milliseconds;
using game::Problem;

namespace {

using Lines = std::vector<std::string>;

// Time returned by the event clock that SetUp installs. It stands still until a test assigns it,
// so the durations in the expected lines are plain differences: a problem given at 1000 and
// answered at 2500 took 1500.
Milliseconds sourceNow = 0;

// Problem {0, 3, 4} becomes "0:3,4", the form in which the expected call lines name a problem.
std::string Short(const Problem& p) {
    return std::to_string(p.operation) + ":" + std::to_string(p.first) + "," + std::to_string(p.second);
}

// Gives the problems it holds, in order, and writes each call as a line.
class FakeSource : public game::ProblemSource {
public:
    std::deque<Problem> problems;
    Lines calls;

    // The call is logged before the queue is looked at, so a request beyond the prepared problems
    // still leaves its line. Such a request gets a 0, 0 problem, because front() on an empty deque
    // is undefined.
    Problem Next(Milliseconds at) override {
        calls.push_back("next at " + std::to_string(at));
        Problem p = problems.empty() ? Problem{game::Operation, 0, 0} : problems.front();
        if (!problems.empty()) problems.pop_front();
        return p;
    }
    void Judged(const Problem& problem, bool right, Milliseconds tookMs, Milliseconds at) override {
        calls.push_back("judged " + Short(problem) + (right ? " right" : " wrong") + " in " + std::to_string(tookMs) +
                        " at " + std::to_string(at));
    }
};

class SourceTest : public FreshProcessTest {
protected:
    // The base set-up runs first, so nothing it assigns can replace the clock, source and practice
    // chosen here. They have to be in place before StartGame, which asks for the first problem: 3
    // and 4 at time 1000.
    void SetUp() override {
        FreshProcessTest::SetUp();
        sourceNow = 1000;
        game::EventClock = [] { return sourceNow; };
        game::Problems = &source;
        game::PracticeMode = game::Practice::Targeted;
        source.problems = {{0, 3, 4}, {0, 5, 2}, {0, 1, 1}, {0, 2, 2}, {0, 4, 4}};
    }
    // The source is a member of the fixture and dies with it, so the global pointer to it is
    // cleared before that.
    void TearDown() override {
        game::Problems = nullptr;
        game::EventClock = &game::SystemEventClock;
    }
    // Dropping the window's log makes the expected logs begin with the answer. The source's calls
    // are kept, which is why the expected calls still open with "next at 1000".
    void Start() {
        game::StartGame(window);
        window.log.clear();
    }
    std::vector<std::string> From(const std::string& line) const {
        for (std::size_t i = 0; i < window.log.size(); ++i)
            if (window.log[i] == line) return {window.log.begin() + static_cast<std::ptrdiff_t>(i), window.log.end()};
        return {};
    }

    FakeSource source;
};

TEST_F(SourceTest, GivesEveryProblemAndHearsEachFirstAnswerThatIsANumber) {
    game::StartGame(window);
    EXPECT_EQ(window.text[Box::Edit1], "3");
    EXPECT_EQ(window.text[Box::edit2], "4");
    // Seeded, never drawn.
    EXPECT_EQ(game::RandomSeed, Noon);

    // "sept" is no number: judging throws and the source hears nothing. The problem's time runs
    // on, so the answer at 2500 counts 1500 from the start at 1000, not 700 from the failed entry.
    sourceNow = 1800;
    window.Type("sept");
    EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
    sourceNow = 2500;
    Judge("7");
    EXPECT_EQ(window.text[Box::Edit1], "5");
    sourceNow = 4000;
    Judge("4");  // 5 + 2 missed

    EXPECT_EQ(source.calls, (Lines{"next at 1000", "judged 0:3,4 right in 1500 at 2500", "next at 2500",
                                   "judged 0:5,2 wrong in 1500 at 4000", "next at 4000"}));
    EXPECT_EQ(game::RandomSeed, Noon);
}

TEST_F(SourceTest, AnAnswerToAProblemLeftOnScreenIsNoNewTry) {
    Start();
    // The failing cue throws after the source has been told of the miss at 2000 and before a next
    // problem is asked for, so 3 and 4 stay on screen. The right answer at 3000 then brings the
    // next problem but no second "judged" line.
    window.failingCues = {game::Cue::Wrong};
    sourceNow = 2000;
    window.Type("1");
    EXPECT_THROW(game::JudgeAnswer(window), FakeLoadError);
    window.failingCues.clear();
    sourceNow = 3000;
    Judge("7");
    EXPECT_EQ(source.calls, (Lines{"next at 1000", "judged 0:3,4 wrong in 1000 at 2000", "next at 3000"}));
}

struct MissCase {
    const char* name;
    std::int32_t operation;
    Problem problem;
    const char* typed;
    const char* shown;
};

class Misses : public SourceTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(Misses, ShowTheRightResultThenTheNextProblem) {
    const MissCase& c = GetParam();
    game::Operation = c.operation;
    // One miss does not lose the game with the default of three errors, so the second problem
    // follows the result and gives the 9 and 1 at the end of the expected log.
    source.problems = {c.problem, {c.operation, 9, 1}};
    Start();
    Judge(c.typed);
    EXPECT_EQ(window.log,
              (Lines{"SetText edit3 ", "FocusAnswer", "PlayCue Wrong", c.shown, "SetText Edit1 9", "SetText edit2 1"}));
    EXPECT_EQ(window.text[Box::edit3], "");
    EXPECT_EQ(game::ErrorCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EachOperation, Misses,
    ::testing::Values(
        MissCase{"Addition", game::Addition, {0, 3, 4}, "8", "ShowResult 7 (3 plus 4 \u00e9gale 7)"},
        MissCase{"Subtraction", game::Subtraction, {1, 9, 3}, "5", "ShowResult 6 (9 moins 3 \u00e9gale 6)"},
        MissCase{"Multiplication", game::Multiplication, {2, 6, 7}, "40", "ShowResult 42 (6 fois 7 \u00e9gale 42)"},
        MissCase{"Division", game::Division, {3, 12, 4}, "4", "ShowResult 3 (12 divis\u00e9 par 4 \u00e9gale 3)"}),
    [](const ::testing::TestParamInfo<MissCase>& info) { return info.param.name; });

TEST_F(SourceTest, ARightAnswerShowsNoResult) {
    Start();
    // Two right answers win with the default OperationsToWin of 2, and 5 + 2 makes 7 just as 3 + 4
    // does. The second "7" therefore opens the play-again dialog, and the test covers a plain
    // right answer as well as a winning one.
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
    Judge("7");
    Judge("7");
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const std::string& line : window.log) EXPECT_EQ(line.rfind("ShowResult", 0), std::string::npos) << line;
}

TEST_F(SourceTest, TheLosingMissShowsItsResultBeforeThePlayAgainDialog) {
    // A limit of one error makes the first miss the losing one. StartGame leaves MaxErrors alone,
    // so it can be set beforehand.
    game::MaxErrors = 1;
    Start();
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
    Judge("1");
    EXPECT_EQ(window.log,
              (Lines{"SetText edit3 ", "PlayCue Loss", "LoadGlyph " + Btn2, "ShowResult 7 (3 plus 4 \u00e9gale 7)",
                     "ShowPlayAgain", "OUI", "SetText Edit1 5", "SetText edit2 2"}));
}

TEST_F(SourceTest, TheClockTicksOnWhileTheResultShows) {
    Start();
    int ticks = 0;
    // The ticks run while Judge is still inside the pause. They take the time from 1000 to 998,
    // and as the game has not ended the answer then goes on to the next problem, 5 and 2.
    window.whileResultShown = [&](FakeWindow& w) { ticks = static_cast<int>(w.ClockTicks(2).size()); };
    Judge("1");
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(game::TimeLeft, 998);
    EXPECT_EQ(window.text[Box::Edit1], "5");
}

// The clock runs out while the result shows: its play-again dialog is the one, and whatever it
// does, the answer that waited draws no problem and tells nothing more.
struct RunOutCase {
    const char* name;
    std::int32_t maxErrors;  // 1: the miss itself lost the game
    bool oui;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const RunOutCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockRunsOutDuringTheResult : public SourceTest, public ::testing::WithParamInterface<RunOutCase> {};

TEST_P(ClockRunsOutDuringTheResult, AndTheAnswerGoesNoFurther) {
    game::MaxErrors = GetParam().maxErrors;
    // With no time left, a single tick during the result ends the game. StartGame does not refill
    // TimeLeft, so the zero survives Start.
    game::TimeLeft = 0;
    Start();
    window.whileResultShown = [](FakeWindow& w) { w.ClockTicks(1); };
    window.whilePlayAgainOpen = [oui = GetParam().oui](FakeWindow& w) { oui ? w.Oui() : w.Non(); };
    sourceNow = 2000;
    Judge("1");

    // This also holds with a limit of one error, where the miss alone would have opened a dialog
    // after its result.
    EXPECT_EQ(window.playAgainShown, 1);
    // A second "next" here would mean that the waiting answer had gone on after the dialog closed.
    EXPECT_EQ(source.calls, (Lines{"next at 1000", "judged 0:3,4 wrong in 1000 at 2000"}));
    // The problem missed stays; the pause leaves the entry empty.
    EXPECT_EQ(window.text[Box::Edit1], "3");
    EXPECT_EQ(window.text[Box::edit3], "");
    EXPECT_EQ(window.log.back(), GetParam().oui ? "OUI" : "NON");
}

INSTANTIATE_TEST_SUITE_P(Games, ClockRunsOutDuringTheResult,
                         ::testing::Values(RunOutCase{"AfterAMissThenOui", 3, true},
                                           RunOutCase{"AfterAMissThenNon", 3, false},
                                           RunOutCase{"AfterTheLosingMissThenOui", 1, true},
                                           RunOutCase{"AfterTheLosingMissThenNon", 1, false}),
                         [](const ::testing::TestParamInfo<RunOutCase>& info) { return info.param.name; });

TEST_F(SourceTest, ANewGameStartedDuringTheResultIsNotGivenASecondProblem) {
    Start();
    // The settings dialog's "OK" from the menu: the main window's activation starts a game.
    window.whileResultShown = [](FakeWindow& w) { game::StartGame(w); };
    Judge("1");
    // The second "next" belongs to the StartGame inside the pause. Had the answer gone on as well,
    // there would be a third, and Edit1 would show 1 from the problem after 5 and 2.
    EXPECT_EQ(source.calls, (Lines{"next at 1000", "judged 0:3,4 wrong in 0 at 1000", "next at 1000"}));
    EXPECT_EQ(window.text[Box::Edit1], "5");
    EXPECT_EQ(game::ErrorCount, 0);
}

TEST_F(SourceTest, ClosingTheGameDuringTheResultEndsTheAnswer) {
    Start();
    window.whileResultShown = [](FakeWindow& w) { w.Close(); };
    Judge("1");
    EXPECT_EQ(source.calls, (Lines{"next at 1000", "judged 0:3,4 wrong in 0 at 1000"}));
    EXPECT_EQ(window.log.back(), "Close");
}

// A listener that only counts what it is told.
class CountingListener : public game::GameEvents {
public:
    Lines lines;
    void GameStarted(const game::Settings&, Milliseconds) override { lines.push_back("started"); }
    void ProblemShown(const Problem& p, Milliseconds) override { lines.push_back("shown " + Short(p)); }
    // The typed text is kept as received. The outcome and the times are left out, so the lines do
    // not depend on the clock.
    void AnswerJudged(const Problem& p, const std::string& typed, game::Outcome, Milliseconds, Milliseconds) override {
        lines.push_back("judged " + Short(p) + " " + typed);
    }
    void GameEnded(game::Ending ending, Milliseconds) override {
        lines.push_back("ended " + std::to_string(static_cast<int>(ending)));
    }
    void SettingsApplied(const game::Settings&) override { lines.push_back("applied"); }
    void SoundSwitched(bool) override { lines.push_back("sound"); }
};

TEST_F(SourceTest, AGameLostOnErrorsDuringWhichTheClockRunsOutEndsOnce) {
    CountingListener listener;
    game::Events = &listener;
    game::MaxErrors = 1;
    game::TimeLeft = 0;
    game::StartGame(window);
    window.whileResultShown = [](FakeWindow& w) { w.ClockTicks(1); };
    window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
    Judge("1");
    // The listener is local to this test, so the global pointer must be cleared before it goes out
    // of scope.
    game::Events = nullptr;
    // One "ended" line, although two causes meet: the miss that reaches the error limit and the
    // tick that finds no time left.
    EXPECT_EQ(listener.lines, (Lines{"started", "shown 0:3,4", "judged 0:3,4 1", "ended 1"}));
}

// Several seeded games, every kind of answer, the clock and the dialog: with a listener and a
// practice "au hasard" (any threshold, locked or not), the window sees exactly what it sees in
// a plain game, and the generator makes exactly the same draws.
TEST(PracticeAtRandom, PlaysExactlyThePlainGame) {
    // Returns the seed after each round followed by the window's whole log, so a single comparison
    // covers both the draws and the display.
    const auto play = [](bool player, std::int32_t operation, std::uint32_t timeOfDay) {
        FakeWindow window;
        FreshProcess(window, timeOfDay);
        CountingListener listener;
        if (player) {
            game::Events = &listener;
            game::PracticeMode = game::Practice::Random;
            game::Threshold = 6000;
            game::SettingsLocked = true;
        }
        game::Operation = operation;
        game::MaxNumber = 12;
        Lines trace;
        window.whilePlayAgainOpen = [](FakeWindow& w) { w.Oui(); };
        game::StartGame(window);
        for (int i = 0; i < 40; ++i) {
            // Rounds 3, 10, 17, 24, 31 and 38 enter "?"; of the others, multiples of 3 are
            // answered wrong and the rest right. Round 10 also ticks the clock and starts a new
            // game.
            if (i % 7 == 3) {
                window.Type("?");
                EXPECT_THROW(game::JudgeAnswer(window), game::ConversionError);
            } else if (i % 3 == 0) {
                AnswerWrong(window);
            } else {
                AnswerRight(window);
            }
            if (i % 5 == 0) game::ClockTick(window);
            if (i % 11 == 10) game::StartGame(window);
            trace.push_back(std::to_string(game::RandomSeed));
        }
        // The game is left while the listener is still set; the pointer is then cleared because
        // the listener is local to this call.
        game::LeaveGame();
        game::Events = nullptr;
        trace.insert(trace.end(), window.log.begin(), window.log.end());
        return trace;
    };
    for (const std::int32_t operation : {game::Addition, game::Subtraction, game::Multiplication}) {
        for (const std::uint32_t timeOfDay : {0u, Noon, 86399999u}) {
            SCOPED_TRACE("operation " + std::to_string(operation) + " at " + std::to_string(timeOfDay));
            const Lines plain = play(false, operation, timeOfDay);
            // Guards against two traces that are equal merely because little happened: 40 lines
            // are seeds, so more than 160 must come from the window.
            EXPECT_GT(plain.size(), 200u);
            EXPECT_EQ(play(true, operation, timeOfDay), plain);
        }
    }
}

}  // namespace
