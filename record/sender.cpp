#include "sender.h"

#include "log.h"
#include "recorder.h"
#include "statement.h"
#include "store.h"

#include <libpq-fe.h>

#include <QSqlDriver>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace record {

namespace {

using namespace std::chrono_literals;

// How long the end of a game waits for the last sending before cutting the connection.
constexpr auto LastSendingWait = 2s;
// The waits between attempts while the server is away: doubled from the first to the last.
constexpr auto FirstRetry = 500ms;
constexpr auto LastRetry = 30s;
// What is sent in one transaction of the server's.
constexpr int Batch = 100;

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
        // A server that stops answering in the middle of the last sending is cut off: the
        // write it was in fails at once, and what was not sent waits in the file.
        if (!wake.wait_for(lock, LastSendingWait, [this] { return finished; }) && socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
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
    std::int64_t ServerGame(std::int64_t localGame);
    std::int64_t SendGame(std::int64_t localGame);
    void Connect();
    void Disconnect();

    const QString file;
    const ServerAddress server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = true;
    bool stopping = false;
    bool finished = false;
    // The server's connection's socket while it is open, for the end to cut it off.
    int socket = -1;

    // The thread's own.
    std::unique_ptr<Store> local;
    std::unique_ptr<Store> remote;
    bool failing = false;
    // The server's keys of the games sent, by their keys in the file.
    std::map<std::int64_t, std::int64_t> games;
};

void SenderThread::Loop() {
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
    const std::lock_guard lock(mutex);
    finished = true;
    wake.notify_all();
}

void SenderThread::Connect() {
    remote = std::make_unique<Store>(server);
    QVariant handle = remote->Database().driver()->handle();
    PGconn* connection = nullptr;
    // Qt 6 names the driver's handle after libpq's structure; Qt 5 named it after its typedef.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
        connection = *static_cast<PGconn**>(handle.data());
    const std::lock_guard lock(mutex);
    socket = connection != nullptr ? PQsocket(connection) : -1;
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
        if (!failing)
            qCWarning(LogRecord, "the school's server (%s) cannot be written, the answers wait on this machine: %s",
                      qUtf8Printable(server.Description()), error.what());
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

std::int64_t SenderThread::SendGame(std::int64_t localGame) {
    Statement read(local->Database(),
                   "SELECT g.started_at, g.operation, g.max_number, g.constant_on, g.constant_value, g.clock_on,"
                   " g.time_limit, g.max_errors, g.operations_to_win, g.sound_on, g.host, g.uid, p.name, p.created_at,"
                   " p.operation, p.max_number, p.constant_on, p.constant_value, p.clock_on, p.time_limit,"
                   " p.max_errors, p.operations_to_win, p.sound_on"
                   " FROM games g JOIN players p ON p.id = g.player_id WHERE g.id = ?",
                   "reading a game to send");
    read << qint64(localGame);
    QSqlQuery& row = read.Run();
    // A game erased from the file since is not sent.
    if (!row.next()) return 0;
    const Player player =
        remote->FindOrAddPlayer(row.value(12).toString(), ReadSettings(row, 14), row.value(13).toLongLong());
    const std::int64_t key = remote->AddGame(player.id, ReadSettings(row, 1), row.value(0).toLongLong(),
                                             Origin{row.value(10).toString(), row.value(11).toString()});
    games[localGame] = key;
    return key;
}

std::int64_t SenderThread::ServerGame(std::int64_t localGame) {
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
        const std::int64_t game = ServerGame(row.value(0).toLongLong());
        if (game == 0) return;
        remote->AddAnswer(game, {row.value(2).toInt(), row.value(3).toInt(), row.value(4).toInt()},
                          row.value(5).toString().toStdString(), OutcomeFromCode(row.value(6).toString()),
                          row.value(7).toLongLong(), row.value(1).toLongLong(),
                          Origin{row.value(8).toString(), row.value(9).toString()});
        return;
    }
    case Outgoing::End: {
        Statement read(local->Database(), "SELECT ended_at, ending FROM games WHERE id = ? AND ended_at IS NOT NULL",
                       "reading a game's end to send");
        read << qint64(queued.ref);
        QSqlQuery& row = read.Run();
        if (!row.next()) return;
        const game::Milliseconds at = row.value(0).toLongLong();
        const game::Ending ending = EndingFromCode(row.value(1).toString());
        if (const std::int64_t game = ServerGame(queued.ref)) remote->EndGame(game, ending, at);
        return;
    }
    case Outgoing::Settings: {
        Statement read(local->Database(),
                       "SELECT name, created_at, operation, max_number, constant_on, constant_value, clock_on,"
                       " time_limit, max_errors, operations_to_win, sound_on FROM players WHERE id = ?",
                       "reading settings to send");
        read << qint64(queued.ref);
        QSqlQuery& row = read.Run();
        if (!row.next()) return;
        const game::Settings settings = ReadSettings(row, 2);
        const Player player = remote->FindOrAddPlayer(row.value(0).toString(), settings, row.value(1).toLongLong());
        remote->SaveSettings(player.id, settings);
        return;
    }
    }
}

Sender::Sender(const QString& file, const ServerAddress& server)
    : thread(std::make_unique<SenderThread>(file, server)) {}

Sender::~Sender() = default;

void Sender::Wake() {
    thread->Wake();
}

}  // namespace record
