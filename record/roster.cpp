#include "roster.h"

#include "kept.h"
#include "statement.h"

namespace record {

namespace {

// The database's own refusal of a name whose key another player has, as NameTaken, naming the
// player as the list shows it ("Léa" for "LÉA").
template <typename Write>
void Naming(Store& store, const QString& name, Write write) {
    try {
        write();
    } catch (const StoreError& error) {
        if (!error.Duplicate()) throw;
        const std::optional<Player> other = store.FindPlayer(name);
        throw NameTaken(other ? other->name : name);
    }
}

}  // namespace

Player Roster::AddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now) {
    const QString kept = KeptName(name);
    Naming(store, kept, [&] { store.AddPlayer(kept, settings, now); });
    const std::optional<Player> player = store.FindPlayer(kept);
    if (!player) throw StoreError(StoreError::Kind::Other, QStringLiteral("the player just added is missing"));
    return *player;
}

void Roster::RenamePlayer(std::int64_t playerId, const QString& name) {
    const QString kept = KeptName(name);
    Naming(store, kept, [&] {
        Statement rename(store.Database(), "UPDATE players SET name = ?, name_key = ? WHERE id = ?",
                         "renaming a player");
        rename << kept << NameKey(kept) << qint64(playerId);
        rename.Run();
    });
}

void Roster::RemovePlayer(std::int64_t playerId) {
    // The games and their answers go with the player (foreign keys cascade).
    Statement remove(store.Database(), "DELETE FROM players WHERE id = ?", "removing a player");
    remove << qint64(playerId);
    remove.Run();
}

void Roster::EraseRecord(std::int64_t playerId) {
    store.InTransaction("erasing a record", [&] {
        Statement erase(store.Database(), "DELETE FROM games WHERE player_id = ?", "erasing a record");
        erase << qint64(playerId);
        erase.Run();
        // The figures kept from the answers go with them (a server keeps none).
        if (!store.OnServer()) ForgetKept(store.Database(), playerId);
    });
}

void Roster::SaveSettings(std::int64_t playerId, const game::Settings& settings) {
    store.SaveSettings(playerId, settings);
}

}  // namespace record
