#pragma once
// One connection to the record: the SQLite file of the user's data folder, or a school's
// PostgreSQL server: players, their settings, their games and answers, and the notes on the
// record itself. Used from one thread only (the recorder's writer or sender; the tests). Every
// value travels as a bound parameter; no statement is built from a name or a text typed. Every
// write is its own transaction, committed (and, with synchronous=FULL, on the disk) when the
// call returns, unless it is made inside InTransaction.

#include "game/events.h"
#include "game/practice.h"
#include "record/config.h"
#include "record/error.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QTemporaryDir;

namespace record {

struct Player {
    std::int64_t id = 0;
    QString name;
    game::Settings settings;
};

// How long a program waits for another one holding the record's file (a second game, Espace
// parents, the sender) before the write is given up.
inline constexpr int BusyTimeoutMs = 5000;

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
    // is made, migrated or set aside. A file in a folder that cannot be written (read-only
    // media, a full disk) is read all the same, as it is: with nothing to make beside it, or
    // from a private copy of it and its journal. A missing file, one that is not a regular file
    // (a pipe, a device, a folder: never opened, so nothing waits on it), or one of a schema
    // this program does not know, is StoreError. The file itself is never written.
    //
    // Either way, and on a server, the process ignores SIGXFSZ from then on
    // (IgnoreFileSizeSignal).
    Store(const QString& file, int busyTimeoutMs, Access access = Access::Write);
    // Connects to a school's server (Qt's PostgreSQL driver) and checks that its schema is this
    // program's: the school's script made it, and a program never changes it there. The
    // attempt gives up within two seconds (libpq's connect_timeout, at most 2).
    explicit Store(const ServerAddress& server);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The player of that name (FindPlayer); made with `settings` and the kept name (KeptName)
    // when there is none, or found made by another program adding it at the same moment.
    Player FindOrAddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now);
    // Adds a player of that name, as given: StoreError, Duplicate(), when another player's name
    // reads the same (NameKey).
    void AddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now);
    // The player of exactly that name; else the first made of those whose name reads the same.
    // (A record made before names were compared so may hold two such names: each is still
    // found by its own.)
    std::optional<Player> FindPlayer(const QString& name);
    void SaveSettings(std::int64_t playerId, const game::Settings& settings);
    // The settings a game changes, its dialog's: the player's practice, threshold and lock are
    // Espace parents' alone and stay as they are (a game never unlocks what a parent locked
    // while it was played).
    void SaveGameSettings(std::int64_t playerId, const game::Settings& settings);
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

    // The player's tries at `operation`, oldest first (game by game, in the order answered): each
    // showing's first answer that is a number, right or not, how long it took and when. An
    // answer that is not a number leaves the problem on screen, so it is no try and the answer
    // after it is. One query, by the games' and the answers' indexes.
    std::vector<game::PastTry> PastTries(std::int64_t playerId, std::int32_t operation);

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
    // The version of the schema the record is at: the latest, but for a record read as it is.
    int SchemaVersion() const { return version; }
    QSqlDatabase Database() const;

private:
    QString connection;
    bool server = false;
    int version = 0;
    // The private copy a read-only record is read from, when it is.
    std::unique_ptr<QTemporaryDir> copy;
};

// Renames a damaged file aside, with its journal files, as "<file>.endommage-<date and time>"
// (and a number when that name, or its journals', is taken); never deletes anything. Returns
// the new name of the file, or an empty text when it could not be moved with its journals
// (then everything stays where it was).
QString SetAside(const QString& file, const QDateTime& when);

// Makes a file-size limit (ulimit -f, as managed accounts set) a write that fails with EFBIG,
// as a full disk does, instead of a signal that ends the process. Every Store does so when it
// is made; a program that writes other files before (an export) calls it first. A handler
// the program set itself is left as it is.
void IgnoreFileSizeSignal();

// Opens the record's file for writing, as every program that writes it does (the game's writer,
// Espace parents), and checks every page. A file found damaged, or known to be (Damage::Found:
// its writer found it so), is set aside (SetAside) and a new one begun, whose first note says
// where the old one went. Answers that a program which has ended could not write (KeepLost)
// are noted in it. Throws StoreError when the file cannot be opened or written, or is damaged
// and cannot be set aside.
//
// Checking::Later leaves the reading of every page to the caller (FoundDamaged), for a window
// that must appear at once however large the file: the file is still opened by a reader first,
// and one that is not a record at all is set aside as before.
enum class Damage { Unknown, Found };
enum class Checking { Now, Later };
std::unique_ptr<Store> OpenRecord(const QString& file, game::Milliseconds now, Damage damage = Damage::Unknown,
                                  Checking checking = Checking::Now);
// Whether a reader of its own finds the file damaged, every page read. It may run on any
// thread, while the file is open elsewhere; a file that cannot be read for another reason is
// not said damaged.
bool FoundDamaged(const QString& file);

// Answers that this process could not write to the record `file`: since when, how many, why.
// Kept beside the record ("<file>.perdues-<host>-<process>-<token>") so that the count survives
// the process, however it ends, until a note of it is in the record: OpenRecord notes those of
// processes that have ended. ReserveLost makes the file, with no count, while the disk has room;
// KeepLost then rewrites it in place (no room needed, never half written within its one block),
// or replaces it whole when there is none; ForgetLost removes it once nothing is left to note.
// ReserveLost and KeepLost return whether the file is made or the count kept.
bool ReserveLost(const QString& file);
bool KeepLost(const QString& file, game::Milliseconds since, int count, const QString& why);
void ForgetLost(const QString& file);

}  // namespace record
