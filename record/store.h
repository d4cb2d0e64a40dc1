#pragma once
// One connection to the record: the SQLite file of the user's data folder, or a school's
// PostgreSQL server: players, their settings, their games and answers, and the notes on the
// record itself. Used from one thread only (the recorder's writer or sender; the tests). Every
// value travels as a bound parameter; no statement is built from a name or a text typed. Every
// write is its own transaction, committed (and, with synchronous=FULL, on the disk) when the
// call returns, unless it is made inside InTransaction.

#include "game/events.h"
#include "record/config.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

    // The server's refusal of what was written (PostgreSQL's classes 22 and 23: a value it
    // does not take, a key or a check it does not meet), which sending again would not change.
    bool Refused() const;

    Kind kind;
    // The driver's code of the error: SQLite's result code, PostgreSQL's SQLSTATE.
    QString code;
};

struct Player {
    std::int64_t id = 0;
    QString name;
    game::Settings settings;
};

// The longest name of a player, in characters.
inline constexpr int MaxNameLength = 40;

// Where a game or an answer was made: the machine's host name, and an identity that no other
// machine, account or file ever gives, which keeps it once on a server however often it is sent.
struct Origin {
    QString host;
    QString uid;

    // This machine, and a new identity.
    static Origin Here();
};

// What a class machine still has to send to the school's server, in the order it happened: a
// game started, an answer, a game ended, a player's settings changed. `ref` is the local key of
// the game, the answer, the game, the player.
enum class Outgoing { Game, Answer, End, Settings };
struct Queued {
    std::int64_t id = 0;
    Outgoing kind = Outgoing::Game;
    std::int64_t ref = 0;
};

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
    // is made, migrated or set aside. A missing file, or one of a schema this program does not
    // know, is StoreError. SQLite may still make the journal's shared-memory files beside the
    // file, as any reader of a WAL file does; the file itself is never written.
    Store(const QString& file, int busyTimeoutMs, Access access = Access::Write);
    // Connects to a school's server (Qt's PostgreSQL driver) and checks that its schema is this
    // program's: the school's script made it, and a program never changes it there. The
    // attempt gives up within two seconds (libpq's connect_timeout, at most 2).
    explicit Store(const ServerAddress& server);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The player of that name; made with `settings` when unknown.
    Player FindOrAddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now);
    // The player of that name, if there is one.
    std::optional<Player> FindPlayer(const QString& name);
    void SaveSettings(std::int64_t playerId, const game::Settings& settings);
    void SaveSound(std::int64_t playerId, bool on);

    // Returns the game's key: the new one, or that of the game already written with the same
    // origin's identity.
    std::int64_t AddGame(std::int64_t playerId, const game::Settings& settings, game::Milliseconds at,
                         const Origin& origin = Origin::Here());
    void EndGame(std::int64_t gameId, game::Ending ending, game::Milliseconds at);
    // Returns the new answer's key in an SQLite file; 0 on a server (whose machines may not read
    // answers) and when an answer of the same identity was already there.
    std::int64_t AddAnswer(std::int64_t gameId, const game::Problem& problem, const std::string& typed,
                           game::Outcome outcome, game::Milliseconds tookMs, game::Milliseconds at,
                           const Origin& origin = Origin::Here());

    // kind: "damaged" or "interrupted".
    void AddNote(const QString& kind, game::Milliseconds at, game::Milliseconds incompleteSince, int lostAnswers,
                 const QString& detail);

    // Reads every page of the file: StoreError (Damaged) when one is wrong. Nothing to do on a
    // server.
    void Check();

    // Runs `work` as one transaction: all of its writes, or none.
    void InTransaction(const char* what, const std::function<void()>& work);

    // The SQLite file's queue of what is still to send to the school's server.
    void Queue(Outgoing kind, std::int64_t ref);
    // The oldest `limit` of it, in order.
    std::vector<Queued> Pending(int limit);
    // Forgets what is queued up to `lastId`, once the server has it.
    void Sent(std::int64_t lastId);

    bool OnServer() const { return server; }
    QSqlDatabase Database() const;

private:
    QString connection;
    bool server = false;
};

// Renames a damaged file aside, with its journal files, as "<file>.endommage-<date and time>";
// never deletes anything. Returns the new name of the file, or an empty text when it could not
// be moved.
QString SetAside(const QString& file, const QDateTime& when);

}  // namespace record
