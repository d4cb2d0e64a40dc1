#pragma once
// A "ciblé" player's problems: the practice's schedule (game::Schedule) made from the player's
// record and this run's tries, always within the settings in force. The record's tries are read
// on the recorder's thread and the schedule is made from them on a thread of its own, so the
// child never waits on either: until they come (a few milliseconds, a large record on a slow
// disk longer) the schedule knows this run's tries only, and the first problem chosen after
// they come is chosen from everything. A schedule being made when the settings change again is
// let finish and set aside.

#include "game/events.h"
#include "game/practice.h"
#include "game/problems.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace app {

// The local day of a time on this machine's calendar, summer time included.
game::LocalDay MachineLocalDay();

class PlayerPractice final : public game::ProblemSource {
public:
    using Tries = std::shared_future<std::vector<game::PastTry>>;
    // Reads the player's tries at an operation once everything told before is written
    // (record::Recorder::PastTries).
    using ReadTries = std::function<Tries(std::int32_t operation)>;

    // `settings`: those in force at the first game; `first`: the record's tries at their
    // operation, from before this run.
    PlayerPractice(const game::Settings& settings, Tries first, ReadTries read, game::LocalDay localDay,
                   std::uint32_t seed);
    // Waits for a schedule still being made (milliseconds).
    ~PlayerPractice() override;
    PlayerPractice(const PlayerPractice&) = delete;
    PlayerPractice& operator=(const PlayerPractice&) = delete;

    game::Problem Next(game::Milliseconds now) override;
    void Judged(const game::Problem& problem, bool right, game::Milliseconds tookMs, game::Milliseconds at) override;

    // The settings dialog applied `settings`. Another operation, largest number, constant or
    // threshold makes the schedule anew from the record and this run's tries, at once from what
    // is known and again once the record's tries at a new operation are read, so that every
    // next problem lies within them. The practice itself is Espace parents' to change.
    void SettingsApplied(const game::Settings& settings);

    // The record's tries at the operation in force have come and the schedule in force was
    // made from them (for tests, which wait for it rather than for the clock).
    bool UpToDate();

private:
    // This run's tries at the operation in force that the record's tries leave out.
    std::vector<game::PastTry> RunSinceRecord() const;
    void TakeIn();
    void StartMaking();

    game::Settings settings_;
    ReadTries read_;
    game::LocalDay localDay_;
    std::uint32_t seed_;
    std::unique_ptr<game::Schedule> schedule_;
    // This run's tries, every operation, in order.
    std::vector<game::PastTry> run_;
    // The record's tries at the operation in force, once read (shared with the schedules being
    // made, never copied); those of this run from `recordFrom_` on are not in them.
    Tries record_;
    std::size_t recordFrom_ = 0;
    // The record's tries being read, and from which of this run's they leave out.
    Tries reading_;
    std::size_t readingFrom_ = 0;
    // The schedule being made, for which settings, and from which of this run's tries it knows
    // none; whether another is wanted once it is made.
    std::future<std::unique_ptr<game::Schedule>> making_;
    std::uint64_t generation_ = 0;
    std::uint64_t makingGeneration_ = 0;
    std::size_t makingFrom_ = 0;
    bool makeAgain_ = false;
};

}  // namespace app
