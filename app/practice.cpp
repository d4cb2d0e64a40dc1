#include "practice.h"

#include <QDateTime>

#include <chrono>
#include <limits>
#include <utility>

namespace app {

namespace {

game::PracticeRange RangeOf(const game::Settings& s) {
    return {s.operation, s.maxNumber, s.constantOn, s.constantValue};
}

bool SameSchedule(const game::Settings& a, const game::Settings& b) {
    return a.operation == b.operation && a.maxNumber == b.maxNumber && a.constantOn == b.constantOn &&
           a.constantValue == b.constantValue && a.thresholdMs == b.thresholdMs;
}

template <typename T>
bool Ready(const T& future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A schedule from the record's tries, then told this run's since, as they were answered: a
// miss of this run comes back as soon as it would have.
std::unique_ptr<game::Schedule> MakeSchedule(const game::Settings& settings, const std::vector<game::PastTry>& record,
                                             const std::vector<game::PastTry>& run, const game::LocalDay& localDay,
                                             std::uint32_t seed) {
    auto schedule = std::make_unique<game::Schedule>(RangeOf(settings), settings.thresholdMs, record, localDay, seed);
    for (const game::PastTry& t : run)
        schedule->Judged({t.fact.operation, t.fact.first, t.fact.second}, t.attempt.right, t.attempt.tookMs,
                         t.attempt.at);
    return schedule;
}

const std::vector<game::PastTry>& NoTries() {
    static const std::vector<game::PastTry> none;
    return none;
}

// The tries read; none when the recorder ended before reading them.
PlayerPractice::Tries Read(const PlayerPractice::Tries& reading) {
    try {
        reading.get();
        return reading;
    } catch (const std::future_error&) {
        std::promise<std::vector<game::PastTry>> none;
        none.set_value({});
        return none.get_future().share();
    }
}

}  // namespace

game::LocalDay MachineLocalDay() {
    // A calendar's offset from UTC changes only at a whole quarter of an hour: asked once a
    // quarter, it serves a record's tries, read in order, at a few nanoseconds each.
    constexpr game::Milliseconds Quarter = 15 * 60 * 1000;
    constexpr game::Milliseconds Day = 24 * 60 * 60 * 1000;
    return [quarter = std::numeric_limits<std::int64_t>::min(),
            offset = game::Milliseconds(0)](game::Milliseconds at) mutable {
        const std::int64_t q = at / Quarter - (at % Quarter < 0 ? 1 : 0);
        if (q != quarter) {
            quarter = q;
            offset = game::Milliseconds(QDateTime::fromMSecsSinceEpoch(at).offsetFromUtc()) * 1000;
        }
        const game::Milliseconds local = at + offset;
        return local / Day - (local % Day < 0 ? 1 : 0);
    };
}

PlayerPractice::PlayerPractice(const game::Settings& settings, Tries first, ReadTries read, game::LocalDay localDay,
                               std::uint32_t seed)
    : settings_(settings),
      read_(std::move(read)),
      localDay_(std::move(localDay)),
      seed_(seed),
      reading_(std::move(first)) {
    schedule_ = MakeSchedule(settings_, NoTries(), {}, localDay_, seed_);
    TakeIn();
}

PlayerPractice::~PlayerPractice() = default;

game::Problem PlayerPractice::Next(game::Milliseconds now) {
    TakeIn();
    return schedule_->Next(now);
}

void PlayerPractice::Judged(const game::Problem& problem, bool right, game::Milliseconds tookMs,
                            game::Milliseconds at) {
    run_.push_back({{problem.operation, problem.first, problem.second}, {right, tookMs, at}});
    schedule_->Judged(problem, right, tookMs, at);
}

void PlayerPractice::SettingsApplied(const game::Settings& settings) {
    const game::Settings before = std::exchange(settings_, settings);
    if (settings.practice != game::Practice::Targeted || SameSchedule(before, settings)) return;
    ++generation_;
    if (settings.operation != before.operation) {
        // This run's tries at it so far are written before these are read.
        record_ = {};
        recordFrom_ = 0;
        reading_ = read_(settings.operation);
        readingFrom_ = run_.size();
    }
    // Made here, from what is known: the next problem, chosen at once, keeps to the new range.
    schedule_ =
        MakeSchedule(settings_, record_.valid() ? record_.get() : NoTries(), RunSinceRecord(), localDay_, seed_);
}

bool PlayerPractice::UpToDate() {
    TakeIn();
    return record_.valid() && !reading_.valid() && !making_.valid();
}

std::vector<game::PastTry> PlayerPractice::RunSinceRecord() const {
    std::vector<game::PastTry> run;
    for (std::size_t i = recordFrom_; i < run_.size(); ++i)
        if (run_[i].fact.operation == settings_.operation) run.push_back(run_[i]);
    return run;
}

void PlayerPractice::TakeIn() {
    if (Ready(reading_)) {
        record_ = Read(reading_);
        reading_ = {};
        recordFrom_ = readingFrom_;
        StartMaking();
    }
    if (!Ready(making_)) return;
    std::unique_ptr<game::Schedule> made = making_.get();
    if (makingGeneration_ == generation_) {
        // What was answered while it was being made.
        for (std::size_t i = makingFrom_; i < run_.size(); ++i) {
            const game::PastTry& t = run_[i];
            made->Judged({t.fact.operation, t.fact.first, t.fact.second}, t.attempt.right, t.attempt.tookMs,
                         t.attempt.at);
        }
        schedule_ = std::move(made);
    }
    if (std::exchange(makeAgain_, false)) StartMaking();
}

void PlayerPractice::StartMaking() {
    if (making_.valid()) {
        makeAgain_ = true;
        return;
    }
    makingFrom_ = run_.size();
    makingGeneration_ = generation_;
    making_ = std::async(std::launch::async,
                         [settings = settings_, record = record_, run = RunSinceRecord(), localDay = localDay_,
                          seed = seed_] { return MakeSchedule(settings, record.get(), run, localDay, seed); });
}

}  // namespace app
