#pragma once
// The record of one player's games: listens to what the rules tell and writes it to the
// record's file on a thread of its own, so the game never waits on the disk. Each event is
// queued in a few microseconds and written, in order, by the writer; an answer is committed as
// soon as the writer reaches it (in practice milliseconds after it was judged).
//
// A record that cannot be opened or written (damaged, locked, read-only, full) never reaches
// the game: the failure is logged under "vostrel.record", and the writer goes on trying with
// the next event. A damaged file is set aside under a name that says so and a new one started;
// answers that could not be written leave a note of how many and since when, written into the
// record as soon as it can be written again: in this game, or (the count kept beside the
// record meanwhile) at the next opening of the record by any program. A file-size limit is a
// write that fails like any other, never the end of the game.
//
// A player removed by Espace parents while playing ends the game's record there: nothing more
// is written, and nothing counted as lost. A record erased meanwhile keeps the game's next
// answers, in a game of their own that starts with the first of them.
//
// On a class machine (a school's server named in vostrel.conf) the machine's file is written
// just the same, and everything is also queued there for the server, to which a sender of its
// own sends it: the game never waits on the network, and a server that is away only delays
// the sending. The player's settings are read from the machine's file, as at home.

#include "game/events.h"
#include "game/practice.h"
#include "record/config.h"

#include <QString>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace record {

class Writer;

class Recorder : public game::GameEvents {
public:
    // Starts the writer for the player `name` (made with the defaults when unknown) in the
    // record file `file`. Returns at once; the writer opens the file.
    Recorder(const QString& file, const QString& name, const std::optional<ServerAddress>& server = std::nullopt);
    // Writes what is still queued, then closes the file; sends it to the server if the server
    // answers within two seconds.
    ~Recorder() override;

    // The player's settings, as soon as the writer has read them: none when the record could not
    // be read within `wait`.
    std::optional<game::Settings> PlayerSettings(std::chrono::milliseconds wait);

    // The player's tries at the operation of those settings (record::Store::PastTries), read by
    // the writer right after them when the player's practice is "ciblé", while the windows are
    // made: ready once read; none for "au hasard", or when the record cannot be read.
    std::shared_future<std::vector<game::PastTry>> FirstTries() const { return firstTries; }
    // The player's tries at `operation`, read on the writer's thread once everything told before
    // is written (this run's answers included); none when the record cannot be read. Returns at
    // once.
    std::shared_future<std::vector<game::PastTry>> PastTries(std::int32_t operation);

    // Returns once everything told so far has been written or given up (in the machine's file:
    // the server may have it later).
    void Flush();

    void GameStarted(const game::Settings& settings, game::Milliseconds at) override;
    // Nothing to write: an answer carries its problem and its time.
    void ProblemShown(const game::Problem& problem, game::Milliseconds at) override;
    void AnswerJudged(const game::Problem& problem, const std::string& typed, game::Outcome outcome,
                      game::Milliseconds tookMs, game::Milliseconds at) override;
    void GameEnded(game::Ending ending, game::Milliseconds at) override;
    // Keeps the settings a game changes (record::Store::SaveGameSettings).
    void SettingsApplied(const game::Settings& settings) override;
    void SoundSwitched(bool on) override;

private:
    std::unique_ptr<Writer> writer;
    std::shared_future<std::optional<game::Settings>> settings;
    std::shared_future<std::vector<game::PastTry>> firstTries;
};

}  // namespace record
