// How well a "ciblé" practice teaches, against the game's own random draw ("au hasard"), played by
// the same simulated children, and how long the choice of each next problem takes.
//
//   build/bench/practice [CHILDREN [FIRST]]  (100 children a policy, numbered from 1, by default;
//                                             FIRST numbers them on, for other children)
//
// Each child plays multiplication with the largest number 10 (the 100 facts 0 x 0 ... 9 x 9) in
// one 3-minute session a day (one game; the last problem started is finished), starting between
// 16:00 and 18:00 UTC, at its own pace: a problem takes the time the child takes to answer, and in
// "ciblé" a miss adds the 2 s during which the game shows the right result. In "au hasard" the
// game draws each problem as it always has (the generator seeded from the time of day when the
// game starts, two draws a problem) and a miss shows nothing. In "ciblé" the practice is made from
// the child's record at each session's start, as the game makes it at a game's start. The
// threshold is the default, 3 s. Two children of the same number (the same seed) meet the two
// policies: they answer with the same random draws, and differ only by what they were asked.
//
// The child answers a fact it recalls (with the chance its model gives) right, in 1.5 s + 4 s x (1
// - chance); otherwise it finds the answer by counting (chance 0.5 when the product is below 20,
// else 0.2) in 6 to 10 s, or answers wrong in 3 to 8 s. The facts with a 0 or a 1 are known at the
// start. After each session: a fact is known when its model's chance of recall 7 days after the
// session is at least 0.9. Reported, over the children, as median [first quartile, third
// quartile]: the days until every fact is so known (at most 180), and the facts so known after 14
// days.
//
// Child 1: FSRS-4.5 (game/fsrs.h, the formulas written there) with its published default weights.
// A recall is rated Good, an answer found by counting Hard, a wrong answer Again when the result
// is then shown, and leaves no trace when it is not. A fact never learnt is recalled with chance
// 0; a first rating gives the first memory; the known facts start with S = 30 days and D =
// D0(Good), reviewed just before the first session. The elapsed time counts in fractions of days,
// so a repetition within a session (R close to 1) adds almost nothing.
//
// Child 2: ACT-R's declarative memory with the spacing-dependent decay of Pavlik and Anderson
// ("Practice and forgetting effects on vocabulary memory: an activation-based model of the spacing
// effect", Cognitive Science 29, 2005). Each encounter with a fact (a recall, an answer found, a
// result shown) leaves a trace j at time t_j with its own decay d_j. The activation at time t is
// m(t) = ln(sum over j of age_j^-d_j), the age in seconds; the age of a trace from an earlier day
// counts as h = 0.025 of its length (the paper's psychological time, which scales the time between
// sessions: what happens between days interferes less than what happens in a session; a session's
// minutes are left unscaled in such an age, a small difference). A trace's decay is d_j = c
// e^m(t_j) + a, with m(t_j) the activation just before it (a = 0.177, c = 0.217: an encounter
// while the fact is still active fades faster, which is the spacing effect). Recall chance: 1 / (1
// + e^((tau - m) / s)), tau = -0.704, s = 0.255 (the paper's fitted values). The known facts start
// with a trace every day over the 60 days before the first session: recall 0.9 about 30 days on,
// as child 1's S = 30 days. Nothing else of the child differs from child 1.
//
// Then: the time of each next problem's choice (Next and Judged) of a "ciblé" game whose record
// holds 100,000 answers, median and slowest of 20,000 (and the first, which sorts the day's
// reviews), against the goal of 1 ms, for this range and for the largest one a practice keeps
// (10,000 facts). The exit status is 1 when the two children disagree on which policy wins.

#include "game/practice.h"
#include "game/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using game::Fact;
using game::Milliseconds;

constexpr Milliseconds DayMs = 86'400'000;
constexpr Milliseconds SessionMs = 180'000;
constexpr Milliseconds ResultShownMs = 2000;
constexpr Milliseconds Threshold = 3000;
constexpr int MaxDays = 180;
constexpr int Facts = 100;
const game::PracticeRange Range = {game::Multiplication, 10, false, 0};

int IndexOf(const Fact& f) {
    return f.first * 10 + f.second;
}
bool StartsKnown(int fact) {
    return fact / 10 <= 1 || fact % 10 <= 1;
}

enum class Found { Recalled, Counted, Wrong };

// A simulated child's memory of the 100 facts.
class Memory {
public:
    virtual ~Memory() = default;
    virtual double Recall(int fact, Milliseconds now) const = 0;
    // The child met the fact at `now`; `shown`: a wrong answer's result was then shown.
    virtual void Encounter(int fact, Milliseconds now, Found found, bool shown) = 0;
};

class FsrsMemory final : public Memory {
public:
    explicit FsrsMemory(Milliseconds start) {
        for (int f = 0; f < Facts; ++f) {
            if (StartsKnown(f))
                facts_[f] = {true, {30.0, game::fsrs::First(game::fsrs::Rating::Good).difficulty}, start};
        }
    }
    double Recall(int fact, Milliseconds now) const override {
        const State& s = facts_[fact];
        return s.learnt ? game::fsrs::Retrievability(Days(now - s.last), s.memory.stability) : 0.0;
    }
    void Encounter(int fact, Milliseconds now, Found found, bool shown) override {
        using game::fsrs::Rating;
        if (found == Found::Wrong && !shown) return;
        const Rating rating =
            found == Found::Recalled ? Rating::Good : (found == Found::Counted ? Rating::Hard : Rating::Again);
        State& s = facts_[fact];
        s.memory = s.learnt ? game::fsrs::Review(s.memory, Recall(fact, now), rating) : game::fsrs::First(rating);
        s.learnt = true;
        s.last = now;
    }

private:
    static double Days(Milliseconds ms) { return static_cast<double>(ms) / static_cast<double>(DayMs); }
    struct State {
        bool learnt = false;
        game::fsrs::Memory memory;
        Milliseconds last = 0;
    };
    State facts_[Facts];
};

class ActrMemory final : public Memory {
public:
    explicit ActrMemory(Milliseconds start) {
        for (int f = 0; f < Facts; ++f) {
            for (int day = 60; StartsKnown(f) && day > 0; --day) Add(f, start - day * DayMs);
        }
    }
    double Recall(int fact, Milliseconds now) const override {
        const double m = Activation(fact, now);
        return 1.0 / (1.0 + std::exp((Tau - m) / S));
    }
    void Encounter(int fact, Milliseconds now, Found found, bool shown) override {
        if (found != Found::Wrong || shown) Add(fact, now);
    }

private:
    static constexpr double A = 0.177, C = 0.217, Tau = -0.704, S = 0.255, H = 0.025;
    struct Trace {
        Milliseconds at;
        double decay;
    };
    // Seconds of psychological time: within a session's day as they are, across days scaled by h.
    static double Age(Milliseconds from, Milliseconds to) {
        const double seconds = std::max(static_cast<double>(to - from) / 1000.0, 1.0);
        return to / DayMs == from / DayMs ? seconds : std::max(seconds * H, 1.0);
    }
    double Activation(int fact, Milliseconds now) const {
        double sum = 0;
        for (const Trace& t : traces_[fact]) sum += std::pow(Age(t.at, now), -t.decay);
        return sum > 0 ? std::log(sum) : -1e9;
    }
    void Add(int fact, Milliseconds at) {
        const double m = Activation(fact, at);
        traces_[fact].push_back({at, traces_[fact].empty() ? A : C * std::exp(m) + A});
    }
    std::vector<Trace> traces_[Facts];
};

// Where each problem comes from.
class Policy {
public:
    virtual ~Policy() = default;
    virtual void StartSession(Milliseconds start, std::uint32_t seed) = 0;
    virtual Fact Next(Milliseconds now) = 0;
    virtual void Judged(const Fact& fact, bool right, Milliseconds tookMs, Milliseconds at) = 0;
    virtual bool ShowsResult() const = 0;
};

std::uint32_t SessionTimeOfDay = 0;
std::uint32_t FixedTimeOfDay() {
    return SessionTimeOfDay;
}

class AtRandom final : public Policy {
public:
    void StartSession(Milliseconds start, std::uint32_t) override {
        SessionTimeOfDay = static_cast<std::uint32_t>(start % DayMs);
        game::TimeOfDay = &FixedTimeOfDay;
        game::SeedRandom();
    }
    Fact Next(Milliseconds) override {
        const std::int32_t first = game::RandomBelow(Range.maxNumber);
        return {game::Multiplication, first, game::RandomBelow(Range.maxNumber)};
    }
    void Judged(const Fact&, bool, Milliseconds, Milliseconds) override {}
    bool ShowsResult() const override { return false; }
};

// As the game does it: a practice made at each game's start from the player's record.
class Targeted final : public Policy {
public:
    void StartSession(Milliseconds, std::uint32_t seed) override {
        practice_ = std::make_unique<game::Schedule>(Range, Threshold, record_, game::DaysAtOffset(0), seed);
    }
    Fact Next(Milliseconds now) override {
        const game::Problem p = practice_->Next(now);
        return {p.operation, p.first, p.second};
    }
    void Judged(const Fact& fact, bool right, Milliseconds tookMs, Milliseconds at) override {
        practice_->Judged({fact.operation, fact.first, fact.second}, right, tookMs, at);
        record_.push_back({fact, {right, tookMs, at}});
    }
    bool ShowsResult() const override { return true; }

private:
    std::vector<game::PastTry> record_;
    std::unique_ptr<game::Schedule> practice_;
};

struct Outcome {
    int daysToAll = MaxDays;
    int knownAfter14 = 0;
};

struct Child {
    Memory& memory;
    std::mt19937_64 random;
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
};

int KnownAWeekOn(const Memory& memory, Milliseconds sessionEnd) {
    int known = 0;
    for (int f = 0; f < Facts; ++f) known += memory.Recall(f, sessionEnd + 7 * DayMs) >= 0.9 ? 1 : 0;
    return known;
}

// One problem: the child answers, the policy is told, and the time it all took.
Milliseconds PlayProblem(Child& child, Policy& policy, Milliseconds now) {
    const Fact fact = policy.Next(now);
    const int f = IndexOf(fact);
    const double recall = child.memory.Recall(f, now);
    const double recallDraw = child.Uniform(0, 1), countDraw = child.Uniform(0, 1), timeDraw = child.Uniform(0, 1);
    const bool counted = countDraw < (fact.first * fact.second < 20 ? 0.5 : 0.2);
    const Found found = recallDraw < recall ? Found::Recalled : (counted ? Found::Counted : Found::Wrong);
    const double seconds = found == Found::Recalled ? 1.5 + 4 * (1 - recall)
                                                    : (found == Found::Counted ? 6 + 4 * timeDraw : 3 + 5 * timeDraw);
    const auto took = static_cast<Milliseconds>(seconds * 1000);
    const bool right = found != Found::Wrong;
    child.memory.Encounter(f, now + took, found, !right && policy.ShowsResult());
    policy.Judged(fact, right, took, now + took);
    return took + (!right && policy.ShowsResult() ? ResultShownMs : 0);
}

Outcome Teach(Memory& memory, Policy& policy, std::uint64_t seed, Milliseconds firstDay) {
    Child child{memory, std::mt19937_64(seed)};
    Outcome outcome;
    for (int day = 1; day <= MaxDays; ++day) {
        const Milliseconds start = firstDay + (day - 1) * DayMs + 16 * 3'600'000 +
                                   static_cast<Milliseconds>(child.Uniform(0, 2 * 3'600'000.0));
        policy.StartSession(start, static_cast<std::uint32_t>(seed * 1000 + static_cast<std::uint64_t>(day)));
        Milliseconds now = start;
        while (now - start < SessionMs) now += PlayProblem(child, policy, now);
        const int known = KnownAWeekOn(memory, now);
        if (day == 14) outcome.knownAfter14 = known;
        if (known == Facts && outcome.daysToAll == MaxDays) outcome.daysToAll = day;
        if (day >= 14 && outcome.daysToAll < MaxDays) break;
    }
    return outcome;
}

struct Spread {
    double median, first, third;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        const double i = q * static_cast<double>(values.size() - 1);
        const auto low = static_cast<std::size_t>(std::floor(i));
        const auto high = std::min(low + 1, values.size() - 1);
        return values[low] + (values[high] - values[low]) * (i - static_cast<double>(low));
    };
    return {at(0.5), at(0.25), at(0.75)};
}

// The number of the first child (its seed), FIRST on the command line.
std::uint64_t FirstChild = 1;

template <typename M, typename P>
std::pair<Spread, Spread> Run(int learners) {
    constexpr Milliseconds firstDay = 20'820 * DayMs;  // 2027-01-01
    std::vector<double> days, known;
    for (int l = 0; l < learners; ++l) {
        M memory(firstDay + 16 * 3'600'000);
        P policy;
        const Outcome o = Teach(memory, policy, static_cast<std::uint64_t>(l) + FirstChild, firstDay);
        days.push_back(o.daysToAll);
        known.push_back(o.knownAfter14);
    }
    return {SpreadOf(days), SpreadOf(known)};
}

void PrintRow(const char* learner, const char* policy, const std::pair<Spread, Spread>& r) {
    std::printf("%-10s %-10s %6.1f [%5.1f, %5.1f]   %6.1f [%5.1f, %5.1f]\n", learner, policy, r.first.median,
                r.first.first, r.first.third, r.second.median, r.second.first, r.second.third);
}

template <typename M>
bool Compare(const char* name, int learners) {
    const auto targeted = Run<M, Targeted>(learners);
    const auto random = Run<M, AtRandom>(learners);
    PrintRow(name, "cible", targeted);
    PrintRow(name, "au hasard", random);
    const double ratio = targeted.first.median / random.first.median;
    std::printf("%-10s ratio of the median days, cible / au hasard: %.2f (goal: at most 0.50)\n\n", name, ratio);
    return targeted.first.median < random.first.median;
}

// 100,000 answers over 1,000 days, 100 a day, at facts of the range drawn at random.
std::vector<game::PastTry> LongRecord(const std::vector<Fact>& facts) {
    std::vector<game::PastTry> record;
    std::mt19937_64 random(7);
    const Milliseconds firstDay = 19'820 * DayMs;
    for (int i = 0; i < 100'000; ++i) {
        const Fact& fact = facts[random() % facts.size()];
        const bool right = random() % 10 < 8;
        const Milliseconds took = 1000 + static_cast<Milliseconds>(random() % 6000);
        record.push_back({fact, {right, took, firstDay + (i / 100) * DayMs + (i % 100) * 5000}});
    }
    return record;
}

void TimeTheChoice(const game::PracticeRange& range) {
    using Clock = std::chrono::steady_clock;
    const auto facts = game::FactsInRange(range);
    const auto record = LongRecord(facts);
    const auto built = Clock::now();
    game::Schedule practice(range, Threshold, record, game::DaysAtOffset(0), 1);
    const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - built).count();
    std::vector<double> micros;
    std::mt19937_64 random(3);
    Milliseconds now = 20'820 * DayMs + 17 * 3'600'000;
    for (int i = 0; i < 20'000; ++i) {
        const auto before = Clock::now();
        const game::Problem p = practice.Next(now);
        practice.Judged(p, random() % 10 < 8, 1000 + static_cast<Milliseconds>(random() % 6000), now + 2000);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        now += 3000;
    }
    const double firstMicros = micros.front();
    std::sort(micros.begin(), micros.end());
    std::printf(
        "  %5zu facts: median %.2f us, slowest %.2f us, the first %.2f us (goal: under 1000 us);\n"
        "               the practice made from the record in %.1f ms\n",
        facts.size(), micros[micros.size() / 2], micros.back(), firstMicros, buildMs);
}

}  // namespace

int main(int argc, char** argv) {
    const int learners = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    if (argc > 2) FirstChild = static_cast<std::uint64_t>(std::max(1, std::atoi(argv[2])));
    const auto first = static_cast<unsigned long long>(FirstChild);
    std::printf("children %llu to %llu (%d a policy), multiplication up to 9 x 9, 3 minutes a day, threshold 3 s\n",
                first, first + static_cast<unsigned long long>(learners) - 1, learners);
    std::printf("%-10s %-10s %-22s   %s\n", "child", "policy", "days until all known", "known after 14 days");
    std::printf("%-10s %-10s %-22s   %s\n", "", "", "median [Q1, Q3]", "median [Q1, Q3]");
    const bool fsrsSaysTargeted = Compare<FsrsMemory>("FSRS-4.5", learners);
    const bool actrSaysTargeted = Compare<ActrMemory>("ACT-R", learners);
    std::printf("the two children %s on which policy teaches faster\n",
                fsrsSaysTargeted == actrSaysTargeted ? "agree" : "DISAGREE");
    std::printf("choice of the next problem (Next + Judged), record of 100,000 answers, 20,000 problems:\n");
    TimeTheChoice(Range);
    TimeTheChoice({game::Multiplication, 100, false, 0});
    return fsrsSaysTargeted == actrSaysTargeted ? 0 : 1;
}
