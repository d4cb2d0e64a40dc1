/*
 * Turns a driver's error into the record's exception and answers questions about it from the error
 * code alone. SQLite's numbers and PostgreSQL's SQLSTATEs share one field, and length tells them
 * apart: five characters are read as PostgreSQL's, any other length as SQLite's.
 */
#include "error.h"

#include <QSqlError>

#include <string>

namespace record {

namespace {

// SQLite's primary result codes for a damaged file, and its extended code of a unique key
// repeated; the driver gives the extended code, whose low byte is the primary one.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;
constexpr int SqliteConstraintUnique = 2067;
constexpr int SqliteConstraintForeignKey = 787;
const QString PostgresUniqueViolation = QStringLiteral("23505");
const QString PostgresForeignKeyViolation = QStringLiteral("23503");

// An empty code passes too, but its toInt is 0, which matches none of the constants.
bool IsSqliteCode(const QString& code) {
    return code.size() != 5;
}

StoreError::Kind KindOf(const QSqlError& error) {
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber || !IsSqliteCode(error.nativeErrorCode())) return StoreError::Kind::Other;
    // An extended code such as 267, which is 256 + 11, comes down to 11 and counts as damage.
    const int primary = code & 0xff;
    return primary == SqliteCorrupt || primary == SqliteNotADatabase ? StoreError::Kind::Damaged
                                                                     : StoreError::Kind::Other;
}

}  // namespace

// The code stays empty here, so Refused, Duplicate and MissingReference all answer false.
StoreError::StoreError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind(kind) {}

StoreError::StoreError(const QSqlError& error, const char* what)
    : std::runtime_error(std::string(what) + ": " + error.text().toStdString()),
      kind(KindOf(error)),
      code(error.nativeErrorCode()) {}

bool StoreError::Refused() const {
    return code.size() == 5 && (code.startsWith(QLatin1String("22")) || code.startsWith(QLatin1String("23")));
}

bool StoreError::Duplicate() const {
    if (code == PostgresUniqueViolation) return true;
    return IsSqliteCode(code) && code.toInt() == SqliteConstraintUnique;
}

bool StoreError::MissingReference() const {
    if (code == PostgresForeignKeyViolation) return true;
    return IsSqliteCode(code) && code.toInt() == SqliteConstraintForeignKey;
}

}  // namespace record
