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
#include <QVariant>

#include <sys/stat.h>

#include <chrono>
#include <thread>

Q_LOGGING_CATEGORY(LogRecord, "vostrel.record", QtWarningMsg)

namespace record {

namespace {

// SQLite's result codes for a damaged file, as the driver reports them.
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteNotADatabase = QStringLiteral("26");
const QString SqliteBusy = QStringLiteral("5");

QString NewConnectionName() {
    static QAtomicInteger<int> count = 0;
    return QStringLiteral("vostrel-record-%1").arg(count.fetchAndAddRelaxed(1));
}

const char* EndingCode(game::Ending ending) {
    switch (ending) {
    case game::Ending::Won:
        return "won";
    case game::Ending::LostOnErrors:
        return "lost_on_errors";
    case game::Ending::LostOnTime:
        return "lost_on_time";
    case game::Ending::Left:
        return "left";
    }
    return "left";
}

void Pragma(QSqlDatabase& database, const QString& sql) {
    QSqlQuery query(database);
    if (!query.exec(sql)) throw StoreError(query.lastError(), "setting up the file");
}

// Switching a new file to its write-ahead journal needs the file to itself: a second game
// making the same new file at the same moment is told "busy" at once, without SQLite's busy
// wait, so the switch is tried again for as long as a write would wait.
void JournalInWal(QSqlDatabase& database, int busyTimeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        QSqlQuery query(database);
        if (query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return;
        if (query.lastError().nativeErrorCode() != SqliteBusy || std::chrono::steady_clock::now() >= deadline)
            throw StoreError(query.lastError(), "setting up the file");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

StoreError::StoreError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind(kind) {}

StoreError::StoreError(const QSqlError& error, const char* what)
    : std::runtime_error(std::string(what) + ": " + error.text().toStdString()),
      kind(error.nativeErrorCode() == SqliteCorrupt || error.nativeErrorCode() == SqliteNotADatabase ? Kind::Damaged
                                                                                                     : Kind::Other) {}

QString RecordFile(const QString& folder) {
    return folder + QStringLiteral("/vostrel.sqlite");
}

QString DataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/vostrel");
}

Store::Store(const QString& file, int busyTimeoutMs, Access access) : connection(NewConnectionName()) {
    const bool readOnly = access == Access::ReadOnly;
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
    try {
        if (!database.isValid()) throw StoreError(StoreError::Kind::Other, QStringLiteral("no SQLite driver for Qt"));
        database.setDatabaseName(file);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs) +
                                   (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!database.open()) throw StoreError(database.lastError(), "opening the record");
        if (readOnly) {
            CheckVersion(database);
            return;
        }
        JournalInWal(database, busyTimeoutMs);
        Pragma(database, QStringLiteral("PRAGMA synchronous=FULL"));
        Pragma(database, QStringLiteral("PRAGMA foreign_keys=ON"));
        Migrate(database, Dialect::SQLite);
    } catch (...) {
        // No destructor runs for a store that failed to open: its connection goes here, and with
        // it the file it held open.
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw;
    }
}

Store::~Store() {
    {
        QSqlDatabase database = QSqlDatabase::database(connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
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

    Statement find(Database(),
                   "SELECT id, operation, max_number, constant_on, constant_value, clock_on, time_limit,"
                   " max_errors, operations_to_win, sound_on FROM players WHERE name = ?",
                   "reading a player");
    find << name;
    QSqlQuery& row = find.Run();
    if (!row.next()) throw StoreError(StoreError::Kind::Other, QStringLiteral("the player just added is missing"));
    Player player;
    player.id = row.value(0).toLongLong();
    player.name = name;
    player.settings = ReadSettings(row, 1);
    return player;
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

std::int64_t Store::AddGame(std::int64_t playerId, const game::Settings& settings, game::Milliseconds at) {
    Statement add(Database(),
                  "INSERT INTO games (player_id, started_at, operation, max_number, constant_on, constant_value,"
                  " clock_on, time_limit, max_errors, operations_to_win, sound_on)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  "adding a game");
    add << qint64(playerId) << qint64(at);
    BindSettings(add, settings);
    return add.RunForKey();
}

void Store::EndGame(std::int64_t gameId, game::Ending ending, game::Milliseconds at) {
    Statement end(Database(), "UPDATE games SET ended_at = ?, ending = ? WHERE id = ? AND ended_at IS NULL",
                  "ending a game");
    end << qint64(at) << QString::fromLatin1(EndingCode(ending)) << qint64(gameId);
    end.Run();
}

void Store::AddAnswer(std::int64_t gameId, const game::Problem& problem, const std::string& typed,
                      game::Outcome outcome, game::Milliseconds tookMs, game::Milliseconds at) {
    Statement add(Database(),
                  "INSERT INTO answers (game_id, answered_at, operation, a, b, typed, outcome, duration_ms)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  "adding an answer");
    add << qint64(gameId) << qint64(at) << problem.operation << problem.first << problem.second
        << QString::fromStdString(typed) << QString::fromLatin1(OutcomeCode(outcome)) << qint64(tookMs);
    add.Run();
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
