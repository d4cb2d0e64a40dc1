#include "schema.h"

#include "error.h"
#include "kept.h"
#include "names.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace record {

namespace {

// "{ID}" stands for the one thing the systems spell differently: a key the database numbers.
// A statement for the machine's own file only is made in an SQLite file alone.
// A step may also be work of the program's own on the rows already there, which no statement
// can do (a new database has no rows: the school's script needs none of it).
// A step made on a server only is the server's way of what SQLite does otherwise.
enum class Where { Everywhere, LocalFileOnly, ServerOnly };
// On a school's server the same work is done by the upgrade script, in SQL of its own.
using Fill = void (*)(QSqlDatabase& database);
struct Step {
    Step(const char* sql, Where where = Where::Everywhere) : sql(sql), where(where) {}
    Step(Fill fill, const char* onServer, Where where = Where::Everywhere)
        : sql(nullptr), where(where), fill(fill), onServer(onServer) {}
    const char* sql;
    Where where;
    Fill fill = nullptr;
    const char* onServer = nullptr;
};

void FillNameKeys(QSqlDatabase& database);
struct Migration {
    int version;
    std::vector<Step> statements;
};

bool MadeIn(const Step& step, Dialect dialect) {
    if (step.where == Where::LocalFileOnly) return dialect == Dialect::SQLite;
    if (step.where == Where::ServerOnly) return dialect == Dialect::PostgreSQL;
    return true;
}

// Never change a migration once released: add the next one.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = {
        {1,
         {
             // A player and the settings of the player's games. Booleans are 0 or 1.
             "CREATE TABLE players ("
             " id {ID},"
             " name VARCHAR(40) NOT NULL UNIQUE,"
             " created_at BIGINT NOT NULL,"
             " operation INTEGER NOT NULL CHECK (operation BETWEEN 0 AND 2),"
             " max_number INTEGER NOT NULL,"
             " constant_on SMALLINT NOT NULL,"
             " constant_value INTEGER NOT NULL,"
             " clock_on SMALLINT NOT NULL,"
             " time_limit INTEGER NOT NULL,"
             " max_errors INTEGER NOT NULL,"
             " operations_to_win INTEGER NOT NULL,"
             " sound_on SMALLINT NOT NULL)",
             // A game, with the settings in force at its start; no end yet while it is played
             // (or when its program was killed).
             "CREATE TABLE games ("
             " id {ID},"
             " player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,"
             " started_at BIGINT NOT NULL,"
             " ended_at BIGINT,"
             " ending VARCHAR(16) CHECK (ending IN ('won', 'lost_on_errors', 'lost_on_time', 'left')),"
             " operation INTEGER NOT NULL,"
             " max_number INTEGER NOT NULL,"
             " constant_on SMALLINT NOT NULL,"
             " constant_value INTEGER NOT NULL,"
             " clock_on SMALLINT NOT NULL,"
             " time_limit INTEGER NOT NULL,"
             " max_errors INTEGER NOT NULL,"
             " operations_to_win INTEGER NOT NULL,"
             " sound_on SMALLINT NOT NULL)",
             "CREATE INDEX games_by_player ON games (player_id, started_at)",
             // An answer judged: the problem, the text typed, what it was and how long it took.
             "CREATE TABLE answers ("
             " id {ID},"
             " game_id BIGINT NOT NULL REFERENCES games (id) ON DELETE CASCADE,"
             " answered_at BIGINT NOT NULL,"
             " operation INTEGER NOT NULL,"
             " a INTEGER NOT NULL,"
             " b INTEGER NOT NULL,"
             " typed TEXT NOT NULL,"
             " outcome VARCHAR(12) NOT NULL CHECK (outcome IN ('right', 'wrong', 'not_a_number')),"
             " duration_ms BIGINT NOT NULL)",
             "CREATE INDEX answers_by_game ON answers (game_id, id)",
             // What happened to the record itself: a damaged file set aside, answers that could
             // not be written, and since when the record misses something.
             "CREATE TABLE record_notes ("
             " id {ID},"
             " noted_at BIGINT NOT NULL,"
             " kind VARCHAR(16) NOT NULL CHECK (kind IN ('damaged', 'interrupted')),"
             " incomplete_since BIGINT NOT NULL,"
             " lost_answers INTEGER NOT NULL,"
             " detail TEXT NOT NULL)",
         }},
        {2,
         {
             // Who played on which machine, and an identity made on that machine for each game
             // and answer, under which a server keeps it once however often it is sent.
             "ALTER TABLE games ADD COLUMN host VARCHAR(255)",
             "ALTER TABLE games ADD COLUMN uid VARCHAR(36)",
             "CREATE UNIQUE INDEX games_by_uid ON games (uid)",
             "ALTER TABLE answers ADD COLUMN host VARCHAR(255)",
             "ALTER TABLE answers ADD COLUMN uid VARCHAR(36)",
             "CREATE UNIQUE INDEX answers_by_uid ON answers (uid)",
             // On a class machine, what the school's server has still to be sent, in order: a
             // game, an answer, a game's end, a player's settings, each by its local key.
             {"CREATE TABLE outbox ("
              " id {ID},"
              " kind VARCHAR(8) NOT NULL CHECK (kind IN ('game', 'answer', 'end', 'settings')),"
              " ref BIGINT NOT NULL)",
              Where::LocalFileOnly},
         }},
        {3,
         {
             // Names that a person reads as the same are one player's: each name's key
             // (record/names.h), which no two players share.
             "ALTER TABLE players ADD COLUMN name_key TEXT",
             // The server's own functions come close to the program's key (they fold case as
             // lower case does); the program compares names by its own, and a new name's key
             // is always the program's.
             {FillNameKeys,
              "UPDATE players SET name_key = regexp_replace(regexp_replace(lower(normalize("
              "regexp_replace(name, '^\\s+|\\s+$', '', 'g'), NFKC)),"
              " '[\\u00ad\\u200b-\\u200f\\u202a-\\u202e\\u2060-\\u206f\\ufeff]', '', 'g'), '\\s+', ' ', 'g');\n"
              "UPDATE players p SET name_key = p.name_key || chr(1) || p.id"
              " WHERE EXISTS (SELECT 1 FROM players q WHERE q.name_key = p.name_key AND q.id < p.id)"},
             "CREATE UNIQUE INDEX players_by_name_key ON players (name_key)",
         }},
        {4,
         {
             // A player's practice (0 "au hasard", 1 "ciblé"), the time within which a right
             // answer counts as known (0: none), whether only Espace parents changes the
             // settings; and a fourth operation, division (3). SQLite cannot change a CHECK:
             // the players' table is made anew with every row and key (its foreign keys are
             // off while Migrate runs, so the games stay theirs).
             {"CREATE TABLE players_new ("
              " id INTEGER PRIMARY KEY,"
              " name VARCHAR(40) NOT NULL UNIQUE,"
              " created_at BIGINT NOT NULL,"
              " operation INTEGER NOT NULL CHECK (operation BETWEEN 0 AND 3),"
              " max_number INTEGER NOT NULL,"
              " constant_on SMALLINT NOT NULL,"
              " constant_value INTEGER NOT NULL,"
              " clock_on SMALLINT NOT NULL,"
              " time_limit INTEGER NOT NULL,"
              " max_errors INTEGER NOT NULL,"
              " operations_to_win INTEGER NOT NULL,"
              " sound_on SMALLINT NOT NULL,"
              " name_key TEXT,"
              " practice SMALLINT NOT NULL DEFAULT 0 CHECK (practice IN (0, 1)),"
              " threshold_ms INTEGER NOT NULL DEFAULT 3000 CHECK (threshold_ms >= 0),"
              " locked SMALLINT NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)))",
              Where::LocalFileOnly},
             {"INSERT INTO players_new (id, name, created_at, operation, max_number, constant_on, constant_value,"
              " clock_on, time_limit, max_errors, operations_to_win, sound_on, name_key)"
              " SELECT id, name, created_at, operation, max_number, constant_on, constant_value, clock_on,"
              " time_limit, max_errors, operations_to_win, sound_on, name_key FROM players",
              Where::LocalFileOnly},
             {"DROP TABLE players", Where::LocalFileOnly},
             {"ALTER TABLE players_new RENAME TO players", Where::LocalFileOnly},
             {"CREATE UNIQUE INDEX players_by_name_key ON players (name_key)", Where::LocalFileOnly},
             {"ALTER TABLE players DROP CONSTRAINT IF EXISTS players_operation_check,"
              " ADD CONSTRAINT players_operation_check CHECK (operation BETWEEN 0 AND 3)",
              Where::ServerOnly},
             {"ALTER TABLE players ADD COLUMN practice SMALLINT NOT NULL DEFAULT 0 CHECK (practice IN (0, 1))",
              Where::ServerOnly},
             {"ALTER TABLE players ADD COLUMN threshold_ms INTEGER NOT NULL DEFAULT 3000 CHECK (threshold_ms >= 0)",
              Where::ServerOnly},
             {"ALTER TABLE players ADD COLUMN locked SMALLINT NOT NULL DEFAULT 0 CHECK (locked IN (0, 1))",
              Where::ServerOnly},
             // A game keeps the practice it was played with.
             "ALTER TABLE games ADD COLUMN practice SMALLINT NOT NULL DEFAULT 0",
             "ALTER TABLE games ADD COLUMN threshold_ms INTEGER NOT NULL DEFAULT 3000",
             "ALTER TABLE games ADD COLUMN locked SMALLINT NOT NULL DEFAULT 0",
             // A player's tries at an operation, read when a game starts: each game's answers
             // of that operation in order.
             "CREATE INDEX answers_by_game_operation ON answers (game_id, operation, id)",
         }},
        {5,
         {
             // What Espace parents shows of a player, kept by each answer written so that it is
             // read in a few rows however long the record (record/kept.h). A fact's tries (an
             // answer that is not a number is a slip, no try) and its progress under each
             // threshold a player may have, as a line of numbers; a local day's tries (days since
             // 1970-01-01) and the facts that became acquis that day, less those that stopped
             // being so, under each threshold. A school's server keeps none: its teacher's view
             // reads the answers.
             {"CREATE TABLE fact_figures ("
              " player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,"
              " operation INTEGER NOT NULL,"
              " a INTEGER NOT NULL,"
              " b INTEGER NOT NULL,"
              " tries INTEGER NOT NULL,"
              " right_tries INTEGER NOT NULL,"
              " total_ms BIGINT NOT NULL,"
              " slips INTEGER NOT NULL,"
              " progress_none TEXT NOT NULL,"
              " progress_2s TEXT NOT NULL,"
              " progress_3s TEXT NOT NULL,"
              " progress_6s TEXT NOT NULL,"
              " progress_12s TEXT NOT NULL,"
              " PRIMARY KEY (player_id, operation, a, b))",
              Where::LocalFileOnly},
             {"CREATE TABLE day_figures ("
              " player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,"
              " operation INTEGER NOT NULL,"
              " day BIGINT NOT NULL,"
              " tries INTEGER NOT NULL,"
              " right_tries INTEGER NOT NULL,"
              " known_none INTEGER NOT NULL,"
              " known_2s INTEGER NOT NULL,"
              " known_3s INTEGER NOT NULL,"
              " known_6s INTEGER NOT NULL,"
              " known_12s INTEGER NOT NULL,"
              " PRIMARY KEY (player_id, operation, day))",
              Where::LocalFileOnly},
             // The figures of the answers already there, once.
             {FillKept, nullptr, Where::LocalFileOnly},
         }},
        {6,
         {
             // A family's parents' code, which keeps a child out of Espace parents: never the
             // code, only its PBKDF2-HMAC-SHA256 key, the salt and the count of iterations; the
             // wrong tries in a row, and until when every try waits. One row, or none when no code
             // is set. A school's server keeps none: the teacher's role has its own password.
             {"CREATE TABLE parents_code ("
              " id INTEGER PRIMARY KEY CHECK (id = 1),"
              " salt BLOB NOT NULL CHECK (length(salt) = 16),"
              " iterations INTEGER NOT NULL CHECK (iterations BETWEEN 100000 AND 10000000),"
              " derived_key BLOB NOT NULL CHECK (length(derived_key) = 32),"
              " wrong_tries INTEGER NOT NULL CHECK (wrong_tries >= 0),"
              " waits_until BIGINT NOT NULL)",
              Where::LocalFileOnly},
         }},
        {7,
         {
             // A class machine's secret for each game it started (64 hexadecimal digits, made
             // when the game is first sent), which the server keeps as its SHA-256 only: a game's
             // answers and end are taken from the machine that knows it, and no other. A game
             // sent before there were secrets has none until its machine first presents one.
             {"ALTER TABLE games ADD COLUMN secret VARCHAR(64)", Where::LocalFileOnly},
             {"ALTER TABLE games ADD COLUMN secret_hash BYTEA", Where::ServerOnly},
             // When the server received a game and an answer, by its own clock (milliseconds
             // since 1970, as every time of the record), beside the machine's time, which stays
             // the one every figure reads.
             {"ALTER TABLE games ADD COLUMN arrived_at BIGINT", Where::ServerOnly},
             {"ALTER TABLE answers ADD COLUMN arrived_at BIGINT", Where::ServerOnly},
         }},
    };
    return migrations;
}

QString Spelled(const char* statement, Dialect dialect) {
    QString sql = QString::fromLatin1(statement);
    sql.replace(QLatin1String("{ID}"), dialect == Dialect::SQLite
                                           ? QLatin1String("INTEGER PRIMARY KEY")
                                           : QLatin1String("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"));
    return sql;
}

void Run(QSqlDatabase& database, const QString& sql) {
    QSqlQuery query(database);
    if (!query.exec(sql)) throw StoreError(query.lastError(), "migration");
}

// The players made before names were compared keep their names. Two of them whose names read
// the same (" Léa" and "Léa", "LÉA" and "Léa") both stay, each found by its own name: the first
// made takes the key, each later one a key of its own that no name can give (a control
// character and its number), so that no new player can take a name that reads as theirs.
void FillNameKeys(QSqlDatabase& database) {
    QSqlQuery players(database);
    players.setForwardOnly(true);
    if (!players.exec(QStringLiteral("SELECT id, name FROM players ORDER BY id")))
        throw StoreError(players.lastError(), "migration");
    std::vector<std::pair<qint64, QString>> keys;
    std::set<QString> taken;
    while (players.next()) {
        const qint64 id = players.value(0).toLongLong();
        QString key = NameKey(players.value(1).toString());
        if (!taken.insert(key).second) key += QChar(0x1) + QString::number(id);
        keys.emplace_back(id, key);
    }
    for (const auto& [id, key] : keys) {
        QSqlQuery update(database);
        update.prepare(QStringLiteral("UPDATE players SET name_key = ? WHERE id = ?"));
        update.addBindValue(key);
        update.addBindValue(id);
        if (!update.exec()) throw StoreError(update.lastError(), "migration");
    }
}

int VersionOf(QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")))
        throw StoreError(query.lastError(), "version");
    return query.next() ? query.value(0).toInt() : -1;
}

// SQLite's foreign keys, on or off; they change only outside a transaction.
bool ForeignKeysOn(QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys"))) throw StoreError(query.lastError(), "migration");
    return query.next() && query.value(0).toInt() != 0;
}

// A table made anew must leave every key pointing where it did.
void CheckForeignKeys(QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA foreign_key_check"))) throw StoreError(query.lastError(), "migration");
    if (query.next())
        throw StoreError(StoreError::Kind::Other, QStringLiteral("the migration would leave a row of %1 without its %2")
                                                      .arg(query.value(0).toString(), query.value(2).toString()));
}

void MigrateInTransaction(QSqlDatabase& database, Dialect dialect) {
    // SQLite takes the write lock at once, so a second program opening the same new file waits
    // here and then finds the schema made.
    Run(database, dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    try {
        Run(database, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(VersionTable));
        int version = VersionOf(database);
        if (version < 0) {
            Run(database, QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
            version = 0;
        }
        if (version > LatestSchemaVersion())
            throw StoreError(StoreError::Kind::Other,
                             QStringLiteral("the record is of schema version %1, newer than this program's %2")
                                 .arg(version)
                                 .arg(LatestSchemaVersion()));
        bool migrated = false;
        for (const Migration& migration : Migrations()) {
            if (migration.version <= version) continue;
            migrated = true;
            for (const Step& step : migration.statements) {
                if (step.fill) {
                    if (MadeIn(step, dialect)) step.fill(database);
                } else if (MadeIn(step, dialect))
                    Run(database, Spelled(step.sql, dialect));
            }
            QSqlQuery update(database);
            update.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
            update.addBindValue(migration.version);
            if (!update.exec()) throw StoreError(update.lastError(), "version");
        }
        // The check reads every row that has a key (each answer): only after a migration, which
        // alone may have made a table anew.
        if (migrated && dialect == Dialect::SQLite) CheckForeignKeys(database);
        Run(database, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

}  // namespace

const char* const VersionTable = "schema_version (version INTEGER NOT NULL)";

int LatestSchemaVersion() {
    return Migrations().back().version;
}

std::vector<std::pair<int, QStringList>> MigrationSteps(Dialect dialect) {
    std::vector<std::pair<int, QStringList>> steps;
    for (const Migration& migration : Migrations()) {
        QStringList statements;
        for (const Step& step : migration.statements) {
            if (step.onServer && dialect == Dialect::PostgreSQL)
                statements << QString::fromLatin1(step.onServer);
            else if (step.sql && MadeIn(step, dialect))
                statements << Spelled(step.sql, dialect);
        }
        steps.emplace_back(migration.version, statements);
    }
    return steps;
}

QStringList SchemaStatements(Dialect dialect) {
    QStringList statements;
    for (const Migration& migration : Migrations())
        for (const Step& step : migration.statements)
            if (step.sql && MadeIn(step, dialect)) statements << Spelled(step.sql, dialect);
    return statements;
}

void Migrate(QSqlDatabase& database, Dialect dialect) {
    // A table made anew is dropped first: with foreign keys on, SQLite would delete the rows
    // that point to it (a player's games). They are off while the migrations run, and checked
    // before the end.
    const bool foreignKeys = dialect == Dialect::SQLite && ForeignKeysOn(database);
    if (foreignKeys) Run(database, QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        MigrateInTransaction(database, dialect);
    } catch (...) {
        if (foreignKeys) QSqlQuery(database).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    if (foreignKeys) Run(database, QStringLiteral("PRAGMA foreign_keys=ON"));
}

int CheckVersion(QSqlDatabase& database) {
    // An older record (the game not played since this program came) reads as it is: its newer
    // tables and columns are only ever added.
    const int version = VersionOf(database);
    if (version < 1 || version > LatestSchemaVersion())
        throw StoreError(StoreError::Kind::Other,
                         QStringLiteral("the record is of schema version %1, this program reads up to %2")
                             .arg(version)
                             .arg(LatestSchemaVersion()));
    return version;
}

}  // namespace record
