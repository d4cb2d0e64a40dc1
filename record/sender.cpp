#include "sender.h"

#include "names.h"

#include "log.h"
#include "recorder.h"
#include "schema.h"
#include "server_link.h"
#include "statement.h"
#include "store.h"

#include <QRandomGenerator>

#include <locale.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace record {

namespace {

using namespace std::chrono_literals;

// How long the end of a game waits for the last sending before cutting it off, wherever it is
// (resolving the server's name, connecting, writing, waiting on a frozen server): what is left
// after then is a few milliseconds' winding up, within the two seconds promised.
constexpr auto LastSendingWait = 1800ms;
// The longest one connection is tried while the game is played (each address of the server
// has two seconds of it): nobody waits on it, and the next try comes later.
constexpr auto ConnectingWait = 30s;
// The waits between attempts while the server is away: doubled from the first to the last.
constexpr auto FirstRetry = 500ms;
constexpr auto LastRetry = 30s;
// What is sent in one transaction of the server's.
constexpr int Batch = 100;

QString Number(std::int64_t n) {
    return QString::number(n);
}

// The settings as the server's statements take them, in the order BindSettings binds them.
QStringList SettingsValues(const game::Settings& s) {
    return {Number(s.operation),       Number(s.maxNumber),
            Number(int(s.constantOn)), Number(s.constantValue),
            Number(int(s.clockOn)),    Number(s.timeLimit),
            Number(s.maxErrors),       Number(s.operationsToWin),
            Number(int(s.soundOn)),    Number(PracticeCode(s.practice)),
            Number(s.thresholdMs),     Number(int(s.locked))};
}

// A new secret for a game: 32 bytes from the system's own source of randomness, as 64
// hexadecimal digits.
QString NewSecret() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

}  // namespace

class SenderThread {
public:
    SenderThread(const QString& file, const ServerAddress& server) : file(file), server(server) {
        thread = std::thread([this] { Loop(); });
    }

    ~SenderThread() {
        std::unique_lock lock(mutex);
        stopping = true;
        wake.notify_one();
        // A server that does not answer, or stops answering in the middle of the last sending,
        // is cut off: a connection being made is abandoned, the write in progress fails at once,
        // and what was not sent waits in the file.
        if (!wake.wait_for(lock, LastSendingWait, [this] { return finished; })) {
            cut = true;
            if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
        }
        lock.unlock();
        thread.join();
    }

    void Wake() {
        const std::lock_guard lock(mutex);
        woken = true;
        wake.notify_all();
    }

private:
    void Loop();
    bool Pass();
    void Send(const Queued& queued);
    void SendOneByOne(const std::vector<Queued>& batch);
    struct SentGame {
        std::int64_t key = 0;
        QString secret;
        QString host;
    };
    SentGame ServerGame(std::int64_t localGame);
    SentGame SendGame(std::int64_t localGame);
    QString SecretOf(std::int64_t localGame);
    void Connect();
    void Disconnect();
    bool Cut() {
        const std::lock_guard lock(mutex);
        return cut;
    }

    const QString file;
    const ServerAddress server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = true;
    bool stopping = false;
    bool finished = false;
    // The end's wait is over: whatever is in progress is given up.
    bool cut = false;
    // The server's connection's socket while it is open, for the end to cut it off.
    int socket = -1;

    // The thread's own.
    std::unique_ptr<Store> local;
    std::unique_ptr<ServerLink> remote;
    bool failing = false;
    // The games sent on this connection, by their keys in the file.
    std::map<std::int64_t, SentGame> games;
};

void SenderThread::Loop() {
    // libpq's own words, in the log, in the one language of the log whatever the desktop's:
    // the thread's locale is C's (the server's words are in the server's language).
    const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    if (plain) uselocale(plain);
    auto retry = FirstRetry;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex);
            if (failing)
                wake.wait_for(lock, retry, [this] { return stopping; });
            else
                wake.wait(lock, [this] { return stopping || woken; });
            // At the end a server that is away is not waited on again.
            if (stopping && failing) break;
            last = stopping;
            woken = false;
        }
        const bool sent = Pass();
        retry = sent ? FirstRetry : std::min<std::chrono::milliseconds>(retry * 2, LastRetry);
        if (last) break;
    }
    Disconnect();
    local.reset();
    if (plain) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(plain);
    }
    const std::lock_guard lock(mutex);
    finished = true;
    wake.notify_all();
}

void SenderThread::Connect() {
    remote = std::make_unique<ServerLink>(server, ServerLink::Clock::now() + ConnectingWait, [this] { return Cut(); });
    {
        const std::lock_guard lock(mutex);
        socket = remote->Socket();
        // Cut just as it connected: the end is not waited on longer.
        if (cut) ::shutdown(socket, SHUT_RDWR);
    }
    // The school's script made the server's record: a program never changes it there, and
    // sends nothing to a record of another version.
    const std::vector<QStringList> version =
        remote->Exec("SELECT version FROM schema_version", {}, "reading the server's schema version");
    const int found = version.empty() ? 0 : version.front().value(0).toInt();
    if (found != LatestSchemaVersion())
        throw StoreError(StoreError::Kind::Other,
                         QStringLiteral("the server's record is of schema version %1, this program's is %2")
                             .arg(found)
                             .arg(LatestSchemaVersion()));
}

void SenderThread::Disconnect() {
    {
        const std::lock_guard lock(mutex);
        socket = -1;
    }
    remote.reset();
    games.clear();
}

bool SenderThread::Pass() {
    try {
        if (!local) local = std::make_unique<Store>(file, BusyTimeoutMs);
        if (!remote) Connect();
        int sent = 0;
        for (;;) {
            const std::vector<Queued> batch = local->Pending(Batch);
            if (batch.empty()) break;
            try {
                remote->InTransaction("sending to the server", [&] {
                    for (const Queued& queued : batch) Send(queued);
                });
                // Forgotten only once the server has it: a failure between the two sends it
                // again, and the server keeps it once.
                local->Sent(batch.back().id);
            } catch (const StoreError& error) {
                if (!error.Refused()) throw;
                SendOneByOne(batch);
            }
            sent += int(batch.size());
        }
        if (failing)
            qCWarning(LogRecord, "the school's server (%s) is reached again: %d records sent",
                      qUtf8Printable(server.Description()), sent);
        failing = false;
        return true;
    } catch (const StoreError& error) {
        if (!failing && error.code == QLatin1String("42501"))
            qCWarning(LogRecord,
                      "the school's server (%s) does not let this role write (SQLSTATE 42501: not the machines' role,"
                      " a teacher's?), the answers wait on this machine: %s",
                      qUtf8Printable(server.Description()), error.what());
        else if (!failing)
            qCWarning(LogRecord, "the school's server (%s) cannot be written, the answers wait on this machine: %s%s",
                      qUtf8Printable(server.Description()), error.what(),
                      error.code.isEmpty() ? "" : qUtf8Printable(QStringLiteral(" (SQLSTATE %1)").arg(error.code)));
        failing = true;
        // A connection that failed is made anew; so is the file's, should the file be the trouble.
        Disconnect();
        local.reset();
        return false;
    }
}

// A batch the server refused, one at a time: what it refuses again (an answer to a game the
// teacher has erased meanwhile, a value it does not take) stays in the machine's own record
// only, rather than hold up everything after it for ever.
void SenderThread::SendOneByOne(const std::vector<Queued>& batch) {
    games.clear();
    for (const Queued& queued : batch) {
        try {
            remote->InTransaction("sending to the server", [&] { Send(queued); });
        } catch (const StoreError& error) {
            if (!error.Refused()) throw;
            qCWarning(LogRecord, "the school's server (%s) refused a record, kept on this machine only: %s",
                      qUtf8Printable(server.Description()), error.what());
            games.clear();
        }
        local->Sent(queued.id);
    }
}

// The game's secret, made and kept in the file before the server first hears of it: a game
// queued before there were secrets gets its own when it is first sent.
QString SenderThread::SecretOf(std::int64_t localGame) {
    Statement read(local->Database(), "SELECT secret FROM games WHERE id = ?", "reading a game's secret");
    read << qint64(localGame);
    QSqlQuery& row = read.Run();
    if (row.next() && !row.value(0).isNull()) return row.value(0).toString();
    // The read ends before the write: a statement left open keeps its snapshot of the file, and
    // once the game's writer has committed since, SQLite refuses that snapshot a write at once,
    // whatever the busy timeout (the file "locked" again at every try while the child plays).
    row.finish();
    const QString secret = NewSecret();
    Statement keep(local->Database(), "UPDATE games SET secret = ? WHERE id = ? AND secret IS NULL",
                   "keeping a game's secret");
    keep << secret << qint64(localGame);
    keep.Run();
    return secret;
}

SenderThread::SentGame SenderThread::SendGame(std::int64_t localGame) {
    const QString secret = SecretOf(localGame);
    Statement read(local->Database(),
                   "SELECT g.started_at, g.operation, g.max_number, g.constant_on, g.constant_value, g.clock_on,"
                   " g.time_limit, g.max_errors, g.operations_to_win, g.sound_on, g.practice, g.threshold_ms,"
                   " g.locked, g.host, g.uid, p.name FROM games g JOIN players p ON p.id = g.player_id WHERE g.id = ?",
                   "reading a game to send");
    read << qint64(localGame);
    QSqlQuery& row = read.Run();
    // A game erased from the file since is not sent.
    if (!row.next()) return {};
    constexpr int host = 1 + SettingsColumns;
    const QString name = row.value(host + 2).toString();
    // The server takes a game only for a pupil of the class's list, which the teacher keeps; one
    // sent again (its first sending's answer lost with the connection) is found, not doubled.
    const std::vector<QStringList> added = remote->Exec(
        "SELECT vostrel_start_game($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18)",
        QStringList{name, NameKey(name), Number(row.value(0).toLongLong())} + SettingsValues(ReadSettings(row, 1)) +
            QStringList{row.value(host).toString(), row.value(host + 1).toString(), secret},
        "adding a game");
    if (added.empty()) throw StoreError(StoreError::Kind::Other, QStringLiteral("the game just added is missing"));
    const SentGame sent{added.front().value(0).toLongLong(), secret, row.value(host).toString()};
    games[localGame] = sent;
    return sent;
}

SenderThread::SentGame SenderThread::ServerGame(std::int64_t localGame) {
    if (const auto known = games.find(localGame); known != games.end()) return known->second;
    return SendGame(localGame);
}

void SenderThread::Send(const Queued& queued) {
    switch (queued.kind) {
    case Outgoing::Game:
        SendGame(queued.ref);
        return;
    case Outgoing::Answer: {
        Statement read(local->Database(),
                       "SELECT game_id, answered_at, operation, a, b, typed, outcome, duration_ms, host, uid"
                       " FROM answers WHERE id = ?",
                       "reading an answer to send");
        read << qint64(queued.ref);
        QSqlQuery& row = read.Run();
        if (!row.next()) return;
        const SentGame game = ServerGame(row.value(0).toLongLong());
        if (game.key == 0) return;
        remote->Exec("SELECT vostrel_add_answer($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
                     {Number(game.key), game.secret, Number(row.value(1).toLongLong()), Number(row.value(2).toInt()),
                      Number(row.value(3).toInt()), Number(row.value(4).toInt()), row.value(5).toString(),
                      row.value(6).toString(), Number(row.value(7).toLongLong()), row.value(8).toString(),
                      row.value(9).toString()},
                     "adding an answer");
        return;
    }
    case Outgoing::End: {
        Statement read(local->Database(), "SELECT ended_at, ending FROM games WHERE id = ? AND ended_at IS NOT NULL",
                       "reading a game's end to send");
        read << qint64(queued.ref);
        QSqlQuery& row = read.Run();
        if (!row.next()) return;
        const QString at = Number(row.value(0).toLongLong());
        const QString ending = row.value(1).toString();
        if (const SentGame game = ServerGame(queued.ref); game.key != 0)
            remote->Exec("SELECT vostrel_end_game($1, $2, $3, $4, $5)",
                         {Number(game.key), game.secret, at, ending, game.host}, "ending a game");
        return;
    }
    case Outgoing::Settings:
        // A pupil's settings on the server are the teacher's: what a game's settings dialog
        // changed stays in this machine's file, and the item is forgotten with the others.
        return;
    }
}

Sender::Sender(const QString& file, const ServerAddress& server)
    : thread(std::make_unique<SenderThread>(file, server)) {}

Sender::~Sender() = default;

void Sender::Wake() {
    thread->Wake();
}

}  // namespace record
