#pragma once
// A class machine's own connection to the school's server, through libpq directly (Qt's driver
// can be neither hurried nor interrupted): the connection is made without blocking, so that it
// gives up at a deadline however many addresses the setting names and however many each name
// has, and can be abandoned at once when the game ends; each statement carries its values as
// parameters, never inside its text.

#include "record/config.h"
#include "record/store.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

struct pg_conn;

namespace record {

// How far a connection got before it failed, for saying what to mend.
enum class LinkStage {
    NoLibrary,  // libpq cannot be loaded
    Unreached,  // no address of the server answered before the deadline, or refused the connection
    Security,   // the encryption or the server's certificate failed
    Refused,    // the server answered and refused the role (authentication, pg_hba.conf, database)
    Connected,  // connected, a statement failed
};

class LinkError : public StoreError {
public:
    LinkError(LinkStage stage, const QString& message, const QString& sqlState = {});
    LinkStage stage;
};

class ServerLink {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to `server` as its setting says (with keepalives and a user timeout, so that a
    // server that stops answering is noticed), giving up at `deadline`, or as soon as `abandon`
    // says so (asked at least every 50 ms). Throws LinkError.
    ServerLink(const ServerAddress& server, Clock::time_point deadline, const std::function<bool()>& abandon = {});
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs one statement, `values` as its parameters ($1, $2...; a null QString is NULL), and
    // returns its rows, each value as text (NULL as a null QString). `what` names it in errors
    // ("adding an answer"). Throws LinkError with the server's SQLSTATE.
    std::vector<QStringList> Exec(const char* sql, const QStringList& values, const char* what);

    // Runs `work` as one transaction: all of its statements, or none.
    void InTransaction(const char* what, const std::function<void()>& work);

    // The connection's socket: shutting it down (from another thread) makes the statement in
    // progress fail at once.
    int Socket() const;
    // The connection is encrypted.
    bool Encrypted() const;

private:
    pg_conn* connection = nullptr;
};

// The version of the schema this program writes, which a server's record must be of.
int ExpectedSchemaVersion();

// The options that every class machine's connection carries unless its setting says otherwise,
// added to `server`'s: a server that stops answering in the middle of a write is given up
// within seconds, not after the system's quarter of an hour of retransmissions.
std::vector<std::pair<QString, QString>> ConnectionKeywords(const ServerAddress& server);

}  // namespace record
