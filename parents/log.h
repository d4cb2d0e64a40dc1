#pragma once
// The parents' program's own log, under the logging category "vostrel.parents": what a driver
// (SQLite, PostgreSQL, Qt) said in its own words when something failed, which the parent is
// told in French instead. Quiet by default; QT_LOGGING_RULES="vostrel.parents.info=true" shows it.

#include <QLoggingCategory>
#include <QString>

namespace record {
class StoreError;
}

namespace parents {

Q_DECLARE_LOGGING_CATEGORY(LogParents)

// Logs the driver's text of `error`, met while `doing` (a few English words: "adding a player").
void LogFailure(const char* doing, const record::StoreError& error);
// Logs a failure that carries no record error: a file's own error text.
void LogFailure(const char* doing, const QString& detail);

}  // namespace parents
