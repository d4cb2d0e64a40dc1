#include "store.h"

#include "kept.h"
#include "log.h"
#include "names.h"
#include "schema.h"
#include "statement.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// Debug and info messages of this category are off unless a logging rule turns them on.
Q_LOGGING_CATEGORY(LogRecord, "vostrel.record", QtWarningMsg)

namespace record {

namespace {

// SQLite's primary result codes: the file is locked; it cannot be opened, is read-only, cannot
// be read or written, or its disk is full.
constexpr int SqliteBusy = 5;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;

int PrimaryCode(const StoreError& error) {
    return error.code.toInt() & 0xff;
}

// Qt keeps connections in one registry for the whole process, and adding a name twice replaces the
// first connection. The atomic count keeps names apart even across threads: vostrel-record-0, then
// vostrel-record-1. Relaxed order is enough, as only uniqueness matters.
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

// SQLite opens whatever is at the path: a pipe would hold the open (or its first read) for
// ever, a device would be read as a database. Only a regular file, or none, is a record.
void CheckIsRegular(const QString& file, bool mayBeMissing) {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) {
        if (errno == ENOENT && mayBeMissing) {
            info.st_mode = S_IFREG;
        } else if (errno == ENOENT) {
            throw StoreError(StoreError::Kind::Other, QStringLiteral("the record file is missing"));
        } else {
            throw StoreError(StoreError::Kind::Other, QStringLiteral("the record file cannot be reached: %1")
                                                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    if (S_ISDIR(info.st_mode))
        throw StoreError(StoreError::Kind::Folder, QStringLiteral("the record file is a folder"));
    if (!S_ISREG(info.st_mode))
        throw StoreError(StoreError::Kind::NotAFile, QStringLiteral("the record file is not a regular file"));
    // SQLite opens its journals as it opens the file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray journal = QFile::encodeName(file + QLatin1String(suffix));
        if (::stat(journal.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            throw StoreError(
                StoreError::Kind::Other,
                QStringLiteral("the record's journal %1 is not a regular file").arg(QLatin1String(suffix)));
    }
}

// The folder holds children's answers: the user's alone.
void MakeFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir()) return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // Made meanwhile by another program is made; a file of that name is not.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !(errno == EEXIST && QFileInfo(folder).isDir())) {
        StoreError error(StoreError::Kind::Other, QStringLiteral("the record's folder %1 cannot be made: %2")
                                                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        // As SQLite says of a file it cannot open, so that a reader tells it alike.
        error.code = QString::number(SqliteCantOpen);
        throw error;
    }
}

QSqlDatabase AddSqlite(const QString& connection, const QString& name, const QString& options) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!database.isValid()) throw StoreError(StoreError::Kind::Other, QStringLiteral("no SQLite driver for Qt"));
    database.setDatabaseName(name);
    database.setConnectOptions(options);
    return database;
}

// Opens `name` read-only and checks its version; the connection is left closed on failure.
void OpenReader(QSqlDatabase& database) {
    if (!database.open()) throw StoreError(database.lastError(), "opening the record");
    try {
        CheckVersion(database);
    } catch (...) {
        database.close();
        throw;
    }
}

// A reader of a WAL file needs its shared-memory file beside it, made when missing: in a folder
// that cannot be written it cannot be. With no journal beside it, the file holds all there is
// and is read as immutable (no lock, no shared memory); with one, the file and its journal are
// copied to a private folder and read there, so nothing written before the journal was merged
// back is left out.
std::unique_ptr<QTemporaryDir> OpenReadOnly(const QString& connection, const QString& file, int busyTimeoutMs) {
    const QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(busyTimeoutMs);
    QSqlDatabase database = AddSqlite(connection, file, options);
    try {
        OpenReader(database);
        return nullptr;
    } catch (const StoreError& error) {
        const int code = PrimaryCode(error);
        if (error.kind == StoreError::Kind::Damaged ||
            (code != SqliteCantOpen && code != SqliteReadOnly && code != SqliteIoError && code != SqliteFull))
            throw;
        qCInfo(LogRecord, "the record %s is read without its folder: %s", qUtf8Printable(file), error.what());
    }
    const QFileInfo journal(file + QStringLiteral("-wal"));
    if (!journal.exists() || (journal.isFile() && journal.size() == 0)) {
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        url.setQuery(QStringLiteral("immutable=1"));
        database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        database.setConnectOptions(options + QStringLiteral(";QSQLITE_OPEN_URI"));
        OpenReader(database);
        return nullptr;
    }
    auto copy = std::make_unique<QTemporaryDir>();
    const QString copied = copy->filePath(QStringLiteral("vostrel.sqlite"));
    CheckIsRegular(journal.filePath(), false);
    if (!copy->isValid() || !QFile::copy(file, copied) ||
        !QFile::copy(journal.filePath(), copied + QStringLiteral("-wal")))
        throw StoreError(StoreError::Kind::Other,
                         QStringLiteral("the record cannot be read where it is, nor copied to be read"));
    database.setDatabaseName(copied);
    OpenReader(database);
    return copy;
}

std::unique_ptr<QTemporaryDir> OpenFile(const QString& connection, const QString& file, int busyTimeoutMs,
                                        Store::Access access) {
    IgnoreFileSizeSignal();
    const bool readOnly = access == Store::Access::ReadOnly;
    // SQLite would make a missing file even for a reader's failed open: none is made here.
    if (readOnly) {
        CheckIsRegular(file, false);
        return OpenReadOnly(connection, file, busyTimeoutMs);
    }
    MakeFolder(file);
    CheckIsRegular(file, true);
    QSqlDatabase database = AddSqlite(connection, file, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!database.open()) throw StoreError(database.lastError(), "opening the record");
    Pragma(database, QStringLiteral("PRAGMA journal_mode=WAL"), busyTimeoutMs);
    Pragma(database, QStringLiteral("PRAGMA synchronous=FULL"), busyTimeoutMs);
    // A small page cache: SQLite's own (2 MB) would fill with the pages the opening check
    // reads of a long record and hold them all game, for a writer that only appends.
    Pragma(database, QStringLiteral("PRAGMA cache_size=-256"), busyTimeoutMs);
    Pragma(database, QStringLiteral("PRAGMA foreign_keys=ON"), busyTimeoutMs);
    Migrate(database, Dialect::SQLite);
    return nullptr;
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
        copy = OpenFile(connection, file, busyTimeoutMs, access);
        QSqlDatabase database = Database();
        version = access == Access::ReadOnly ? CheckVersion(database) : LatestSchemaVersion();
    } catch (...) {
        Forget(connection);
        throw;
    }
}

Store::Store(const ServerAddress& address) : connection(NewConnectionName()), server(true) {
    IgnoreFileSizeSignal();
    try {
        OpenServer(connection, address);
        version = LatestSchemaVersion();
    } catch (...) {
        Forget(connection);
        throw;
    }
}

Store::~Store() {
    Forget(connection);
}

// The handle shares the Store's connection: use it on the thread that made the Store, and drop it
// before the Store is destroyed.
QSqlDatabase Store::Database() const {
    return QSqlDatabase::database(connection, false);
}

Player Store::FindOrAddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now) {
    if (std::optional<Player> player = FindPlayer(name)) return *player;
    // Two games may make the same new player at once: the second finds it made.
    Statement add(Database(),
                  "INSERT INTO players (name, name_key, created_at, operation, max_number, constant_on,"
                  " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, practice,"
                  " threshold_ms, locked) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                  "adding a player");
    add << KeptName(name) << NameKey(name) << qint64(now);
    BindSettings(add, settings);
    add.Run();

    const std::optional<Player> player = FindPlayer(name);
    if (!player) throw StoreError(StoreError::Kind::Other, QStringLiteral("the player just added is missing"));
    return *player;
}

void Store::AddPlayer(const QString& name, const game::Settings& settings, game::Milliseconds now) {
    Statement add(Database(),
                  "INSERT INTO players (name, name_key, created_at, operation, max_number, constant_on,"
                  " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, practice,"
                  " threshold_ms, locked) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  "adding a player");
    add << name << NameKey(name) << qint64(now);
    BindSettings(add, settings);
    add.Run();
}

std::optional<Player> Store::FindPlayer(const QString& name) {
    {
        Statement find(Database(), (SelectPlayer(version) + " WHERE name = ?").c_str(), "reading a player");
        find << name;
        QSqlQuery& row = find.Run();
        if (row.next()) return ReadPlayer(row);
    }
    // Compared here, not by the key's column: a record read as it is may be of a version
    // without it. A family's or a class's players are a few dozen.
    const QString key = NameKey(name);
    Statement all(Database(), (SelectPlayer(version) + " ORDER BY id").c_str(), "reading the players");
    QSqlQuery& row = all.Run();
    while (row.next())
        if (NameKey(row.value(1).toString()) == key) return ReadPlayer(row);
    return std::nullopt;
}

void Store::SaveSettings(std::int64_t playerId, const game::Settings& settings) {
    Statement save(Database(),
                   "UPDATE players SET operation = ?, max_number = ?, constant_on = ?, constant_value = ?,"
                   " clock_on = ?, time_limit = ?, max_errors = ?, operations_to_win = ?, sound_on = ?,"
                   " practice = ?, threshold_ms = ?, locked = ? WHERE id = ?",
                   "keeping the settings");
    BindSettings(save, settings);
    save << qint64(playerId);
    save.Run();
}

void Store::SaveGameSettings(std::int64_t playerId, const game::Settings& settings) {
    Statement save(Database(),
                   "UPDATE players SET operation = ?, max_number = ?, constant_on = ?, constant_value = ?,"
                   " clock_on = ?, time_limit = ?, max_errors = ?, operations_to_win = ?, sound_on = ? WHERE id = ?",
                   "keeping the settings");
    const game::Settings& s = settings;
    save << s.operation << s.maxNumber << int(s.constantOn) << s.constantValue << int(s.clockOn) << s.timeLimit
         << s.maxErrors << s.operationsToWin << int(s.soundOn) << qint64(playerId);
    save.Run();
}

// Touches one column, so the player's other stored settings stay as they are.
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
            " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, practice,"
            " threshold_ms, locked, host, uid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT (uid) DO NOTHING") +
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

// The test for NULL lets the first ending stand: a second call for the same game matches no row
// and passes silently.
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
    // The answer and its figures together, or neither: a savepoint is its own transaction when
    // the caller has none, and a part of the caller's when it has.
    QSqlDatabase database = Database();
    QSqlQuery savepoint(database);
    if (!savepoint.exec(QStringLiteral("SAVEPOINT answer")))
        throw StoreError(savepoint.lastError(), "adding an answer");
    try {
        const std::int64_t key = add.RunForKey(false);
        if (key != 0) KeepAnswer(database, gameId, problem, outcome, tookMs, at);
        if (!savepoint.exec(QStringLiteral("RELEASE answer")))
            throw StoreError(savepoint.lastError(), "adding an answer");
        return key;
    } catch (...) {
        QSqlQuery undo(database);
        undo.exec(QStringLiteral("ROLLBACK TO answer"));
        undo.exec(QStringLiteral("RELEASE answer"));
        throw;
    }
}

std::vector<game::PastTry> Store::PastTries(std::int64_t playerId, std::int32_t operation) {
    Statement select(Database(),
                     "SELECT x.a, x.b, x.outcome = 'right', x.duration_ms, x.answered_at"
                     " FROM games g JOIN answers x ON x.game_id = g.id AND x.operation = ?"
                     " WHERE g.player_id = ? AND x.outcome <> 'not_a_number' ORDER BY g.started_at, g.id, x.id",
                     "reading a player's tries");
    select << operation << qint64(playerId);
    QSqlQuery& row = select.Run();
    std::vector<game::PastTry> tries;
    while (row.next())
        tries.push_back({{operation, row.value(0).toInt(), row.value(1).toInt()},
                         {row.value(2).toInt() != 0, row.value(3).toLongLong(), row.value(4).toLongLong()}});
    return tries;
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

void IgnoreFileSizeSignal() {
    // Ignored, the write past the limit fails with EFBIG, and SQLite reports it as any failed
    // write.
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) != 0) return;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
}

QString SetAside(const QString& file, const QDateTime& when) {
    const QStringList journals = {QStringLiteral("-wal"), QStringLiteral("-shm")};
    const auto taken = [&journals](const QString& name) {
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) return true;
        for (const QString& suffix : journals)
            if (QFileInfo::exists(name + suffix) || QFileInfo(name + suffix).isSymLink()) return true;
        return false;
    };
    // A name whose journals' names are free too: a journal left from an earlier setting aside
    // must not keep this one's from going along.
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss"));
    QString aside = file + QStringLiteral(".endommage-") + stamp;
    for (int n = 2; taken(aside); ++n) aside = file + QStringLiteral(".endommage-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(file, aside)) return {};
    // The journal goes with its file: a new file must never take up the old one's. One that
    // cannot go brings everything back where it was.
    QStringList moved;
    for (const QString& suffix : journals) {
        if (!QFileInfo::exists(file + suffix)) continue;
        if (QFile::rename(file + suffix, aside + suffix)) {
            moved << suffix;
            continue;
        }
        for (const QString& back : moved) QFile::rename(aside + back, file + back);
        QFile::rename(aside, file);
        return {};
    }
    return aside;
}

namespace {

const QString LostSuffix = QStringLiteral(".perdues-");

// This process's side file: ".perdues-HOST-PID-TOKEN", the machine's name for a home folder
// shared between machines, the process to tell whether it still runs, and a token of the
// process's own, so that a process given an ended one's number never takes up its count.
QString LostFile(const QString& file) {
    static const QString token = QUuid::createUuid().toString(QUuid::Id128);
    return file + LostSuffix + QSysInfo::machineHostName() + QLatin1Char('-') + QString::number(::getpid()) +
           QLatin1Char('-') + token;
}

// The host and process of a side file's name; none for anything else (a side file being
// written, under a name of its own).
std::optional<std::pair<QString, pid_t>> KeeperOf(const QString& name) {
    static const QRegularExpression form(QStringLiteral("\\.perdues-(.+)-([0-9]+)-[0-9a-f]{32}\\z"));
    const QRegularExpressionMatch match = form.match(name);
    bool isNumber = false;
    const pid_t pid = match.hasMatch() ? match.captured(2).toInt(&isNumber) : 0;
    if (!isNumber || pid <= 0) return std::nullopt;
    return std::pair{match.captured(1), pid};
}

// Is the process that kept the count still running? One of another machine cannot be asked: it
// is taken for ended.
bool StillRunning(const std::pair<QString, pid_t>& keeper) {
    if (keeper.first != QSysInfo::machineHostName()) return false;
    if (::kill(keeper.second, 0) != 0 && errno != EPERM) return false;
    // A process that has ended but is not yet reaped is still there to be asked.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(keeper.second));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.read(1024);
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || end + 2 >= line.size() || line[end + 2] != 'Z';
}

// The longest side file read.
constexpr qint64 LostFileLimit = 4096;

void NoteLostOfEndedRuns(Store& store, const QString& file, game::Milliseconds now) {
    const QFileInfo record(file);
    const QStringList kept =
        QDir(record.absolutePath()).entryList({record.fileName() + LostSuffix + QLatin1Char('*')}, QDir::Files);
    for (const QString& name : kept) {
        const auto keeper = KeeperOf(name);
        if (!keeper || StillRunning(*keeper)) continue;
        const QString path = record.absoluteDir().filePath(name);
        QFile side(path);
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size > LostFileLimit || !side.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(side.readAll()).split(QLatin1Char('\n'));
        side.close();
        const QStringList numbers = lines.value(0).split(QLatin1Char(' '));
        bool sinceRead = false, countRead = false;
        const game::Milliseconds since = numbers.value(0).toLongLong(&sinceRead);
        const int count = numbers.value(1).toInt(&countRead);
        if (sinceRead && countRead && count == 0) {
            // Reserved by a game that lost nothing before it was ended.
        } else if (sinceRead && countRead && count > 0) {
            // Kept for the next opening when the note cannot be written now (a full disk).
            try {
                store.AddNote(QStringLiteral("interrupted"), now, since, count, lines.value(1));
            } catch (const StoreError& error) {
                qCWarning(LogRecord, "the count of lost answers %s cannot be noted yet: %s", qUtf8Printable(path),
                          error.what());
                continue;
            }
        } else {
            qCWarning(LogRecord, "the count of lost answers %s cannot be read", qUtf8Printable(path));
        }
        if (!QFile::remove(path)) qCWarning(LogRecord, "%s cannot be removed", qUtf8Printable(path));
    }
}

}  // namespace

bool FoundDamaged(const QString& file) {
    try {
        Store(file, BusyTimeoutMs, Store::Access::ReadOnly).Check();
        return false;
    } catch (const StoreError& error) {
        return error.kind == StoreError::Kind::Damaged;
    }
}

std::unique_ptr<Store> OpenRecord(const QString& file, game::Milliseconds now, Damage damage, Checking checking) {
    QString why = QStringLiteral("found by its writer");
    if (damage == Damage::Unknown) {
        try {
            // Checked by a reader first: a writer's connection closed on a damaged file would
            // fold its journal into it, or drop a journal it cannot read, before it goes aside.
            // A file the reader cannot take otherwise (being made by another program, of an
            // older schema) is the writer's to open.
            if (QFileInfo::exists(file)) {
                try {
                    Store reader(file, BusyTimeoutMs, Store::Access::ReadOnly);
                    if (checking == Checking::Now) reader.Check();
                } catch (const StoreError& error) {
                    if (error.kind == StoreError::Kind::Damaged) throw;
                }
            }
            auto store = std::make_unique<Store>(file, BusyTimeoutMs);
            NoteLostOfEndedRuns(*store, file, now);
            return store;
        } catch (const StoreError& error) {
            if (error.kind != StoreError::Kind::Damaged) throw;
            why = QString::fromUtf8(error.what());
        }
    }
    qCWarning(LogRecord, "the record %s is damaged: %s", qUtf8Printable(file), qUtf8Printable(why));
    const QString aside = SetAside(file, QDateTime::fromMSecsSinceEpoch(now));
    if (aside.isEmpty()) {
        qCWarning(LogRecord, "the damaged record %s could not be set aside", qUtf8Printable(file));
        throw StoreError(StoreError::Kind::Damaged, QStringLiteral("the damaged record could not be set aside"));
    }
    qCWarning(LogRecord, "the damaged record is kept as %s; a new one is started", qUtf8Printable(aside));
    auto store = std::make_unique<Store>(file, BusyTimeoutMs);
    // The file aside keeps its name, which says what happened, should the note not be written.
    try {
        store->AddNote(QStringLiteral("damaged"), now, now, 0, aside);
    } catch (const StoreError& error) {
        qCWarning(LogRecord, "the note of the damaged record cannot be written: %s", error.what());
    }
    NoteLostOfEndedRuns(*store, file, now);
    return store;
}

namespace {

// A side file is this long, its text padded with blanks: kept up to date in place, it needs no
// new room on a full disk and stays within a file-size limit.
constexpr qint64 LostFileSize = 512;

QByteArray LostText(game::Milliseconds since, int count, const QString& why) {
    QByteArray text = QStringLiteral("%1 %2\n").arg(since).arg(count).toUtf8();
    QString reason = why;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (text.size() + reason.toUtf8().size() + 1 > LostFileSize) reason.chop(1);
    text += reason.toUtf8() + '\n';
    text.append(LostFileSize - text.size(), ' ');
    return text;
}

bool ReplaceLost(const QString& file, const QByteArray& text) {
    QSaveFile side(LostFile(file));
    return side.open(QIODevice::WriteOnly) && side.write(text) == text.size() && side.commit();
}

}  // namespace

bool ReserveLost(const QString& file) {
    return ReplaceLost(file, LostText(0, 0, {}));
}

bool KeepLost(const QString& file, game::Milliseconds since, int count, const QString& why) {
    const QByteArray text = LostText(since, count, why);
    const int fd = ::open(QFile::encodeName(LostFile(file)).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        const bool inPlace = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == LostFileSize &&
                             ::pwrite(fd, text.constData(), std::size_t(text.size()), 0) == text.size() &&
                             ::fdatasync(fd) == 0;
        ::close(fd);
        if (inPlace) return true;
    }
    return ReplaceLost(file, text);
}

void ForgetLost(const QString& file) {
    const QString side = LostFile(file);
    if (QFileInfo::exists(side) && !QFile::remove(side))
        qCWarning(LogRecord, "%s cannot be removed", qUtf8Printable(side));
}

}  // namespace record
