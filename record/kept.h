#pragma once
// The figures a machine's record keeps beside its answers, so that Espace parents reads a
// player's facts and days in a few rows whatever the number of answers: for each fact of each
// player, its tries and what they say (game/practice.h's progress) under every threshold a
// player may have; for each local day of each player's operation, its tries and how many facts
// became acquis (or stopped being so) under each threshold. Kept up to date by each answer
// written, in its transaction (KeepAnswer); made once from the answers of a record older than
// them (FillKept), and computed the same way from the answers where none are kept (a school's
// server, a read-only older file: Tally).

#include "game/events.h"
#include "game/practice.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace record {

// The thresholds a player may have ("aucun", 2, 3, 6 and 12 s), each kept.
inline constexpr std::array<std::int32_t, 5> KeptThresholds = {game::NoThreshold, 2000, 3000, 6000, 12000};
// Where `thresholdMs` is among them, or none.
std::optional<std::size_t> KeptIndex(std::int32_t thresholdMs);

// The local day (days since 1970-01-01 on this machine's calendar) of a time.
std::int64_t LocalDayOf(game::Milliseconds at);

struct KeptFact {
    // Tries: each showing of the fact, judged at its first answer that is a number. An answer
    // that is not a number is a slip, never a try.
    int tries = 0;
    int right = 0;
    std::int64_t totalMs = 0;
    int slips = 0;
    std::array<game::FactProgress, KeptThresholds.size()> progress{};
};

struct KeptDay {
    int tries = 0;
    int right = 0;
    // Facts that became acquis that day less those that stopped being so, per threshold.
    std::array<int, KeptThresholds.size()> knownChange{};
};

// One answer told to a fact's and its day's figures.
void Count(KeptFact& fact, KeptDay& day, game::Outcome outcome, game::Milliseconds tookMs, game::Milliseconds at);

// A fact's progress as a line of numbers, and back (a line that does not read gives a new fact).
QString EncodeProgress(const game::FactProgress& progress);
game::FactProgress DecodeProgress(const QString& text);

// Every player's figures from the answers, in the order they were written.
struct Tally {
    using FactKey = std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t>;  // player, op, a, b
    using DayKey = std::tuple<std::int64_t, std::int32_t, std::int64_t>;                 // player, op, day
    std::map<FactKey, KeptFact> facts;
    std::map<DayKey, KeptDay> days;
};
// `playerId` and `operation`, when given, narrow the reading to one player's operation.
Tally TallyAnswers(QSqlDatabase database, std::optional<std::int64_t> playerId = std::nullopt,
                   std::optional<std::int32_t> operation = std::nullopt);

// In an SQLite file of schema 5 or later: the answer's figures, in the caller's transaction.
void KeepAnswer(QSqlDatabase database, std::int64_t gameId, const game::Problem& problem, game::Outcome outcome,
                game::Milliseconds tookMs, game::Milliseconds at);
// The migration's work: the figures of every answer already in the file.
void FillKept(QSqlDatabase& database);
// The kept figures of a player's games erased (or of all, without one).
void ForgetKept(QSqlDatabase database, std::int64_t playerId);

// The columns of the figures, named by threshold.
const char* ProgressColumn(std::size_t index);
const char* KnownColumn(std::size_t index);

}  // namespace record
