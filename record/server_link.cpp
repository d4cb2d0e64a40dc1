/*
 * Opens a connection to the school's server through libpq, within a deadline and with a way to
 * abandon it, then runs statements and transactions on it. The constructor turns the setting into
 * a list of single addresses, resolving the names itself, and tries them in order with libpq's
 * non-blocking calls until one is open. Failures become a LinkError, which carries how far the
 * connecting got or the server's SQLSTATE. Once connected, a statement blocks until the server
 * answers or the connection breaks, so the sender cuts a stuck one by shutting down the socket it
 * gets from here.
 */
#include "server_link.h"

#include "libpq.h"
#include "schema.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace record {

namespace {

using namespace std::chrono_literals;

// How often a wait looks whether it is to be abandoned.
constexpr auto Glance = 50ms;
// The longest one address is waited on, unless the setting's connect_timeout says less.
constexpr int AddressTimeoutS = 2;

// Each attempt gives its own single value for these, so the setting's comma-separated lists must
// not reach libpq beside it.
const char* const TransportKeywords[] = {"host", "hostaddr", "port"};

bool IsTransport(const QString& keyword) {
    return std::any_of(std::begin(TransportKeywords), std::end(TransportKeywords),
                       [&](const char* k) { return keyword == QLatin1String(k); });
}

// One address to try: the host's name (for the certificate and ~/.pgpass), the address to reach
// (empty for a socket folder or the default), the port (empty for the default).
struct Attempt {
    QString host;
    QString address;
    QString port;
};

// The addresses of a host name, resolved without blocking the caller beyond `deadline` or its
// abandonment. A resolution abandoned half-way is left to finish on its own.
QStringList Resolve(const QString& host, ServerLink::Clock::time_point deadline, const std::function<bool()>& abandon) {
    // The name and the hints live in the same heap block as the request, which points at them:
    // glibc's thread may still read all three after this function has returned.
    struct Request {
        QByteArray name;
        addrinfo hints{};
        gaicb request{};
    };
    auto* r = new Request;
    r->name = host.toUtf8();
    r->hints.ai_family = AF_UNSPEC;
    r->hints.ai_socktype = SOCK_STREAM;
    r->request.ar_name = r->name.constData();
    r->request.ar_request = &r->hints;
    gaicb* list[] = {&r->request};
    // A failure here means nothing was started, so the request can be freed at once. The empty
    // list sends the name on to libpq.
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        delete r;
        return {};
    }
    for (;;) {
        const int status = gai_error(&r->request);
        if (status != EAI_INPROGRESS) break;
        if ((abandon && abandon()) || ServerLink::Clock::now() >= deadline) {
            // Still running in glibc's own thread: its request must outlive it.
            if (gai_cancel(&r->request) != EAI_CANCELED) return {};
            // Cancelled before it began: gai_error is then not zero, so no address is read and the
            // request is freed below.
            break;
        }
        timespec wait{0, std::chrono::nanoseconds(Glance).count()};
        const gaicb* const waiting[] = {&r->request};
        // Returns as soon as the name is resolved; the 50 ms only bound how late an abandonment is
        // noticed.
        gai_suspend(waiting, 1, &wait);
    }
    QStringList addresses;
    if (gai_error(&r->request) == 0) {
        for (const addrinfo* a = r->request.ar_result; a; a = a->ai_next) {
            char text[NI_MAXHOST];
            // NI_NUMERICHOST writes the address as digits and asks no name server, so this step
            // does not wait on the network. An address listed twice is kept at its first place.
            if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
                !addresses.contains(QString::fromLatin1(text)))
                addresses << QString::fromLatin1(text);
        }
        freeaddrinfo(r->request.ar_result);
    }
    delete r;
    return addresses;
}

// Every address the setting names, in libpq's order: each host (a port each, or one for all),
// each of its addresses in the resolver's order.
std::vector<Attempt> Attempts(const ServerAddress& server, ServerLink::Clock::time_point deadline,
                              const std::function<bool()>& abandon) {
    // An empty host still splits into one empty entry, which becomes one attempt at libpq's
    // default.
    const QStringList hosts = server.host.split(QLatin1Char(','));
    QStringList ports = server.Option(QStringLiteral("port")).value_or(QString()).split(QLatin1Char(','));
    // The address's own port wins over a port option, and then serves every host.
    if (server.port > 0) ports = {QString::number(server.port)};
    const QStringList given = server.Option(QStringLiteral("hostaddr")).value_or(QString()).split(QLatin1Char(','));
    std::vector<Attempt> attempts;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const QString& host = hosts[i];
        // With hosts "a,b" and ports "5433,5434", b gets 5434; with "5433" alone both get 5433. A
        // host beyond a longer list gets an empty port, libpq's default.
        const QString port = ports.size() == 1 ? ports.front() : ports.value(i);
        const QString address = given.value(i);
        // A socket folder, the default, or an address the setting gives: as they are.
        if (!address.isEmpty() || host.isEmpty() || host.startsWith(QLatin1Char('/')) ||
            host.startsWith(QLatin1Char('@'))) {
            attempts.push_back({host, address, port});
            continue;
        }
        // All names share the one deadline, and all are resolved before the first connection is
        // tried: a slow name leaves less time for connecting.
        const QStringList resolved = Resolve(host, deadline, abandon);
        // A name that does not resolve is left to libpq, which says so.
        if (resolved.isEmpty()) attempts.push_back({host, {}, port});
        for (const QString& a : resolved) attempts.push_back({host, a, port});
    }
    return attempts;
}

QString Text(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

// Tells how far an attempt had got from the status libpq shows while it is under way. The
// constructor keeps the furthest with std::max, so it relies on the order of LinkStage's values.
LinkStage StageOf(ConnStatusType status) {
    switch (status) {
    case CONNECTION_SSL_STARTUP:
    case CONNECTION_GSS_STARTUP:
        return LinkStage::Security;
    case CONNECTION_AWAITING_RESPONSE:
    case CONNECTION_AUTH_OK:
    case CONNECTION_SETENV:
    case CONNECTION_CHECK_WRITABLE:
    case CONNECTION_CONSUME:
    case CONNECTION_CHECK_TARGET:
    case CONNECTION_CHECK_STANDBY:
        return LinkStage::Refused;
    default:
        return LinkStage::Unreached;
    }
}

}  // namespace

LinkError::LinkError(LinkStage stage, const QString& message, const QString& sqlState)
    : StoreError(Kind::Other, message), stage(stage) {
    // The sender reads the SQLSTATE from here when it catches a StoreError; it is empty when the
    // server sent none.
    code = sqlState;
}

int ExpectedSchemaVersion() {
    return LatestSchemaVersion();
}

// The keywords common to every attempt. Where one is repeated libpq keeps the last, so an option
// of the setting overrides the database or user put before it.
std::vector<std::pair<QString, QString>> ConnectionKeywords(const ServerAddress& server) {
    std::vector<std::pair<QString, QString>> keywords;
    if (!server.database.isEmpty()) keywords.emplace_back(QStringLiteral("dbname"), server.database);
    if (!server.user.isEmpty()) keywords.emplace_back(QStringLiteral("user"), server.user);
    for (const auto& option : server.options)
        if (!IsTransport(option.first)) keywords.push_back(option);
    // Adds a value only where the setting has none of its own, so each of these can be changed
    // from the setting.
    const auto fallback = [&](const char* keyword, const char* value) {
        if (!server.Option(QLatin1String(keyword))) keywords.emplace_back(QLatin1String(keyword), QLatin1String(value));
    };
    // Data sent and not acknowledged for 5000 ms breaks the connection. On an idle one, the probes
    // begin after 10 s and three go unanswered at 2 s each, so a vanished server is noticed after
    // about 16 s.
    fallback("tcp_user_timeout", "5000");
    fallback("keepalives_idle", "10");
    fallback("keepalives_interval", "2");
    fallback("keepalives_count", "3");
    fallback("application_name", "vostrel");
    return keywords;
}

// Tries the addresses one after another and keeps the first that opens. A constructor that throws
// never reaches the destructor, so each failed attempt is closed inside the loop.
ServerLink::ServerLink(const ServerAddress& server, Clock::time_point deadline, const std::function<bool()>& abandon) {
    const PqLibrary* pq = Pq();
    if (!pq) throw LinkError(LinkStage::NoLibrary, QStringLiteral("libpq (libpq.so.5) cannot be loaded"));
    bool isNumber = false;
    // No option, a text that is no number, zero or a negative number all give the 2 seconds, and
    // so does anything longer, such as 10. The limit is applied by hand because libpq leaves
    // connect_timeout to the caller when connecting without blocking.
    const int given = server.Option(QStringLiteral("connect_timeout")).value_or(QString()).toInt(&isNumber);
    // libpq's own smallest is 2 seconds: what it takes for less is taken as 2.
    const auto perAddress =
        std::chrono::seconds(isNumber && given > 0 ? std::min(given, AddressTimeoutS) : AddressTimeoutS);
    const auto stopped = [&] { return (abandon && abandon()) || Clock::now() >= deadline; };

    const std::vector<std::pair<QString, QString>> common = ConnectionKeywords(server);
    LinkStage furthest = LinkStage::Unreached;
    QString failure = QStringLiteral("no address to connect to");
    for (const Attempt& attempt : Attempts(server, deadline, abandon)) {
        if (stopped()) {
            failure = QStringLiteral("no address answered in time");
            break;
        }
        // Owns the bytes that the two pointer arrays below refer to, so it must live until libpq
        // has taken them.
        std::vector<QByteArray> texts;
        const auto add = [&](const QString& keyword, const QString& value) {
            texts.push_back(keyword.toUtf8());
            texts.push_back(value.toUtf8());
        };
        for (const auto& [keyword, value] : common) add(keyword, value);
        if (!attempt.host.isEmpty()) add(QStringLiteral("host"), attempt.host);
        if (!attempt.address.isEmpty()) add(QStringLiteral("hostaddr"), attempt.address);
        if (!attempt.port.isEmpty()) add(QStringLiteral("port"), attempt.port);
        std::vector<const char*> keywords;
        std::vector<const char*> values;
        // Keywords sit at even places and their values right after, so add must always push both.
        for (std::size_t i = 0; i < texts.size(); i += 2) {
            keywords.push_back(texts[i].constData());
            values.push_back(texts[i + 1].constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);

        // The last argument, 0, has the database's name taken literally, never expanded as a
        // connection string.
        PGconn* trying = pq->PQconnectStartParams(keywords.data(), values.data(), 0);
        if (!trying) throw LinkError(LinkStage::Unreached, QStringLiteral("libpq is out of memory"));
        // With 30 s left an address gets its 2 s; with half a second left it gets that half
        // second.
        const Clock::time_point giveUp = std::min(deadline, Clock::now() + perAddress);
        // libpq asks that the first wait be for writing, before PQconnectPoll has been called at
        // all.
        PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
        LinkStage reached = LinkStage::Unreached;
        bool timedOut = false;
        while (pq->PQstatus(trying) != CONNECTION_BAD && polling != PGRES_POLLING_OK) {
            // Noted before each step, because a failure turns the status into CONNECTION_BAD,
            // which no longer tells the stage.
            reached = std::max(reached, StageOf(pq->PQstatus(trying)));
            if ((abandon && abandon()) || Clock::now() >= giveUp) {
                timedOut = true;
                break;
            }
            // The socket is asked for again at each turn: libpq may open another one while it
            // connects.
            pollfd wait{pq->PQsocket(trying), short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            // With 1200 ms left the wait is 50, with 20 left it is 20, and past the limit it is 0,
            // never negative, which poll would take as waiting without end.
            const int ms = int(std::clamp<std::chrono::milliseconds>(left, 0ms, Glance).count());
            if (wait.fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            else if (::poll(&wait, 1, ms) == 0)
                continue;
            // Reached only when the socket is ready, or when there is none yet: after a silent
            // wait the loop goes back to look at the limits first.
            polling = pq->PQconnectPoll(trying);
            if (polling == PGRES_POLLING_FAILED) break;
        }
        if (!timedOut && pq->PQstatus(trying) == CONNECTION_OK) {
            // From here the connection belongs to this object, and the destructor closes it.
            connection = trying;
            break;
        }
        const QString where = attempt.address.isEmpty()
                                  ? attempt.host
                                  : attempt.host + QStringLiteral(" (") + attempt.address + QLatin1Char(')');
        // libpq's message belongs to the connection, so it is copied before PQfinish frees it.
        failure = timedOut ? QStringLiteral("%1 did not answer in time").arg(where)
                           : where + QStringLiteral(": ") + Text(pq->PQerrorMessage(trying));
        // The server's answer, when one came, says more than an address that was silent; one
        // that took the connection and then said nothing in time did not answer.
        if (!timedOut) furthest = std::max(furthest, reached);
        pq->PQfinish(trying);
    }
    if (!connection) {
        if (abandon && abandon()) failure = QStringLiteral("abandoned at the end of the game");
        throw LinkError(furthest, QStringLiteral("connecting to the school's server: ") + failure);
    }
}

ServerLink::~ServerLink() {
    if (connection) Pq()->PQfinish(connection);
}

// Runs one statement, its values sent apart from the SQL as text for $1, $2 and so on, and returns
// the rows as text. A null QString goes as NULL, while an empty one that is not null goes as an
// empty text. A failure throws, with `what` at the head of the message.
std::vector<QStringList> ServerLink::Exec(const char* sql, const QStringList& values, const char* what) {
    const PqLibrary* pq = Pq();
    std::vector<QByteArray> texts;
    texts.reserve(values.size());
    std::vector<const char*> pointers;
    for (const QString& value : values) {
        texts.push_back(value.toUtf8());
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    // Held so that PQclear runs on the throw below as well. A null result, as when libpq is out of
    // memory, counts as a fatal error.
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        pq->PQexecParams(connection, sql, int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0),
        Pq()->PQclear);
    const ExecStatusType status = result ? pq->PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Null when the failure was not the server's answer, such as a lost connection: the error
        // then carries no SQLSTATE.
        const char* state = result ? pq->PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw LinkError(LinkStage::Connected,
                        QString::fromLatin1(what) + QStringLiteral(": ") + Text(pq->PQerrorMessage(connection)),
                        state ? QString::fromLatin1(state) : QString());
    }
    std::vector<QStringList> rows;
    // A statement that returns no rows, such as BEGIN, counts 0 here and gives an empty list.
    const int count = pq->PQntuples(result.get());
    const int columns = status == PGRES_TUPLES_OK ? pq->PQnfields(result.get()) : 0;
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << (pq->PQgetisnull(result.get(), r, c) ? QString()
                                                        : QString::fromUtf8(pq->PQgetvalue(result.get(), r, c)));
        rows.push_back(row);
    }
    return rows;
}

// Runs `work` between BEGIN and COMMIT, and passes on whatever it throws after a ROLLBACK. Not to
// be nested: PostgreSQL only warns at a second BEGIN, and the inner COMMIT would end the outer
// transaction.
void ServerLink::InTransaction(const char* what, const std::function<void()>& work) {
    Exec("BEGIN", {}, what);
    try {
        work();
    } catch (...) {
        try {
            Exec("ROLLBACK", {}, what);
        } catch (const StoreError&) {
            // The connection is lost: the server rolls back itself, and the first error says why.
        }
        throw;
    }
    // Outside the try: when this fails through a lost connection, the caller cannot know whether
    // the server committed. The sender then sends the same records again.
    Exec("COMMIT", {}, what);
}

// The socket stays libpq's: a caller may shut it down to break a wait, but must not close it.
int ServerLink::Socket() const {
    return Pq()->PQsocket(connection);
}

bool ServerLink::Encrypted() const {
    return Pq()->PQsslInUse(connection) != 0;
}

}  // namespace record
