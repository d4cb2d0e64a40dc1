#pragma once
// The record's one error type: what a Store could not do, and the driver's code of why. Every
// failure of the record travels as one; its text is for the log, never shown to a child.

#include <QString>

#include <stdexcept>

class QSqlError;

namespace record {

class StoreError : public std::runtime_error {
public:
    // Damaged: the file is not a database or fails its check. Folder, NotAFile: what is at the
    // record's place is a folder, or something else that is no regular file (a pipe, a device).
    enum class Kind { Damaged, Folder, NotAFile, Other };

    StoreError(Kind kind, const QString& message);
    // From the driver's error, doing `what` ("adding an answer").
    StoreError(const QSqlError& error, const char* what);

    // The server's refusal of what was written (PostgreSQL's classes 22 and 23: a value it
    // does not take, a key or a check it does not meet), which sending again would not change.
    bool Refused() const;
    // The row would have repeated a unique key (SQLite's SQLITE_CONSTRAINT_UNIQUE,
    // PostgreSQL's 23505), as the database itself says.
    bool Duplicate() const;
    // The row names one that is not there (SQLite's SQLITE_CONSTRAINT_FOREIGNKEY, PostgreSQL's
    // 23503): another program removed it meanwhile.
    bool MissingReference() const;

    Kind kind;
    // The driver's code of the error: SQLite's extended result code, PostgreSQL's SQLSTATE.
    QString code;
};

}  // namespace record
