#pragma once
// A prepared statement of the record, with its values bound in order: every value of every
// query travels this way, never inside the text of the statement.

#include "store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <string>

namespace record {

// A prepared statement with its values bound in order.
class Statement {
public:
    Statement(const QSqlDatabase& database, const char* sql, const char* what) : query(database), what(what) {
        // Rows are read once, in order: none is kept in memory behind the one read.
        query.setForwardOnly(true);
        if (!query.prepare(QString::fromLatin1(sql))) throw StoreError(query.lastError(), what);
    }
    Statement& operator<<(const QVariant& value) {
        query.addBindValue(value);
        return *this;
    }
    QSqlQuery& Run() {
        if (!query.exec()) throw StoreError(query.lastError(), what);
        return query;
    }
    // Runs an INSERT to its end (SQLite commits it there, and says so when it cannot) and
    // gives the key of the new row, or 0 when it added none. `returning`: the statement ends in
    // "RETURNING id" (PostgreSQL, whose driver knows no last key of a table without row
    // identifiers).
    std::int64_t RunForKey(bool returning = false) {
        Run();
        if (returning) return query.next() ? query.value(0).toLongLong() : 0;
        return query.numRowsAffected() > 0 ? query.lastInsertId().toLongLong() : 0;
    }

private:
    QSqlQuery query;
    const char* what;
};

inline const char* OutcomeCode(game::Outcome outcome) {
    switch (outcome) {
    case game::Outcome::Right:
        return "right";
    case game::Outcome::Wrong:
        return "wrong";
    case game::Outcome::NotANumber:
        return "not_a_number";
    }
    return "wrong";
}

// The settings' columns of a player or a game, in the order BindSettings binds them: the nine
// of the game's dialog and the sound, then the three of a player's practice.
inline constexpr int SettingsColumns = 12;

inline int PracticeCode(game::Practice practice) {
    return practice == game::Practice::Targeted ? 1 : 0;
}

inline game::Practice PracticeFromCode(int code) {
    return code == 1 ? game::Practice::Targeted : game::Practice::Random;
}

inline void BindSettings(Statement& statement, const game::Settings& s) {
    statement << s.operation << s.maxNumber << int(s.constantOn) << s.constantValue << int(s.clockOn) << s.timeLimit
              << s.maxErrors << s.operationsToWin << int(s.soundOn) << PracticeCode(s.practice) << s.thresholdMs
              << int(s.locked);
}

inline const char* EndingCode(game::Ending ending) {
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

inline game::Ending EndingFromCode(const QString& code) {
    if (code == QLatin1String("won")) return game::Ending::Won;
    if (code == QLatin1String("lost_on_errors")) return game::Ending::LostOnErrors;
    if (code == QLatin1String("lost_on_time")) return game::Ending::LostOnTime;
    return game::Ending::Left;
}

inline game::Outcome OutcomeFromCode(const QString& code) {
    if (code == QLatin1String("right")) return game::Outcome::Right;
    if (code == QLatin1String("not_a_number")) return game::Outcome::NotANumber;
    return game::Outcome::Wrong;
}

// The settings from the row's columns, from `first` on, in the order BindSettings binds them.
inline game::Settings ReadSettings(const QSqlQuery& row, int first) {
    game::Settings s;
    s.operation = row.value(first).toInt();
    s.maxNumber = row.value(first + 1).toInt();
    s.constantOn = row.value(first + 2).toInt() != 0;
    s.constantValue = row.value(first + 3).toInt();
    s.clockOn = row.value(first + 4).toInt() != 0;
    s.timeLimit = row.value(first + 5).toInt();
    s.maxErrors = row.value(first + 6).toInt();
    s.operationsToWin = row.value(first + 7).toInt();
    s.soundOn = row.value(first + 8).toInt() != 0;
    s.practice = PracticeFromCode(row.value(first + 9).toInt());
    s.thresholdMs = row.value(first + 10).toInt();
    s.locked = row.value(first + 11).toInt() != 0;
    return s;
}

// A player's row: its key, its name, then its settings. A record of a schema before a player's
// practice (read as it is) has the defaults.
inline std::string SelectPlayer(int schemaVersion) {
    return std::string(
               "SELECT id, name, operation, max_number, constant_on, constant_value, clock_on, time_limit,"
               " max_errors, operations_to_win, sound_on, ") +
           (schemaVersion >= 4 ? std::string("practice, threshold_ms, locked")
                               : "0, " + std::to_string(game::DefaultThreshold) + ", 0") +
           " FROM players";
}

inline Player ReadPlayer(const QSqlQuery& row) {
    Player player;
    player.id = row.value(0).toLongLong();
    player.name = row.value(1).toString();
    player.settings = ReadSettings(row, 2);
    return player;
}

}  // namespace record
