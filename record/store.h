#pragma once
// One connection to the record's SQLite file: players, their settings, their games and answers,
// and the notes on the record itself. Used from one thread only (the recorder's writer; the
// tests). Every value travels as a bound parameter; no statement is built from a name or a
// text typed. Every write is its own transaction, committed (and, with synchronous=FULL, on
// the disk) when the call returns.

#include "game/events.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

class QSqlDatabase;
class QSqlError;

namespace record {

class StoreError : public std::runtime_error {
public:
    // Damaged: the file is not a database or fails its check.
    enum class Kind { Damaged, Other };

    StoreError(Kind kind, const QString& message);
    // From the driver's error, doing `what` ("adding an answer").
    StoreError(const QSqlError& error, const char* what);

    Kind kind;
};

struct Player {
    std::int64_t id = 0;
    QString name;
    game::Settings settings;
};

// The longest name of a player, in characters.
inline constexpr int MaxNameLength = 40;

// The record's file in a data folder.
QString RecordFile(const QString& folder);

// $XDG_DATA_HOME/vostrel, or ~/.local/share/vostrel when XDG_DATA_HOME is unset, empty or not
// an absolute path (as freedesktop says). Nothing is made or read.
QString DataFolder();

class Store {
public:
    // How the file is opened: for writing, or only to read it (an export) without changing
    // anything of it.
    enum class Access { Write, ReadOnly };

    // Write: opens the file, making it (and its folder, private to the user) when missing: WAL
    // journal, synchronous=FULL, foreign keys, the given busy timeout, the schema up to date.
    // ReadOnly: opens an existing file with a read-only connection and the busy timeout; nothing
    // is made, migrated or set aside. A missing file, or one of another schema version than this
    // program's, is StoreError. SQLite may still make the journal's shared-memory files beside
    // the file, as any reader of a WAL file does; the file itself is never written.
    Store(const QString& file, int busyTimeoutMs, Access access = Access::Write);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The player of that name; made with `settings` when unknown.
    Player FindOrAddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now);
    void SaveSettings(std::int64_t playerId, const game::Settings& settings);
    void SaveSound(std::int64_t playerId, bool on);

    // Returns the new game's key.
    std::int64_t AddGame(std::int64_t playerId, const game::Settings& settings, game::Milliseconds at);
    void EndGame(std::int64_t gameId, game::Ending ending, game::Milliseconds at);
    void AddAnswer(std::int64_t gameId, const game::Problem& problem, const std::string& typed, game::Outcome outcome,
                   game::Milliseconds tookMs, game::Milliseconds at);

    // kind: "damaged" or "interrupted".
    void AddNote(const QString& kind, game::Milliseconds at, game::Milliseconds incompleteSince, int lostAnswers,
                 const QString& detail);

    // Reads every page of the file: StoreError (Damaged) when one is wrong.
    void Check();

    QSqlDatabase Database() const;

private:
    QString connection;
};

// Renames a damaged file aside, with its journal files, as "<file>.endommage-<date and time>";
// never deletes anything. Returns the new name of the file, or an empty text when it could not
// be moved.
QString SetAside(const QString& file, const QDateTime& when);

}  // namespace record
