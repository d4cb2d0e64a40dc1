#pragma once
// A player's practice when it is "ciblé": what the record says of each fact, and the choice of
// each next problem from it.
//
// Facts and their state
// - A fact is an operation with its two operands as shown: 3 + 4 and 4 + 3 are two facts; a
//   division is its dividend and its divisor (12 ÷ 3), the dividend being quotient x divisor.
// - A try is one showing of a fact, judged at its first answer that is a number: right or not,
//   how long it took, when. An answer that is not a number is no try.
// - A try is "fluent" when it is right within the threshold (2, 3, 6 or 12 s); with no threshold,
//   every right try is fluent.
// - A fact is "nouveau" (New) until its first try. It is "acquis" (Known) when 2 of its last 3
//   tries are fluent and it was fluent on at least 2 different local days since its last miss
//   (so one session alone never makes a fact acquis, and more fluent tries on one day never
//   undo it); a miss makes an acquis fact "en cours" (Learning) again. Any other fact is
//   "en cours".
// - A fact is "in difficulty" (being learnt) while it is not acquis and its last try was wrong
//   or slow (right after the threshold): from a miss until it is answered right within the
//   threshold again.
// - The next review of a fact (its due day): for a fact acquis, 1 day after the success that
//   made it acquis, then 3, 7 and 14 days, then every 30 days, each after its last success (a
//   success before its due day moves the next review on by the same step; a success on or after
//   it climbs a step); for a fact en cours, the next day it is played after its last try.
//
// The schedule of a "ciblé" game: each next problem is the first of these that exists.
//  1. A fact missed in this game comes back after 2 other problems (never fewer than 1 nor more
//     than 3), again and again until it is answered right; en cours, it comes back the next day
//     the child plays.
//  2. A fact answered right but slowly comes back after 5 other problems (at most 10).
//  3. A fact due for review today (or overdue): first the facts whose last try was a miss, then
//     those whose last try was slow (a miss a game ended on comes so first in the next game),
//     then the others, each group the one most likely forgotten first. A fact not in
//     difficulty is reviewed only while fewer than 4 are in difficulty.
//  4. A new fact, only while fewer than 4 facts are in difficulty: from easy to hard, chosen by
//     the seed among the easiest left. For x and ÷ the tables of 0, 1, 2, 5 and 10 come first,
//     then the others from the smallest (a fact belongs to the easier of its two numbers, and
//     for ÷ the numbers are the quotient and the divisor); for + the facts of the smallest
//     larger number first (0 + 0, then 0 + 1 and 1 + 0 and 1 + 1, ...); for - the same with
//     the two parts of the first number (7 - 2 goes with 5 + 2).
//  5. Otherwise, extra practice while the child plays on: a fact in difficulty that may come
//     back already (after at least 1 other problem); or else, while fewer than 4 are in
//     difficulty, a fact seen: first the facts not practised today that are likely forgotten
//     within a week or were last practised 2 days ago or more, then the others; among them one
//     not asked in the last 3 problems, the one most likely forgotten a week from now.
//  A record from games played "au hasard" may hold more than 4 facts in difficulty: they come
//  first, and no new fact comes until fewer than 4 remain.
//  Never the same fact twice in a row while another can be asked. A fact answered right
//  within the threshold at its very first try is probably known: it is reviewed the next day
//  and is never in difficulty, so a child who knows a table meets all of it in one pass.
//  How likely a fact is forgotten is FSRS-4.5's estimate from its tries alone (fsrs.h):
//  a miss reads as "Again", a slow right answer as "Hard", a fluent one as "Good", and a fluent
//  very first try as "Easy".
//  Every problem lies within the settings: operands below the largest number (a largest
//  number of 0 or 1 gives only 0), the constant as first operand when set; for - the second
//  below the first (0 - 0 for a first of 0); for ÷ quotient below the largest number and
//  divisor from 1 to the largest number - 1, or the constant when set; with no divisor
//  possible the only problem is 0 ÷ 1. The practice keeps to operands below 100: a larger
//  largest number (or a negative one, which the game reads as a very large one) asks only
//  those. A range of one fact asks it every time.

#include "game/events.h"
#include "game/fsrs.h"
#include "game/problems.h"
#include "game/state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <tuple>
#include <vector>

namespace game {

struct Fact {
    std::int32_t operation = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;

    auto operator<=>(const Fact&) const = default;
};

struct Try {
    bool right = false;
    Milliseconds tookMs = 0;
    Milliseconds at = 0;
};

// One try at one fact, as the record keeps it.
struct PastTry {
    Fact fact;
    Try attempt;
};

// The local day (days since 1970-01-01 on the player's calendar) of a time.
using LocalDay = std::function<std::int64_t(Milliseconds)>;
// The local day of a calendar `offset` ms ahead of UTC (+3,600,000 for Paris in winter).
LocalDay DaysAtOffset(Milliseconds offset);

enum class FactState { New, Learning, Known };

// The days from a success to the next review of a fact acquis, one rung after another.
inline constexpr std::array<std::int64_t, 5> ReviewIntervals = {1, 3, 7, 14, 30};

// What a fact's tries say, as Espace parents shows it and the schedule uses it.
struct FactProgress {
    FactState state = FactState::New;
    std::int32_t tries = 0;
    Milliseconds firstSeen = -1;   // the first try, or -1
    Milliseconds firstKnown = -1;  // when it first became acquis, or -1: time to fluency
    std::int64_t dueDay = 0;       // the local day of its next review (New: none, 0)
    bool lastWrong = false;
    bool lastSlow = false;
    // The internals of the schedule.
    std::array<bool, 3> recent{};  // whether each of the last 3 tries was fluent, the latest last
    std::int64_t firstFluentDay = std::numeric_limits<std::int64_t>::min();  // since the last miss, or none
    bool fluentOnTwoDays = false;                                            // since the last miss
    std::int32_t rung = 0;
    std::int64_t lastSuccessDay = 0;
    fsrs::Memory memory;
    Milliseconds lastAt = 0;
    std::int64_t lastDay = 0;
};

bool Fluent(const Try& attempt, Milliseconds threshold);
bool InDifficulty(const FactProgress& progress);
// `progress` after one more try.
void Record(FactProgress& progress, const Try& attempt, Milliseconds threshold, const LocalDay& localDay);
// A fact's progress from all its tries, oldest first.
FactProgress ProgressOf(std::span<const Try> tries, Milliseconds threshold, const LocalDay& localDay);
// FSRS-4.5's estimate of the chance that the fact is recalled at `now` (0 for a new fact).
double Recall(const FactProgress& progress, Milliseconds now);

// The settings that bound a practice.
struct PracticeRange {
    std::int32_t operation = Addition;
    std::int32_t maxNumber = 5;
    bool constantOn = false;
    std::int32_t constantValue = 0;
};

// Every fact of the range, from easy to hard (ties in the order of the operands).
std::vector<Fact> FactsInRange(const PracticeRange& range);

class Schedule final : public ProblemSource {
public:
    // `history`: every try of the player at this operation, oldest first (tries at facts outside
    // the range are left aside). `seed` decides the ties; the same seed and the same answers
    // give the same problems.
    Schedule(const PracticeRange& range, Milliseconds threshold, std::span<const PastTry> history, LocalDay localDay,
             std::uint32_t seed);

    Problem Next(Milliseconds now) override;
    void Judged(const Problem& problem, bool right, Milliseconds tookMs, Milliseconds at) override;

    // The progress of a fact of the range, or null.
    const FactProgress* Progress(const Fact& fact) const;
    std::int32_t FactsInDifficulty() const { return inDifficulty_; }

    // Facts in difficulty at once, at most, before a new fact or a review may come.
    static constexpr std::int32_t MaxInDifficulty = 4;

private:
    enum class Where { Nowhere, Due, Later };
    struct ComeBack {
        std::int32_t fact;
        bool missed;
        std::int64_t earliest, target, deadline;  // problem numbers
    };
    using DueKey = std::tuple<int, double, std::int32_t>;
    using ExtraKey = std::tuple<bool, bool, double>;

    void Learn(std::int32_t fact, const Try& attempt);
    void Place(std::int32_t fact);
    void Unplace(std::int32_t fact);
    void StartDay(std::int64_t day);
    DueKey KeyOf(std::int32_t fact) const;
    double Urgency(std::int32_t fact) const;
    std::int32_t Choose();
    std::int32_t ComingBack() const;
    std::int32_t Review() const;
    std::int32_t NewFact();
    std::int32_t Extra() const;
    ExtraKey ExtraKeyOf(std::int32_t fact) const;
    bool Usable(std::int32_t fact) const;
    bool MayBeAsked(std::int32_t fact) const;
    std::uint32_t Draw(std::uint32_t below);

    Milliseconds threshold_;
    LocalDay localDay_;
    std::uint32_t random_;
    std::vector<Fact> facts_;
    std::vector<std::int64_t> level_;
    std::map<Fact, std::int32_t> index_;
    std::vector<FactProgress> progress_;
    std::vector<Where> where_;
    std::vector<DueKey> dueKey_;
    std::vector<double> urgencyKey_;
    std::set<DueKey> due_;
    std::set<std::pair<std::int64_t, std::int32_t>> later_;
    std::vector<ComeBack> comingBack_;
    std::size_t firstUnseen_ = 0;
    std::int32_t inDifficulty_ = 0;
    std::int64_t today_ = 0;
    std::int64_t asked_ = 0;
    Milliseconds now_ = 0;
    std::int32_t last_ = -1;
    std::array<std::int32_t, 3> recent_ = {-1, -1, -1};  // the last problems, the latest last
};

}  // namespace game
