// A "ciblé" practice: the state of a fact from its tries, the facts of a range, and the schedule
// of problems, driven by scripted children over single games and whole weeks. A referee checks
// every rule of the schedule on every problem of every game played here.

#include "game/practice.h"

#include "game/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using game::Fact;
using game::FactState;
using game::Milliseconds;
using game::PracticeRange;
using game::Problem;
using game::Schedule;
using game::Try;

constexpr Milliseconds DayMs = 86'400'000;
// The limit is inclusive: a right answer in exactly 3000 ms is fluent, both in the state cases
// below and in the referee's own test. The helpers stay clear of it, with 1500 ms for a fluent try
// and 5000 ms for a slow one.
constexpr Milliseconds Threshold = 3000;
// The operation number that division facts and ranges carry. The expected facts further down write
// the other three as 0 for addition, 1 for subtraction and 2 for multiplication.
constexpr std::int32_t Division = 3;
const game::LocalDay Days = game::DaysAtOffset(0);

// 17:00 on `day`, plus `seconds`.
Milliseconds At(std::int64_t day, Milliseconds seconds = 0) {
    // 61,200,000 ms is 17 hours, which leaves seven hours before midnight, so the offsets used
    // here stay on the same UTC day. Day -1 gives a negative time, -25,200,000, which still has to
    // count as day -1.
    return day * DayMs + 61'200'000 + seconds * 1000;
}

Try Fluent(std::int64_t day, Milliseconds seconds = 0) {
    return {true, 1500, At(day, seconds)};
}
Try Slow(std::int64_t day, Milliseconds seconds = 0) {
    return {true, 5000, At(day, seconds)};
}
Try Wrong(std::int64_t day, Milliseconds seconds = 0) {
    return {false, 4000, At(day, seconds)};
}

Fact Times(std::int32_t a, std::int32_t b) {
    return {game::Multiplication, a, b};
}
// Reduces a problem to the key used by the progress records and by the maps and sets below, so
// that two askings of one fact compare equal.
Fact Of(const Problem& p) {
    return {p.operation, p.first, p.second};
}

// The largest number is an exclusive bound: 10 gives 0 to 9 on each side, hence 100 facts, with 7
// x 8 and 8 x 7 counted apart.
const PracticeRange TimesTen = {game::Multiplication, 10, false, 0};

// The tries of a fact, and what its progress must be.
struct StateCase {
    const char* what;
    std::vector<Try> tries;
    Milliseconds threshold;
    FactState state;
    // Day number of the next review. It is not compared for a fact never asked, so the 0 in that
    // row is only a filler.
    std::int64_t dueDay;
};

// The rows pin down two rules. While a fact is Learning, it is due the day after its last try: a
// slow try on day 3 gives day 4. Once it is Known, each fluent review on or after its due day
// climbs a rung, so tries on days 1, 2, 5 and 12 give due days 2, 5, 12 and 26. An early success
// on day 4 keeps the 3-day rung and gives day 7. Order matters too: a miss followed by fluent
// tries on two days is Known, but a miss between two fluent tries leaves the fact Learning.
TEST(PracticeFacts, StateAndNextReviewFollowTheLastThreeTries) {
    const StateCase cases[] = {
        {"never asked", {}, Threshold, FactState::New, 0},
        {"one fluent try: back the next day", {Fluent(0)}, Threshold, FactState::Learning, 1},
        {"two fluent tries on one day", {Fluent(0), Fluent(0, 60)}, Threshold, FactState::Learning, 1},
        {"two fluent tries on two days", {Fluent(0), Fluent(1)}, Threshold, FactState::Known, 2},
        {"a miss, then fluent on two days", {Wrong(0), Fluent(0, 20), Fluent(1)}, Threshold, FactState::Known, 2},
        {"fluent, miss, fluent", {Fluent(0), Wrong(0, 20), Fluent(1)}, Threshold, FactState::Learning, 2},
        {"fluent again and again on one day",
         {Fluent(0), Fluent(1), Fluent(2), Fluent(2, 9), Fluent(2, 99)},
         Threshold,
         FactState::Known,
         5},
        {"a miss at review", {Fluent(0), Fluent(1), Wrong(2)}, Threshold, FactState::Learning, 3},
        {"slow is not fluent", {Fluent(0), Slow(1)}, Threshold, FactState::Learning, 2},
        {"one fluent of the last three", {Fluent(0), Fluent(1), Slow(2), Slow(3)}, Threshold, FactState::Learning, 4},
        {"slow within no threshold", {Slow(0), Slow(1)}, game::NoThreshold, FactState::Known, 2},
        {"slow within 6 s", {Slow(0), Slow(1)}, 6000, FactState::Known, 2},
        {"exactly at the threshold", {{true, 3000, At(0)}, {true, 3000, At(1)}}, Threshold, FactState::Known, 2},
        {"fluent on two days, then a wrong one",
         {Wrong(0), Fluent(1), Fluent(2), Wrong(9)},
         Threshold,
         FactState::Learning,
         10},
        {"rungs 1, 3, 7, 14, 30, 30",
         {Fluent(0), Fluent(1), Fluent(2), Fluent(5), Fluent(12), Fluent(26), Fluent(56)},
         Threshold,
         FactState::Known,
         86},
        {"a success twice on its day climbs once",
         {Fluent(0), Fluent(1), Fluent(2), Fluent(2, 60)},
         Threshold,
         FactState::Known,
         5},
        {"an early success moves the review on",
         {Fluent(0), Fluent(1), Fluent(2), Fluent(4)},
         Threshold,
         FactState::Known,
         7},
        {"a slow review keeps the rung", {Fluent(0), Fluent(1), Slow(2)}, Threshold, FactState::Known, 2},
        {"acquis again after a miss starts the ladder",
         {Fluent(0), Fluent(1), Fluent(2), Wrong(5), Fluent(5, 20), Fluent(6)},
         Threshold,
         FactState::Known,
         7},
        {"one day after a miss at review",
         {Fluent(0), Fluent(1), Fluent(2), Wrong(5), Fluent(5, 20), Fluent(5, 40)},
         Threshold,
         FactState::Learning,
         6},
    };
    for (const StateCase& c : cases) {
        const auto progress = game::ProgressOf(c.tries, c.threshold, Days);
        EXPECT_EQ(progress.state, c.state) << c.what;
        if (c.state != FactState::New) {
            EXPECT_EQ(progress.dueDay, c.dueDay) << c.what;
        }
    }
}

// Day 6 is the first time the fact is Known: its last three tries are then fluent on day 3, slow
// on day 4 and fluent on day 6. The miss on day 7 and the recovery on day 9 must not move that
// date, and the count takes in all seven tries, right or wrong.
TEST(PracticeFacts, TimeToFluencyRunsFromFirstSeenToFirstAcquis) {
    const std::vector<Try> tries = {Wrong(3), Fluent(3, 30), Slow(4), Fluent(6), Wrong(7), Fluent(8), Fluent(9)};
    const auto progress = game::ProgressOf(tries, Threshold, Days);
    EXPECT_EQ(progress.firstSeen, At(3));
    EXPECT_EQ(progress.firstKnown, At(6));
    EXPECT_EQ(progress.tries, 7);
}

TEST(PracticeFacts, LocalDaysFollowTheCallersCalendar) {
    const Milliseconds lateEvening = 3 * DayMs + 23 * 3'600'000;  // 23:00 UTC, midnight in Paris
    EXPECT_EQ(game::DaysAtOffset(0)(lateEvening), 3);
    EXPECT_EQ(game::DaysAtOffset(3'600'000)(lateEvening), 4);
    // 00:30 UTC on day 0 is 23:30 the day before at one hour west. The shifted time is -1,800,000
    // ms, so the division has to round down; rounding toward zero would give day 0.
    EXPECT_EQ(game::DaysAtOffset(-3'600'000)(30 * 60'000), -1);
    // The same two tries are on one day in one calendar and on two in another.
    const std::vector<Try> tries = {{true, 1000, lateEvening - 1}, {true, 1000, lateEvening + 1}};
    // The tries lie 1 ms either side of 23:00 UTC. At offset 0 they share day 3, so the second
    // adds no new day; one hour east they fall on days 3 and 4, which is enough for Known.
    EXPECT_EQ(game::ProgressOf(tries, Threshold, game::DaysAtOffset(0)).state, FactState::Learning);
    EXPECT_EQ(game::ProgressOf(tries, Threshold, game::DaysAtOffset(3'600'000)).state, FactState::Known);
}

struct RangeCase {
    const char* what;
    PracticeRange range;
    std::vector<Fact> facts;  // in order; empty: only the count is checked
    std::size_t count;
};

// Division facts are built from divisor and quotient: below 3, the divisors 1 and 2 with the
// quotients 0, 1 and 2 give six facts, up to 4 / 2. Settings that leave no usable pair still yield
// one fact, such as 0 / 1 when the divisor could only be 0, so a schedule has something to ask.
// Very large and negative settings stop at 10,000 facts.
TEST(PracticeFacts, RangesHoldWhatTheGameCanDraw) {
    using game::Addition;
    using game::Subtraction;
    const RangeCase cases[] = {
        {"subtraction", {Subtraction, 3, false, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 2, 1}, {1, 2, 0}}, 4},
        {"addition with a constant", {Addition, 3, true, 4}, {{0, 4, 0}, {0, 4, 1}, {0, 4, 2}}, 3},
        {"subtraction from a constant 0", {Subtraction, 9, true, 0}, {{1, 0, 0}}, 1},
        {"largest number 0", {Addition, 0, false, 0}, {{0, 0, 0}}, 1},
        {"largest number 1", {game::Multiplication, 1, false, 0}, {{2, 0, 0}}, 1},
        {"division", {Division, 3, false, 0}, {{3, 0, 1}, {3, 0, 2}, {3, 1, 1}, {3, 2, 1}, {3, 2, 2}, {3, 4, 2}}, 6},
        {"division by a constant", {Division, 3, true, 3}, {{3, 0, 3}, {3, 3, 3}, {3, 6, 3}}, 3},
        {"division with no divisor", {Division, 1, false, 0}, {{3, 0, 1}}, 1},
        {"division by a constant 0", {Division, 9, true, 0}, {{3, 0, 1}}, 1},
        {"a very large largest number", {Addition, 5000, false, 0}, {}, 10000},
        {"a negative largest number", {game::Multiplication, -5, false, 0}, {}, 10000},
    };
    for (const RangeCase& c : cases) {
        const auto facts = game::FactsInRange(c.range);
        EXPECT_EQ(facts.size(), c.count) << c.what;
        if (!c.facts.empty()) {
            // Comparing the vectors checks the order as well as the content, and the order is what
            // decides which new facts are met first.
            EXPECT_EQ(facts, c.facts) << c.what;
        }
    }
}

TEST(PracticeFacts, EasyFactsComeFirst) {
    // x: the tables of 0, 1, 2 and 5 first; a fact goes with the easier of its numbers.
    const std::int32_t order[] = {0, 1, 2, 5, 3, 4, 6, 7, 8, 9};
    std::int32_t level = 0;
    for (const Fact& f : game::FactsInRange(TimesTen)) {
        // Starts above every index of the order table, so the first match replaces it. For 7 x 5
        // the indexes are 7 and 3, and the fact is ranked 3, with the table of 5.
        std::int32_t easiest = 10;
        for (std::int32_t t = 0; t < 10; ++t) {
            if (f.first == order[t] || f.second == order[t]) easiest = std::min(easiest, t);
        }
        EXPECT_GE(easiest, level) << f.first << " x " << f.second;
        // Carrying the rank forward makes the check a non-decreasing sequence: facts of equal rank
        // may come in any order, but no easier one may follow a harder one.
        level = easiest;
    }
    // +: the larger number grows; -: the larger of the two parts of the first number.
    std::int32_t larger = 0;
    for (const Fact& f : game::FactsInRange({game::Addition, 10, false, 0})) {
        EXPECT_GE(std::max(f.first, f.second), larger);
        larger = std::max(f.first, f.second);
    }
    larger = 0;
    for (const Fact& f : game::FactsInRange({game::Subtraction, 10, false, 0})) {
        // 9 - 4 splits 9 into 4 and 5 and is ranked 5, the same rank as the addition 4 + 5.
        EXPECT_GE(std::max(f.second, f.first - f.second), larger);
        larger = std::max(f.second, f.first - f.second);
    }
}

// A scripted child: how it answers a problem.
struct Answer {
    bool right;
    Milliseconds tookMs;
};
using Child = std::function<Answer(const Problem&)>;

// Plays a game of `problems` problems from `start`, checking every rule of the schedule on the
// way, and gives the problems asked.
class Referee {
public:
    // The schedule is held by reference and has to outlive the referee. Tests rely on this to play
    // several days on one schedule with a new referee for each game. The range given here must be
    // the schedule's own, since it is what the choices are checked against.
    Referee(Schedule& practice, PracticeRange range) : practice_(practice), range_(game::FactsInRange(range)) {}

    std::vector<Problem> Play(Milliseconds start, std::int32_t problems, const Child& child) {
        std::vector<Problem> asked;
        // Problem index of the last miss or slow answer of each fact that has not been asked again
        // since. An entry is removed when its fact comes back, so whatever remains is still owed
        // to the child.
        std::map<Fact, std::int32_t> missedAt, slowAt;
        Milliseconds now = start;
        for (std::int32_t n = 0; n < problems; ++n) {
            const Problem p = practice_.Next(now);
            const Fact f = Of(p);
            // Both checks run before the answer is judged. Judging adds a try and can change the
            // due day, after which a new fact could no longer be told from an old one.
            CheckChoice(f, asked, now);
            CheckComeBacks(f, n, missedAt, slowAt);
            const Answer a = child(p);
            now += a.tookMs;
            // The answer is dated at its end, after the time it took; the 500 ms added next stands
            // between that answer and the following problem.
            practice_.Judged(p, a.right, a.tookMs, now);
            now += 500;
            const bool fluent = a.right && a.tookMs <= Threshold;
            if (!a.right) missedAt[f] = n;
            if (a.right && !fluent) slowAt[f] = n;
            // Holds only for a schedule that starts at or below the limit. A history may bring in
            // more facts in difficulty than that, so the test with six earlier misses drives the
            // schedule without a referee.
            EXPECT_LE(practice_.FactsInDifficulty(), Schedule::MaxInDifficulty);
            asked.push_back(p);
        }
        // A miss near the end may still be waiting when the game stops. After 40 problems, one at
        // index 36 or later is accepted, while one at index 35 should have come back by index 39.
        for (const auto& [fact, at] : missedAt) EXPECT_GE(at, problems - 4) << "a miss never came back";
        for (const auto& [fact, at] : slowAt) EXPECT_GE(at, problems - 10) << "a slow fact never came back";
        return asked;
    }

private:
    void CheckChoice(const Fact& f, const std::vector<Problem>& asked, Milliseconds now) {
        EXPECT_NE(std::find(range_.begin(), range_.end(), f), range_.end()) << "outside the range";
        // The previous problem is still the last entry, as the current one is added only after its
        // answer. A range of one fact has no choice but to repeat it.
        if (!asked.empty() && range_.size() > 1) {
            EXPECT_NE(Of(asked.back()), f) << "twice in a row";
        }
        // The remaining rules concern new facts only. Reviews, come-backs and extra practice all
        // have at least one try behind them.
        if (practice_.Progress(f)->tries > 0) return;
        EXPECT_LT(practice_.FactsInDifficulty(), Schedule::MaxInDifficulty) << "a new fact beside 4 in difficulty";
        for (const Fact& other : range_) {
            const auto* p = practice_.Progress(other);
            // Facts last missed or answered slowly are left out even when due, because they return
            // at a set distance within the game and a new fact may fill the gap. Other due facts
            // have no such wait and must go first.
            const bool due = p->tries > 0 && p->dueDay <= Days(now) && !p->lastWrong && !p->lastSlow;
            EXPECT_FALSE(due) << "a new fact before a due one";
        }
    }
    // Settles the fact being asked first, then looks at the ones still waiting. A miss at problem
    // 5 may return at 7, 8 or 9: at 6 it is too soon, and still waiting at 10 it is too late. A
    // slow fact has only the upper bound of ten. Erasing before the loops keeps a fact from being
    // counted as waiting at the moment it returns.
    void CheckComeBacks(const Fact& f, std::int32_t n, std::map<Fact, std::int32_t>& missedAt,
                        std::map<Fact, std::int32_t>& slowAt) const {
        // With a single fact the spacing cannot be kept, so nothing is checked or erased; each new
        // miss simply overwrites the old index.
        if (range_.size() == 1) return;
        if (const auto m = missedAt.find(f); m != missedAt.end()) {
            EXPECT_GE(n - m->second, 2) << "a miss back too soon";
            missedAt.erase(m);
        }
        if (const auto s = slowAt.find(f); s != slowAt.end()) slowAt.erase(s);
        for (const auto& [fact, at] : missedAt) EXPECT_LE(n - at, 4) << "a miss back too late";
        for (const auto& [fact, at] : slowAt) EXPECT_LE(n - at, 10) << "a slow fact back too late";
    }

    Schedule& practice_;
    std::vector<Fact> range_;
};

Answer AlwaysFluent(const Problem&) {
    return {true, 1500};
}

std::vector<Fact> Facts(const std::vector<Problem>& problems) {
    std::vector<Fact> facts;
    for (const Problem& p : problems) facts.push_back(Of(p));
    return facts;
}

// One fluent try on day 0 makes every fact due on day 1, so the second game must be 100 reviews
// without a repeat. That second fluent day is also what turns 7 x 8 into Known.
TEST(PracticeSchedule, AChildWhoKnowsEverythingMeetsEveryFactInOnePass) {
    Schedule practice(TimesTen, Threshold, {}, Days, 7);
    const auto asked = Facts(Referee(practice, TimesTen).Play(At(0), 100, AlwaysFluent));
    EXPECT_EQ(std::set<Fact>(asked.begin(), asked.end()).size(), 100u);
    EXPECT_EQ(practice.FactsInDifficulty(), 0);
    // ... from easy to hard: the 19 facts of 0 first, then the 17 others of 1.
    for (std::size_t i = 0; i < 19; ++i) EXPECT_TRUE(asked[i].first == 0 || asked[i].second == 0) << i;
    for (std::size_t i = 19; i < 36; ++i) EXPECT_TRUE(asked[i].first == 1 || asked[i].second == 1) << i;
    // ... and meets all of them again the next day before anything else, once each.
    const auto nextDay = Facts(Referee(practice, TimesTen).Play(At(1), 100, AlwaysFluent));
    EXPECT_EQ(std::set<Fact>(nextDay.begin(), nextDay.end()).size(), 100u);
    EXPECT_EQ(practice.Progress(Times(7, 8))->state, FactState::Known);
}

TEST(PracticeSchedule, AMissComesBackUntilRightAndAgainTheNextDayOfPlay) {
    Schedule practice(TimesTen, Threshold, {}, Days, 1);
    std::map<Fact, std::int32_t> shown;
    const Child child = [&](const Problem& p) {
        const std::int32_t n = ++shown[Of(p)];
        // The count includes the current showing, so showings 1 to 3 are misses and the fourth is
        // right.
        if (Of(p) == Times(0, 4)) return n <= 3 ? Answer{false, 4000} : Answer{true, 1500};
        return Answer{true, 1500};
    };
    const auto asked = Facts(Referee(practice, TimesTen).Play(At(0), 40, child));
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i] == Times(0, 4)) at.push_back(i);
    }
    ASSERT_EQ(at.size(), 4u);  // missed three times, then right: it stops coming back
    for (std::size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], 3u);
    // Five days later it is the first problem.
    EXPECT_EQ(Of(practice.Next(At(5))), Times(0, 4));
}

TEST(PracticeSchedule, ASlowFactComesBackWithinTenProblems) {
    Schedule practice(TimesTen, Threshold, {}, Days, 1);
    std::map<Fact, std::int32_t> shown;
    const Child slowOnce = [&](const Problem& p) {
        // The counter is raised before the fact is compared, so it runs for every problem, and
        // only the first showing of 0 x 3 is slow.
        return ++shown[Of(p)] == 1 && Of(p) == Times(0, 3) ? Answer{true, 5000} : Answer{true, 1500};
    };
    const auto asked = Facts(Referee(practice, TimesTen).Play(At(0), 30, slowOnce));
    const auto first = std::find(asked.begin(), asked.end(), Times(0, 3));
    // Searching from the next position needs the first search to succeed. 0 x 3 is among the 19
    // facts of 0 that open the game, well within 30 problems.
    const auto again = std::find(first + 1, asked.end(), Times(0, 3));
    ASSERT_NE(again, asked.end());
    EXPECT_EQ(again - first, 6);
    EXPECT_EQ(std::find(again + 1, asked.end(), Times(0, 3)), asked.end());
}

// A history where every fact of 3 x 0 ... 3 x 9 was acquis on day 0, and `due` days since.
std::vector<game::PastTry> Acquired(std::int32_t count) {
    std::vector<game::PastTry> history;
    for (std::int32_t b = 0; b < count; ++b) {
        history.push_back({Times(3, b), Wrong(-1, b)});
        history.push_back({Times(3, b), Fluent(-1, 60 + b)});
        history.push_back({Times(3, b), Fluent(0, b)});
    }
    return history;
}

// A new schedule is built from the same history for each day, so one case cannot affect the next.
// On day 0 the four facts are not due yet and must not be the first four asked; on days 1 and 3
// they must be, in whatever order.
TEST(PracticeSchedule, AcquisFactsComeBackOnTheirDayBeforeNewFacts) {
    const PracticeRange three = {game::Multiplication, 10, true, 3};
    const auto history = Acquired(4);
    struct Case {
        std::int64_t day;
        bool due;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        Schedule practice(three, Threshold, history, Days, 1);
        std::set<Fact> first;
        for (std::int32_t n = 0; n < 4; ++n) {
            const Problem p = practice.Next(At(c.day, 10 * n));
            practice.Judged(p, true, 1500, At(c.day, 10 * n + 2));
            first.insert(Of(p));
        }
        const bool reviewed = first == std::set<Fact>{Times(3, 0), Times(3, 1), Times(3, 2), Times(3, 3)};
        EXPECT_EQ(reviewed, c.due) << "day " << c.day;
    }
    // Climbing: day 1, then 3 days later (day 4) and not on day 2 or 3.
    auto history2 = Acquired(1);
    // This fluent review falls on the due day and climbs from the 1-day to the 3-day rung: 1 + 3
    // makes day 4.
    history2.push_back({Times(3, 0), Fluent(1)});
    for (std::int64_t day : {2, 3, 4}) {
        Schedule practice(three, Threshold, history2, Days, 1);
        EXPECT_EQ(Of(practice.Next(At(day))) == Times(3, 0), day == 4) << "day " << day;
    }
}

TEST(PracticeSchedule, AMissAtReviewMakesTheFactEnCoursAgain) {
    const PracticeRange three = {game::Multiplication, 10, true, 3};
    Schedule practice(three, Threshold, Acquired(1), Days, 1);
    const Problem p = practice.Next(At(1));
    ASSERT_EQ(Of(p), Times(3, 0));
    practice.Judged(p, false, 4000, At(1, 4));
    EXPECT_EQ(practice.Progress(Times(3, 0))->state, FactState::Learning);
    EXPECT_EQ(practice.FactsInDifficulty(), 1);
}

// A miss returns after 3 problems and a slow fact after 6, so the miss at index 3 and the slow
// answer at index 0 both fall on index 6, where the miss wins and the slow fact takes index 7. The
// first ten problems are thus eight reviews and two come-backs, which is why they hold eight
// distinct facts. Indexes 10 and 11 are left for 3 x 8 and 3 x 9.
TEST(PracticeSchedule, MissesThenSlowFactsThenReviewsThenNewFacts) {
    const PracticeRange three = {game::Multiplication, 10, true, 3};
    Schedule practice(three, Threshold, Acquired(8), Days, 1);
    // Reviews on day 1 (3 x 0 ... 3 x 7, most likely forgotten first): the first slow, the fourth
    // missed: both due back at the 7th problem; the miss comes first, then the slow fact.
    std::vector<Fact> asked;
    for (std::int32_t n = 0; n < 12; ++n) {
        const Problem p = practice.Next(At(1, 10 * n));
        asked.push_back(Of(p));
        const Answer a = n == 0 ? Answer{true, 5000} : (n == 3 ? Answer{false, 4000} : Answer{true, 1500});
        practice.Judged(p, a.right, a.tookMs, At(1, 10 * n + 5));
    }
    EXPECT_EQ(asked[6], asked[3]);
    EXPECT_EQ(asked[7], asked[0]);
    EXPECT_TRUE(std::set<Fact>(asked.begin(), asked.begin() + 10).size() == 8) << "reviews before new facts";
    EXPECT_EQ(practice.Progress(asked[10])->tries, 1) << "then new facts";
}

TEST(PracticeSchedule, MissesOfAnEarlierRecordComeFirst) {
    // Six facts missed yesterday, as in games "au hasard": all six before anything new.
    std::vector<game::PastTry> history;
    for (std::int32_t b = 2; b < 8; ++b) history.push_back({Times(7, b), Wrong(0, b)});
    Schedule practice(TimesTen, Threshold, history, Days, 2);
    // The limit of four restricts the admission of new facts, not what a history may contain. One
    // fluent answer takes a fact out of difficulty, so six right answers bring the count to 0 and
    // new facts may enter.
    EXPECT_EQ(practice.FactsInDifficulty(), 6);
    std::set<Fact> first;
    for (std::int32_t n = 0; n < 6; ++n) {
        const Problem p = practice.Next(At(1, 10 * n));
        first.insert(Of(p));
        practice.Judged(p, true, 1500, At(1, 10 * n + 2));
    }
    EXPECT_EQ(first.size(), 6u);
    for (const Fact& f : first) EXPECT_EQ(f.first, 7);
    EXPECT_EQ(practice.FactsInDifficulty(), 0);
    EXPECT_EQ(practice.Progress(Of(practice.Next(At(1, 100))))->tries, 0) << "then a new fact";
}

TEST(PracticeSchedule, NeverMoreThanFourInDifficulty) {
    Schedule practice(TimesTen, Threshold, {}, Days, 3);
    std::map<Fact, std::int32_t> shown;
    // Every fact missed twice, then slow twice, then fluent.
    const Child child = [&](const Problem& p) {
        const std::int32_t n = ++shown[Of(p)];
        if (p.first <= 1 || p.second <= 1) return Answer{true, 1500};
        return n <= 2 ? Answer{false, 4000} : (n <= 4 ? Answer{true, 6000} : Answer{true, 1500});
    };
    const auto asked = Facts(Referee(practice, TimesTen).Play(At(0), 300, child));
    // The referee checks the limit itself; this checks that the schedule keeps moving under it.
    // Only 36 facts hold a 0 or a 1, so passing 60 takes at least 25 facts that needed repeated
    // work.
    EXPECT_GT(std::set<Fact>(asked.begin(), asked.end()).size(), 60u);
}

TEST(PracticeSchedule, WhenNothingMayComeItGivesExtraPractice) {
    // Two facts only: each miss of one is followed by the other, and no fact comes twice in a row.
    const PracticeRange two = {game::Addition, 2, true, 1};
    Schedule practice(two, Threshold, {}, Days, 5);
    // 1 + 1 is always right but slow at 4000 ms, and 1 + 0 is always missed, so both stay in
    // difficulty and the only legal sequence alternates them.
    const auto asked = Facts(Referee(practice, two).Play(At(0), 12, [](const Problem& p) {
        return Answer{p.second == 1, 4000};
    }));
    for (std::size_t n = 1; n < asked.size(); ++n) EXPECT_NE(asked[n], asked[n - 1]);
    // With every fact seen and none due, the extra problem is the one most likely forgotten.
    const PracticeRange three = {game::Multiplication, 3, true, 3};
    std::vector<game::PastTry> history = {{Times(3, 0), Fluent(0)},
                                          {Times(3, 1), Wrong(0, 10)},
                                          {Times(3, 1), Fluent(0, 20)},
                                          {Times(3, 2), Fluent(0, 30)}};
    Schedule seen(three, Threshold, history, Days, 5);
    // The three facts were last answered fluently on day 0 and are due on day 1, so none is owed
    // here. 3 x 1 is the one with a miss on its record.
    EXPECT_EQ(Of(seen.Next(At(0, 100))), Times(3, 1));
}

// The days since the last practice outrank weakness: 3 x 1 is Known but was left for two days, so
// it precedes 3 x 0 despite that fact's miss today. Once answered it has been practised today as
// well, and weakness decides the next choice.
TEST(PracticeSchedule, ExtraPracticeGoesFirstToFactsNotPractisedForDays) {
    // 3 x 1 is acquis and not due before day 12, last practised on day 5; 3 x 0 and 3 x 2 were
    // practised today, 3 x 0 after a miss. Nothing is due and no fact is new.
    const PracticeRange three = {game::Multiplication, 3, true, 3};
    const std::vector<game::PastTry> history = {
        {Times(3, 1), Fluent(0)}, {Times(3, 1), Fluent(1)},     {Times(3, 1), Fluent(2)},     {Times(3, 1), Fluent(5)},
        {Times(3, 0), Wrong(7)},  {Times(3, 0), Fluent(7, 20)}, {Times(3, 2), Fluent(7, 40)},
    };
    Schedule practice(three, Threshold, history, Days, 5);
    ASSERT_EQ(practice.Progress(Times(3, 1))->dueDay, 12);
    const Problem first = practice.Next(At(7, 100));
    EXPECT_EQ(Of(first), Times(3, 1)) << "left for 2 days";
    practice.Judged(first, true, 1500, At(7, 102));
    EXPECT_EQ(Of(practice.Next(At(7, 110))), Times(3, 0)) << "then the weakest";
}

TEST(PracticeSchedule, ARangeOfOneFactAsksItEveryTime) {
    const PracticeRange none = {Division, 1, false, 0};
    Schedule practice(none, Threshold, {}, Days, 5);
    const auto asked = Facts(Referee(practice, none).Play(At(0), 6, [](const Problem&) {
        return Answer{false, 4000};
    }));
    for (const Fact& f : asked) EXPECT_EQ(f, (Fact{Division, 0, 1}));
}

TEST(PracticeSchedule, TheSameSeedGivesTheSameProblems) {
    // Each call builds its own schedule, so the seed is the only thing that differs between runs.
    // The child mixes misses, fluent and slow answers: a second number of 5 takes exactly 3000 ms
    // and is fluent, 6 takes 3400 ms and is slow.
    auto play = [](std::uint32_t seed) {
        Schedule practice(TimesTen, Threshold, {}, Days, seed);
        return Facts(Referee(practice, TimesTen).Play(At(0), 50, [](const Problem& p) {
            return Answer{(p.first + p.second) % 3 != 0, 1000 + 400 * p.second};
        }));
    };
    EXPECT_EQ(play(11), play(11));
    EXPECT_NE(play(11), play(12));
}

// The assertions are the referee's, above all that each problem belongs to the range. The settings
// include a single-fact range, negative numbers and a very large one, and three days on one
// schedule bring reviews in beside new facts.
TEST(PracticeSchedule, EveryProblemLiesInsideTheSettings) {
    const PracticeRange ranges[] = {
        {game::Subtraction, 10, false, 0}, {game::Subtraction, 20, true, 6},    {Division, 10, false, 0},
        {Division, 10, true, 4},           {game::Addition, 7, true, 12},       {game::Multiplication, 0, false, 0},
        {game::Addition, -5, false, 0},    {game::Subtraction, 1000, true, -3}, {Division, 100000, true, 7}};
    for (const PracticeRange& range : ranges) {
        Schedule practice(range, Threshold, {}, Days, 9);
        for (std::int64_t day = 0; day < 3; ++day) {
            Referee(practice, range).Play(At(day), 60, [](const Problem& p) {
                return Answer{(p.first * 7 + p.second) % 4 != 0, 1000 + 700 * (p.second % 5)};
            });
        }
    }
}

// Two weeks of a child who knows the tables of 0, 1, 2 and 5 and learns every other fact by
// missing it twice, then answering slowly once, then knowing it; 150 problems a day.
TEST(PracticeSchedule, TwoWeeksTeachTheWholeTable) {
    Schedule practice(TimesTen, Threshold, {}, Days, 21);
    std::map<Fact, std::int32_t> shown;
    const Child child = [&](const Problem& p) {
        auto easy = [](std::int32_t n) { return n <= 2 || n == 5; };
        if (easy(p.first) || easy(p.second)) return Answer{true, 1500};
        // Counts only the harder facts, those with both numbers among 3, 4, 6, 7, 8 and 9. That
        // makes 36 facts to learn; the other 64 are fluent from the start.
        const std::int32_t n = ++shown[Of(p)];
        return n <= 2 ? Answer{false, 5000} : (n == 3 ? Answer{true, 7000} : Answer{true, 2000});
    };
    std::int32_t known = 0;
    for (std::int64_t day = 0; day < 14; ++day) {
        // Collected before the day's game, since a judged review moves its due day and would drop
        // out of the set. Day numbers compare directly with due days because the calendar has
        // offset 0.
        std::set<Fact> dueToday;
        for (const Fact& f : game::FactsInRange(TimesTen)) {
            const auto* p = practice.Progress(f);
            if (p->state == FactState::Known && p->dueDay <= day) dueToday.insert(f);
        }
        const auto asked = Facts(Referee(practice, TimesTen).Play(At(day), 150, child));
        for (const Fact& f : dueToday) {
            EXPECT_NE(std::find(asked.begin(), asked.end(), f), asked.end()) << "a review left out on day " << day;
        }
        // Restarted each day, so the value tested at the end is the state after the last game: a
        // fact Known earlier but lost since would not count.
        known = 0;
        for (const Fact& f : game::FactsInRange(TimesTen)) known += practice.Progress(f)->state == FactState::Known;
    }
    EXPECT_EQ(known, 100);
}

}  // namespace
