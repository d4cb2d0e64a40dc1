#include "store.h"

#include "log.h"
#include "schema.h"
#include "statement.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(LogRecord, "vostrel.record", QtWarningMsg)

namespace record {

namespace {

// SQLite's result codes for a damaged file, as the driver reports them.
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteNotADatabase = QStringLiteral("26");
constexpr int SqliteBusy = 5;

QString NewConnectionName() {
    static QAtomicInteger<int> count = 0;
    return QStringLiteral("vostrel-record-%1").arg(count.fetchAndAddRelaxed(1));
}

const char* OutgoingCode(Outgoing kind) {
    switch (kind) {
    case Outgoing::Game:
        return "game";
    case Outgoing::Answer:
        return "answer";
    case Outgoing::End:
        return "end";
    case Outgoing::Settings:
        return "settings";
    }
    return "game";
}

Outgoing OutgoingFromCode(const QString& code) {
    if (code == QLatin1String("answer")) return Outgoing::Answer;
    if (code == QLatin1String("end")) return Outgoing::End;
    if (code == QLatin1String("settings")) return Outgoing::Settings;
    return Outgoing::Game;
}

// The longest a class machine waits for the server to answer a connection, in seconds: libpq's
// smallest. Closing the game never waits longer on a dead server.
constexpr int ConnectTimeoutS = 2;

// Qt's driver passes its options on to libpq as they are, a semicolon standing for a blank:
// each value is quoted as libpq reads it, and one holding a semicolon cannot be passed.
QString ConnectOptions(const ServerAddress& server) {
    std::vector<std::pair<QString, QString>> options = server.options;
    const auto set = [&options](const char* keyword, const QString& value, bool keepGiven) {
        for (auto& [k, v] : options)
            if (k == QLatin1String(keyword)) {
                if (!keepGiven) v = value;
                return;
            }
        options.emplace_back(QString::fromLatin1(keyword), value);
    };
    bool isNumber = false;
    const int given = server.Option(QStringLiteral("connect_timeout")).value_or(QString()).toInt(&isNumber);
    set("connect_timeout", QString::number(isNumber && given > 0 ? std::min(given, ConnectTimeoutS) : ConnectTimeoutS),
        false);
    // A server that stops answering in the middle of a write is given up within seconds, not
    // after the system's quarter of an hour of retransmissions.
    set("tcp_user_timeout", QStringLiteral("5000"), true);
    set("keepalives_idle", QStringLiteral("10"), true);
    set("keepalives_interval", QStringLiteral("2"), true);
    set("keepalives_count", QStringLiteral("3"), true);
    set("application_name", QStringLiteral("vostrel"), true);
    QStringList parts;
    for (auto [keyword, value] : options) {
        if (value.contains(QLatin1Char(';')))
            throw StoreError(StoreError::Kind::Other,
                             QStringLiteral("the server's setting %1 holds a semicolon, which Qt's driver cannot pass")
                                 .arg(keyword));
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        parts << keyword + QStringLiteral("='") + value + QLatin1Char('\'');
    }
    return parts.join(QLatin1Char(';'));
}

// Setting the journal's mode takes the whole file: a second program (or the sender) opening
// the same new file at the same moment is told at once that it is busy, without the busy
// timeout's wait, so the wait is here.
void Pragma(QSqlDatabase& database, const QString& sql, int busyTimeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        QSqlQuery query(database);
        if (query.exec(sql)) return;
        const QSqlError error = query.lastError();
        bool isNumber = false;
        const int code = error.nativeErrorCode().toInt(&isNumber);
        if (!isNumber || (code & 0xff) != SqliteBusy || std::chrono::steady_clock::now() > deadline)
            throw StoreError(error, "setting up the file");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

StoreError::StoreError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind(kind) {}

StoreError::StoreError(const QSqlError& error, const char* what)
    : std::runtime_error(std::string(what) + ": " + error.text().toStdString()),
      kind(error.nativeErrorCode() == SqliteCorrupt || error.nativeErrorCode() == SqliteNotADatabase ? Kind::Damaged
                                                                                                     : Kind::Other),
      code(error.nativeErrorCode()) {}

bool StoreError::Refused() const {
    return code.size() == 5 && (code.startsWith(QLatin1String("22")) || code.startsWith(QLatin1String("23")));
}

Origin Origin::Here() {
    return Origin{QSysInfo::machineHostName(), QUuid::createUuid().toString(QUuid::WithoutBraces)};
}

QString RecordFile(const QString& folder) {
    return folder + QStringLiteral("/vostrel.sqlite");
}

QString DataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/vostrel");
}

namespace {

void OpenFile(const QString& connection, const QString& file, int busyTimeoutMs, Store::Access access) {
    const bool readOnly = access == Store::Access::ReadOnly;
    // SQLite would make a missing file even for a reader's failed open: none is made here.
    if (readOnly && !QFileInfo::exists(file))
        throw StoreError(StoreError::Kind::Other, QStringLiteral("the record file is missing"));
    // The folder holds children's answers: the user's alone.
    const QString folder = QFileInfo(file).absolutePath();
    if (!readOnly && !QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }

    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!database.isValid()) throw StoreError(StoreError::Kind::Other, QStringLiteral("no SQLite driver for Qt"));
    database.setDatabaseName(file);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs) +
                               (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!database.open()) throw StoreError(database.lastError(), "opening the record");
    if (readOnly) {
        CheckVersion(database);
        return;
    }
    Pragma(database, QStringLiteral("PRAGMA journal_mode=WAL"), busyTimeoutMs);
    Pragma(database, QStringLiteral("PRAGMA synchronous=FULL"), busyTimeoutMs);
    // A small page cache: SQLite's own (2 MB) would fill with the pages the opening check
    // reads of a long record and hold them all game, for a writer that only appends.
    Pragma(database, QStringLiteral("PRAGMA cache_size=-256"), busyTimeoutMs);
    Pragma(database, QStringLiteral("PRAGMA foreign_keys=ON"), busyTimeoutMs);
    Migrate(database, Dialect::SQLite);
}

void OpenServer(const QString& connection, const ServerAddress& address) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!database.isValid())
        throw StoreError(StoreError::Kind::Other, QStringLiteral("no PostgreSQL driver for Qt (libqt6sql6-psql)"));
    database.setHostName(address.host);
    if (address.port > 0) database.setPort(address.port);
    database.setDatabaseName(address.database);
    database.setUserName(address.user);
    database.setConnectOptions(ConnectOptions(address));
    if (!database.open()) throw StoreError(database.lastError(), "connecting to the school's server");
    Statement version(database, "SELECT version FROM schema_version", "reading the server's schema version");
    QSqlQuery& row = version.Run();
    const int found = row.next() ? row.value(0).toInt() : 0;
    if (found != LatestSchemaVersion())
        throw StoreError(StoreError::Kind::Other,
                         QStringLiteral("the server's record is of schema version %1, this program's is %2")
                             .arg(found)
                             .arg(LatestSchemaVersion()));
}

void Forget(const QString& connection) {
    {
        QSqlDatabase database = QSqlDatabase::database(connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

}  // namespace

// A connection that could not be opened is forgotten at once: a sender trying a server that is
// away every few seconds all day leaves nothing behind.
Store::Store(const QString& file, int busyTimeoutMs, Access access) : connection(NewConnectionName()) {
    try {
        OpenFile(connection, file, busyTimeoutMs, access);
    } catch (...) {
        Forget(connection);
        throw;
    }
}

Store::Store(const ServerAddress& address) : connection(NewConnectionName()), server(true) {
    try {
        OpenServer(connection, address);
    } catch (...) {
        Forget(connection);
        throw;
    }
}

Store::~Store() {
    Forget(connection);
}

QSqlDatabase Store::Database() const {
    return QSqlDatabase::database(connection, false);
}

Player Store::FindOrAddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now) {
    // Two games may make the same new player at once: the second finds it made.
    Statement add(Database(),
                  "INSERT INTO players (name, created_at, operation, max_number, constant_on, constant_value,"
                  " clock_on, time_limit, max_errors, operations_to_win, sound_on)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (name) DO NOTHING",
                  "adding a player");
    add << name << qint64(now);
    BindSettings(add, settings);
    add.Run();

    const std::optional<Player> player = FindPlayer(name);
    if (!player) throw StoreError(StoreError::Kind::Other, QStringLiteral("the player just added is missing"));
    return *player;
}

std::optional<Player> Store::FindPlayer(const QString& name) {
    Statement find(Database(), (std::string(SelectPlayer) + " WHERE name = ?").c_str(), "reading a player");
    find << name;
    QSqlQuery& row = find.Run();
    if (!row.next()) return std::nullopt;
    return ReadPlayer(row);
}

void Store::SaveSettings(std::int64_t playerId, const game::Settings& settings) {
    Statement save(Database(),
                   "UPDATE players SET operation = ?, max_number = ?, constant_on = ?, constant_value = ?,"
                   " clock_on = ?, time_limit = ?, max_errors = ?, operations_to_win = ?, sound_on = ?"
                   " WHERE id = ?",
                   "keeping the settings");
    BindSettings(save, settings);
    save << qint64(playerId);
    save.Run();
}

void Store::SaveSound(std::int64_t playerId, bool on) {
    Statement save(Database(), "UPDATE players SET sound_on = ? WHERE id = ?", "keeping the sound");
    save << int(on) << qint64(playerId);
    save.Run();
}

std::int64_t Store::AddGame(std::int64_t playerId, const game::Settings& settings, game::Milliseconds at,
                            const Origin& origin) {
    // A game sent again (its first sending's answer lost with the connection) is found, not doubled.
    const std::string sql =
        std::string(
            "INSERT INTO games (player_id, started_at, operation, max_number, constant_on,"
            " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on,"
            " host, uid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO NOTHING") +
        (server ? " RETURNING id" : "");
    Statement add(Database(), sql.c_str(), "adding a game");
    add << qint64(playerId) << qint64(at);
    BindSettings(add, settings);
    add << origin.host << origin.uid;
    if (const std::int64_t key = add.RunForKey(server)) return key;
    Statement find(Database(), "SELECT id FROM games WHERE uid = ?", "finding a game");
    find << origin.uid;
    QSqlQuery& row = find.Run();
    if (!row.next()) throw StoreError(StoreError::Kind::Other, QStringLiteral("the game just added is missing"));
    return row.value(0).toLongLong();
}

void Store::EndGame(std::int64_t gameId, game::Ending ending, game::Milliseconds at) {
    Statement end(Database(), "UPDATE games SET ended_at = ?, ending = ? WHERE id = ? AND ended_at IS NULL",
                  "ending a game");
    end << qint64(at) << QString::fromLatin1(EndingCode(ending)) << qint64(gameId);
    end.Run();
}

std::int64_t Store::AddAnswer(std::int64_t gameId, const game::Problem& problem, const std::string& typed,
                              game::Outcome outcome, game::Milliseconds tookMs, game::Milliseconds at,
                              const Origin& origin) {
    // No conflict target: naming one would need the right to read the answers, which a class
    // machine has not.
    Statement add(Database(),
                  "INSERT INTO answers (game_id, answered_at, operation, a, b, typed, outcome, duration_ms, host, uid)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                  "adding an answer");
    add << qint64(gameId) << qint64(at) << problem.operation << problem.first << problem.second
        << QString::fromStdString(typed) << QString::fromLatin1(OutcomeCode(outcome)) << qint64(tookMs) << origin.host
        << origin.uid;
    if (server) {
        add.Run();
        return 0;
    }
    return add.RunForKey(false);
}

void Store::AddNote(const QString& kind, game::Milliseconds at, game::Milliseconds incompleteSince, int lostAnswers,
                    const QString& detail) {
    Statement add(Database(),
                  "INSERT INTO record_notes (noted_at, kind, incomplete_since, lost_answers, detail)"
                  " VALUES (?, ?, ?, ?, ?)",
                  "adding a note");
    add << qint64(at) << kind << qint64(incompleteSince) << lostAnswers << detail;
    add.Run();
}

void Store::Check() {
    if (server) return;
    QSqlQuery query(Database());
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) throw StoreError(query.lastError(), "checking the file");
    QStringList problems;
    while (query.next()) {
        const QString line = query.value(0).toString();
        if (line != QLatin1String("ok")) problems << line;
    }
    if (!problems.isEmpty())
        throw StoreError(StoreError::Kind::Damaged, QStringLiteral("check: ") + problems.join(QLatin1String("; ")));
}

void Store::InTransaction(const char* what, const std::function<void()>& work) {
    QSqlDatabase database = Database();
    if (!database.transaction()) throw StoreError(database.lastError(), what);
    try {
        work();
    } catch (...) {
        database.rollback();
        throw;
    }
    if (!database.commit()) {
        const QSqlError error = database.lastError();
        database.rollback();
        throw StoreError(error, what);
    }
}

void Store::Queue(Outgoing kind, std::int64_t ref) {
    Statement add(Database(), "INSERT INTO outbox (kind, ref) VALUES (?, ?)", "queueing for the server");
    add << QString::fromLatin1(OutgoingCode(kind)) << qint64(ref);
    add.Run();
}

std::vector<Queued> Store::Pending(int limit) {
    Statement select(Database(), "SELECT id, kind, ref FROM outbox ORDER BY id LIMIT ?", "reading the queue");
    select << limit;
    QSqlQuery& row = select.Run();
    std::vector<Queued> queued;
    while (row.next())
        queued.push_back(
            Queued{row.value(0).toLongLong(), OutgoingFromCode(row.value(1).toString()), row.value(2).toLongLong()});
    return queued;
}

void Store::Sent(std::int64_t lastId) {
    Statement forget(Database(), "DELETE FROM outbox WHERE id <= ?", "emptying the queue");
    forget << qint64(lastId);
    forget.Run();
}

QString SetAside(const QString& file, const QDateTime& when) {
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss"));
    QString aside = file + QStringLiteral(".endommage-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = file + QStringLiteral(".endommage-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(file, aside)) return {};
    // The journal goes with its file: a new file must never take up the old one's.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(file + suffix)) QFile::rename(file + suffix, aside + suffix);
    return aside;
}

}  // namespace record
