#pragma once
// The record's schema: numbered migrations that only ever run forward, the same for every
// database system the record is kept in.

#include <QStringList>

#include <utility>
#include <vector>

class QSqlDatabase;

namespace record {

enum class Dialect { SQLite, PostgreSQL };

// The table of the version a database is at, as CREATE TABLE names it: one row, one number.
extern const char* const VersionTable;

// The version the newest migration brings a database to.
int LatestSchemaVersion();

// Every statement of every migration, in order, as the system spells them: a new database's
// whole schema (the school's script is made from it).
QStringList SchemaStatements(Dialect dialect);

// Each migration's version and statements, as the system spells them, with the work on the
// rows already there that a server's upgrade does in SQL.
std::vector<std::pair<int, QStringList>> MigrationSteps(Dialect dialect);

// Brings the database up to the latest version: each migration it has not had, in order, in
// one transaction that also holds off another program migrating the same file. A database of a
// later version than this program knows is left alone: StoreError. Throws StoreError.
void Migrate(QSqlDatabase& database, Dialect dialect);

// For a reader that changes nothing: the version of the database's schema; StoreError unless
// it is one this program knows (the latest, or an older one).
int CheckVersion(QSqlDatabase& database);

}  // namespace record
