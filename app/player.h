#pragma once
// A player's game: the player's record, opened while the windows are made, the player's
// settings put in force before the first game, and every game and answer told to the record
// (and, on a class machine whose vostrel.conf names a school's server, sent there too). A player
// whose practice is "ciblé" has each next problem chosen from the record (PlayerPractice); any
// other player's game draws its problems as a plain game does.

#include "app/practice.h"
#include "game/events.h"
#include "record/recorder.h"

#include <QString>

#include <memory>

namespace app {

class PlayerGame final : public game::GameEvents {
public:
    // Starts opening the record of `name` in `folder` (the user's data folder in the game).
    PlayerGame(const QString& folder, const QString& name);
    // Leaves the game being played, writes what is left to write, and takes the practice away
    // from the rules.
    ~PlayerGame() override;
    PlayerGame(const PlayerGame&) = delete;
    PlayerGame& operator=(const PlayerGame&) = delete;

    // Once the windows exist: the player's settings in force, the practice's schedule in place
    // for a "ciblé" player (game::Problems), and the record listening. A record that cannot be
    // read in time leaves the game's own defaults, "au hasard".
    void Begin();

    record::Recorder& Record() { return recorder; }
    // The practice of a "ciblé" player once Begin has put it in place; else null.
    PlayerPractice* Practice() { return practice.get(); }

    // Each told to the record; the settings applied, to the practice too.
    void GameStarted(const game::Settings& settings, game::Milliseconds at) override;
    void ProblemShown(const game::Problem& problem, game::Milliseconds at) override;
    void AnswerJudged(const game::Problem& problem, const std::string& typed, game::Outcome outcome,
                      game::Milliseconds tookMs, game::Milliseconds at) override;
    void GameEnded(game::Ending ending, game::Milliseconds at) override;
    void SettingsApplied(const game::Settings& settings) override;
    void SoundSwitched(bool on) override;

private:
    record::Recorder recorder;
    std::unique_ptr<PlayerPractice> practice;
};

}  // namespace app
