#include "practice.h"

#include "game/state.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

constexpr Milliseconds DayMs = 86'400'000;

// The practice keeps to operands below this (10,000 facts at most).
constexpr std::int32_t OperandLimit = 100;
// Where a fact comes back, in problems after the one it was missed or slow at.
constexpr std::int64_t MissEarliest = 2, MissTarget = 3, MissDeadline = 4;
constexpr std::int64_t SlowEarliest = 2, SlowTarget = 6, SlowDeadline = 10;
// Extra practice looks at the chance of recall this long from now, and keeps every fact seen
// practised at least once in this many days.
constexpr Milliseconds ExtraHorizon = 7 * DayMs;
constexpr std::int64_t ExtraEveryDays = 2;
constexpr std::int64_t NoDay = std::numeric_limits<std::int64_t>::min();

// The operands that RandomBelow(n) can give and that the practice keeps to: 0 ... n - 1, only
// 0 for n of 0 or 1, and for a negative n (read as a huge bound) the practice's limit.
std::int32_t Bound(std::int32_t n) {
    if (n >= 1) return std::min(n, OperandLimit);
    return n == 0 ? 1 : OperandLimit;
}

std::vector<std::int32_t> Firsts(const PracticeRange& range) {
    if (range.constantOn) return {range.constantValue};
    std::vector<std::int32_t> firsts;
    for (std::int32_t a = 0; a < Bound(range.maxNumber); ++a) firsts.push_back(a);
    return firsts;
}

std::vector<Fact> Divisions(const PracticeRange& range) {
    std::vector<std::int32_t> divisors;
    if (range.constantOn && range.constantValue >= 1) divisors.push_back(range.constantValue);
    for (std::int32_t d = 1; !range.constantOn && d < Bound(range.maxNumber); ++d) divisors.push_back(d);
    if (divisors.empty()) return {{Division, 0, 1}};
    std::vector<Fact> facts;
    for (std::int32_t d : divisors) {
        for (std::int32_t q = 0; q < Bound(range.maxNumber); ++q) facts.push_back({Division, WrapMul(q, d), d});
    }
    return facts;
}

std::vector<Fact> Enumerate(const PracticeRange& range) {
    if (range.operation == Division) return Divisions(range);
    std::vector<Fact> facts;
    for (std::int32_t a : Firsts(range)) {
        const std::int32_t seconds = Bound(range.operation == Subtraction ? a : range.maxNumber);
        for (std::int32_t b = 0; b < seconds; ++b) facts.push_back({range.operation, a, b});
    }
    return facts;
}

// How easy a number is in the tables: 0, 1, 2, 5 and 10 first, then the others upwards.
std::int64_t TableRank(std::int64_t n) {
    constexpr std::array<std::int64_t, 5> first = {0, 1, 2, 5, 10};
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (n == first[i]) return static_cast<std::int64_t>(i);
    }
    return n >= 0 ? 5 + n : 1000 - n;
}

// The level of a fact (its group of equally easy facts) and, within it, what comes first.
std::pair<std::int64_t, std::int64_t> Ease(const Fact& f) {
    std::int64_t x = f.first, y = f.second;
    if (f.operation == Division) x = f.second == 0 ? 0 : f.first / f.second;
    if (f.operation == Multiplication || f.operation == Division) {
        const std::int64_t rx = TableRank(x), ry = TableRank(y);
        return {std::min(rx, ry), std::max(rx, ry)};
    }
    if (f.operation == Subtraction) x = x - y;  // the two parts of the first number
    x = std::abs(x);
    y = std::abs(y);
    return {std::max(x, y), std::min(x, y)};
}

std::vector<std::pair<std::int64_t, Fact>> Ordered(const PracticeRange& range) {
    std::vector<std::pair<std::int64_t, Fact>> order;
    for (const Fact& f : Enumerate(range)) order.emplace_back(Ease(f).first, f);
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) {
        return std::tuple(l.first, Ease(l.second).second) < std::tuple(r.first, Ease(r.second).second);
    });
    return order;
}

// Two of the last three tries fluent, and fluent on two local days since the last miss.
bool KnownNow(const FactProgress& p) {
    std::int32_t fluent = 0;
    for (std::size_t i = 3 - static_cast<std::size_t>(std::min(p.tries, 3)); i < 3; ++i) fluent += p.recent[i] ? 1 : 0;
    return !p.lastWrong && fluent >= 2 && p.fluentOnTwoDays;
}

void CountFluentDays(FactProgress& p, bool fluent, std::int64_t day) {
    if (p.lastWrong) {
        p.firstFluentDay = NoDay;
        p.fluentOnTwoDays = false;
    } else if (fluent && p.firstFluentDay == NoDay) {
        p.firstFluentDay = day;
    } else if (fluent && day != p.firstFluentDay) {
        p.fluentOnTwoDays = true;
    }
}

fsrs::Rating RatingOf(const FactProgress& p, const Try& attempt, Milliseconds threshold) {
    if (!attempt.right) return fsrs::Rating::Again;
    if (!Fluent(attempt, threshold)) return fsrs::Rating::Hard;
    return p.tries == 0 ? fsrs::Rating::Easy : fsrs::Rating::Good;
}

void Remember(FactProgress& p, const Try& attempt, Milliseconds threshold) {
    const fsrs::Rating rating = RatingOf(p, attempt, threshold);
    if (p.tries == 0) {
        p.memory = fsrs::First(rating);
    } else {
        p.memory = fsrs::Review(p.memory, Recall(p, attempt.at), rating);
    }
    p.lastAt = attempt.at;
}

// The review ladder: a fact becoming acquis starts it, a success on or after its due day climbs.
void Climb(FactProgress& p, FactState before, bool fluent, std::int64_t day) {
    if (p.state != FactState::Known) return;
    if (before != FactState::Known) {
        p.rung = 0;
        p.lastSuccessDay = day;
        return;
    }
    if (!fluent || day <= p.lastSuccessDay) return;
    if (day >= p.dueDay) p.rung = std::min<std::int32_t>(p.rung + 1, ReviewIntervals.size() - 1);
    p.lastSuccessDay = day;
}

}  // namespace

LocalDay DaysAtOffset(Milliseconds offset) {
    return [offset](Milliseconds at) {
        const Milliseconds local = at + offset;
        return local / DayMs - (local % DayMs < 0 ? 1 : 0);
    };
}

bool Fluent(const Try& attempt, Milliseconds threshold) {
    return attempt.right && (threshold == NoThreshold || attempt.tookMs <= threshold);
}

bool InDifficulty(const FactProgress& progress) {
    return progress.state != FactState::Known && (progress.lastWrong || progress.lastSlow);
}

void Record(FactProgress& p, const Try& attempt, Milliseconds threshold, const LocalDay& localDay) {
    const std::int64_t day = localDay(attempt.at);
    const bool fluent = Fluent(attempt, threshold);
    const FactState before = p.state;
    Remember(p, attempt, threshold);
    if (p.tries == 0) p.firstSeen = attempt.at;
    p.recent = {p.recent[1], p.recent[2], fluent};
    ++p.tries;
    p.lastWrong = !attempt.right;
    p.lastSlow = attempt.right && !fluent;
    CountFluentDays(p, fluent, day);
    p.lastDay = day;
    const bool known = KnownNow(p);
    p.state = known ? FactState::Known : FactState::Learning;
    if (known && p.firstKnown < 0) p.firstKnown = attempt.at;
    Climb(p, before, fluent, day);
    p.dueDay = known ? p.lastSuccessDay + ReviewIntervals[static_cast<std::size_t>(p.rung)] : day + 1;
}

FactProgress ProgressOf(std::span<const Try> tries, Milliseconds threshold, const LocalDay& localDay) {
    FactProgress progress;
    for (const Try& attempt : tries) Record(progress, attempt, threshold, localDay);
    return progress;
}

double Recall(const FactProgress& progress, Milliseconds now) {
    if (progress.tries == 0) return 0;
    const double days = static_cast<double>(now - progress.lastAt) / static_cast<double>(DayMs);
    return fsrs::Retrievability(days, progress.memory.stability);
}

std::vector<Fact> FactsInRange(const PracticeRange& range) {
    std::vector<Fact> facts;
    for (const auto& [level, fact] : Ordered(range)) facts.push_back(fact);
    return facts;
}

Schedule::Schedule(const PracticeRange& range, Milliseconds threshold, std::span<const PastTry> history,
                   LocalDay localDay, std::uint32_t seed)
    : threshold_(threshold), localDay_(std::move(localDay)), random_(seed), today_(NoDay) {
    for (const auto& [level, fact] : Ordered(range)) {
        index_.emplace(fact, static_cast<std::int32_t>(facts_.size()));
        facts_.push_back(fact);
        level_.push_back(level);
    }
    progress_.resize(facts_.size());
    where_.assign(facts_.size(), Where::Nowhere);
    dueKey_.resize(facts_.size());
    urgencyKey_.resize(facts_.size());
    for (const PastTry& past : history) {
        const auto found = index_.find(past.fact);
        if (found != index_.end()) Record(progress_[found->second], past.attempt, threshold_, localDay_);
    }
    for (std::int32_t f = 0; f < static_cast<std::int32_t>(facts_.size()); ++f) {
        inDifficulty_ += InDifficulty(progress_[f]) ? 1 : 0;
        Place(f);
    }
}

const FactProgress* Schedule::Progress(const Fact& fact) const {
    const auto found = index_.find(fact);
    return found == index_.end() ? nullptr : &progress_[found->second];
}

Problem Schedule::Next(Milliseconds now) {
    const std::int64_t day = localDay_(now);
    if (day != today_) StartDay(day);
    now_ = now;
    ++asked_;
    last_ = Choose();
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
    recent_.back() = last_;
    const Fact& f = facts_[last_];
    return {f.operation, f.first, f.second};
}

void Schedule::Judged(const Problem& problem, bool right, Milliseconds tookMs, Milliseconds at) {
    const auto found = index_.find({problem.operation, problem.first, problem.second});
    if (found != index_.end()) Learn(found->second, {right, tookMs, at});
}

void Schedule::Learn(std::int32_t fact, const Try& attempt) {
    Unplace(fact);
    FactProgress& p = progress_[fact];
    const bool wasInDifficulty = InDifficulty(p);
    Record(p, attempt, threshold_, localDay_);
    inDifficulty_ += (InDifficulty(p) ? 1 : 0) - (wasInDifficulty ? 1 : 0);
    std::erase_if(comingBack_, [fact](const ComeBack& c) { return c.fact == fact; });
    if (p.lastWrong)
        comingBack_.push_back({fact, true, asked_ + MissEarliest, asked_ + MissTarget, asked_ + MissDeadline});
    if (p.lastSlow)
        comingBack_.push_back({fact, false, asked_ + SlowEarliest, asked_ + SlowTarget, asked_ + SlowDeadline});
    Place(fact);
}

// A seen fact is kept in the order of its urgency, and either among today's reviews (due, or in
// difficulty with no come-back set: a miss left over from an earlier game) or among later ones.
void Schedule::Place(std::int32_t fact) {
    const FactProgress& p = progress_[fact];
    if (p.tries == 0) return;
    urgencyKey_[fact] = Urgency(fact);
    if (InDifficulty(p) || p.dueDay <= today_) {
        dueKey_[fact] = KeyOf(fact);
        due_.insert(dueKey_[fact]);
        where_[fact] = Where::Due;
    } else {
        later_.emplace(p.dueDay, fact);
        where_[fact] = Where::Later;
    }
}

void Schedule::Unplace(std::int32_t fact) {
    if (where_[fact] == Where::Nowhere) return;
    if (where_[fact] == Where::Due) due_.erase(dueKey_[fact]);
    if (where_[fact] == Where::Later) later_.erase({progress_[fact].dueDay, fact});
    where_[fact] = Where::Nowhere;
}

// The reviews due by `day` join today's, in their order (gathered first, so that they go in
// one sorted pass).
void Schedule::StartDay(std::int64_t day) {
    today_ = day;
    std::vector<DueKey> joining;
    while (!later_.empty() && later_.begin()->first <= day) {
        const std::int32_t fact = later_.begin()->second;
        later_.erase(later_.begin());
        dueKey_[fact] = KeyOf(fact);
        where_[fact] = Where::Due;
        joining.push_back(dueKey_[fact]);
    }
    std::sort(joining.begin(), joining.end());
    due_.insert(joining.begin(), joining.end());
}

Schedule::DueKey Schedule::KeyOf(std::int32_t fact) const {
    const FactProgress& p = progress_[fact];
    return {p.lastWrong ? 0 : (p.lastSlow ? 1 : 2), urgencyKey_[fact], fact};
}

// When FSRS expects the fact's recall to fall to 90%: the earlier, the more likely forgotten.
double Schedule::Urgency(std::int32_t fact) const {
    const FactProgress& p = progress_[fact];
    return static_cast<double>(p.lastAt) + p.memory.stability * static_cast<double>(DayMs);
}

std::int32_t Schedule::Choose() {
    std::int32_t chosen = ComingBack();
    if (chosen < 0) chosen = Review();
    if (chosen < 0) chosen = NewFact();
    if (chosen < 0) chosen = Extra();
    if (chosen < 0) chosen = last_ >= 0 ? last_ : 0;
    return chosen;
}

bool Schedule::Usable(std::int32_t fact) const {
    return fact != last_;
}

// Not a miss of this game that may not come back yet.
bool Schedule::MayBeAsked(std::int32_t fact) const {
    return std::none_of(comingBack_.begin(), comingBack_.end(),
                        [&](const ComeBack& c) { return c.fact == fact && c.earliest > asked_; });
}

// The come-back whose time has come: the one at its deadline first, then misses before slow
// facts, each the one due soonest.
std::int32_t Schedule::ComingBack() const {
    const ComeBack* best = nullptr;
    auto key = [this](const ComeBack& c) { return std::tuple(c.deadline > asked_, !c.missed, c.deadline); };
    for (const ComeBack& c : comingBack_) {
        if (c.target > asked_ || !Usable(c.fact)) continue;
        if (best == nullptr || key(c) < key(*best)) best = &c;
    }
    return best == nullptr ? -1 : best->fact;
}

std::int32_t Schedule::Review() const {
    for (const auto& [group, urgency, fact] : due_) {
        if (group == 2 && inDifficulty_ >= MaxInDifficulty) break;
        const bool comesBack =
            std::any_of(comingBack_.begin(), comingBack_.end(), [fact](const ComeBack& c) { return c.fact == fact; });
        if (Usable(fact) && !comesBack) return fact;
    }
    return -1;
}

// One of the easiest facts never seen, drawn by the seed.
std::int32_t Schedule::NewFact() {
    if (inDifficulty_ >= MaxInDifficulty) return -1;
    const auto size = facts_.size();
    while (firstUnseen_ < size && progress_[firstUnseen_].tries > 0) ++firstUnseen_;
    std::vector<std::int32_t> easiest;
    for (std::size_t f = firstUnseen_; f < size && level_[f] == level_[firstUnseen_]; ++f) {
        const auto fact = static_cast<std::int32_t>(f);
        if (progress_[f].tries == 0 && Usable(fact)) easiest.push_back(fact);
    }
    if (easiest.empty()) return -1;
    return easiest[Draw(static_cast<std::uint32_t>(easiest.size()))];
}

// Nothing is due and no new fact may come: a fact in difficulty that may come back already, or
// else, while there is room for one more in difficulty, the seen fact that needs it most.
std::int32_t Schedule::Extra() const {
    const ComeBack* soonest = nullptr;
    for (const ComeBack& c : comingBack_) {
        if (c.earliest > asked_ || !Usable(c.fact)) continue;
        if (soonest == nullptr || c.deadline < soonest->deadline) soonest = &c;
    }
    if (soonest != nullptr) return soonest->fact;
    const bool room = inDifficulty_ < MaxInDifficulty;
    std::int32_t best = -1;
    ExtraKey bestKey;
    for (std::int32_t fact = 0; fact < static_cast<std::int32_t>(progress_.size()); ++fact) {
        const FactProgress& p = progress_[fact];
        if (p.tries == 0 || !Usable(fact) || !MayBeAsked(fact) || !(room || InDifficulty(p))) continue;
        const ExtraKey key = ExtraKeyOf(fact);
        if (best < 0 || bestKey < key) std::tie(best, bestKey) = std::pair(fact, key);
    }
    return best;
}

// The larger, the more a fact needs extra practice. First the facts not practised today that
// FSRS expects below 90% a week from now, or left for 2 days: one spaced try a day is what
// makes memories last; then a fact not among the last 3 problems, so that practice goes round;
// then the fact FSRS expects most forgotten a week from now (its age then for its stability,
// above 1 when the chance of recall is below 90%).
Schedule::ExtraKey Schedule::ExtraKeyOf(std::int32_t fact) const {
    const FactProgress& p = progress_[fact];
    const double weekOn =
        static_cast<double>(now_ + ExtraHorizon - p.lastAt) / (p.memory.stability * static_cast<double>(DayMs));
    const bool needsToday = p.lastDay != today_ && (weekOn > 1 || today_ - p.lastDay >= ExtraEveryDays);
    const bool notJustAsked = std::find(recent_.begin(), recent_.end(), fact) == recent_.end();
    return {needsToday, notJustAsked, weekOn};
}

std::uint32_t Schedule::Draw(std::uint32_t below) {
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(random_) * below) >> 32);
}

}  // namespace game
