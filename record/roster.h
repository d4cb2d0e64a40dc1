#pragma once
// What changes the list of players, as a parent (or a class's teacher) changes it: a player
// added, renamed or removed, a player's record erased, a player's settings kept. A name is
// taken when the database's own unique key says so (two programs adding at once included),
// and two names that read the same are one (record/names.h).

#include "record/names.h"
#include "record/store.h"

#include <QString>

#include <cstdint>

namespace record {

class Roster {
public:
    explicit Roster(Store& store) : store(store) {}

    // A new player of the kept name (KeptName). Throws NameTaken when another player's name
    // reads the same.
    Player AddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now);
    // Throws NameTaken as AddPlayer does; the player's own name written otherwise is no clash.
    void RenamePlayer(std::int64_t playerId, const QString& name);
    // The player and the player's whole record. A game of the player's being played meanwhile
    // ends its record there (Recorder).
    void RemovePlayer(std::int64_t playerId);
    // The player's games and answers; the player and the settings stay. A game being played
    // meanwhile keeps its next answers in a game of their own (Recorder).
    void EraseRecord(std::int64_t playerId);
    void SaveSettings(std::int64_t playerId, const game::Settings& settings);

private:
    Store& store;
};

}  // namespace record
