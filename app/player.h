#pragma once
// A player's game: the player's record, opened while the windows are made, the player's
// settings put in force before the first game, and every game and answer told to the record
// (and, on a class machine whose vostrel.conf names a school's server, sent there too).

#include "record/recorder.h"

#include <QString>

namespace app {

class PlayerGame {
public:
    // Starts opening the record of `name` in `folder` (the user's data folder in the game).
    PlayerGame(const QString& folder, const QString& name);
    // Leaves the game being played and writes what is left to write.
    ~PlayerGame();

    // Once the windows exist: the player's settings in force and the record listening. A record
    // that cannot be read in time leaves the game's own defaults.
    void Begin();

    record::Recorder& Record() { return recorder; }

private:
    record::Recorder recorder;
};

}  // namespace app
