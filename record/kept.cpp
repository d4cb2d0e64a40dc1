/*
 * Turns answers into running figures, per fact and per local day, by two paths that share Count.
 * KeepAnswer reads the two rows an answer touches, counts it and writes them back; TallyAnswers
 * replays stored answers in memory from zero, and FillKept writes that result out. Since progress
 * depends on what came before, both paths give the same rows only if answers are counted once each
 * and in the same order. The five thresholds are kept side by side, and their index in
 * KeptThresholds links the arrays, the column names and the bound values.
 */
#include "kept.h"

#include "error.h"
#include "statement.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace record {

namespace {

// Both lists follow the order of KeptThresholds: index 2 is 3000 ms, so progress_3s and known_3s.
// Reordering one of the three alone would file figures under another threshold's column.
const char* const ProgressColumns[] = {"progress_none", "progress_2s", "progress_3s", "progress_6s", "progress_12s"};
const char* const KnownColumns[] = {"known_none", "known_2s", "known_3s", "known_6s", "known_12s"};

// The parameter is an array of exactly KeptThresholds.size() names, so adding a threshold without
// its column names does not compile.
QString Columns(const char* const (&names)[KeptThresholds.size()]) {
    QStringList list;
    for (const char* name : names) list << QLatin1String(name);
    return list.join(QLatin1String(", "));
}

// Marks(3) gives "?, ?, ?", one placeholder for each value to bind.
QString Marks(std::size_t count) {
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

QSqlQuery Prepared(QSqlDatabase& database, const QString& sql) {
    QSqlQuery query(database);
    if (!query.prepare(sql)) throw StoreError(query.lastError(), "keeping the figures");
    return query;
}

void Exec(QSqlQuery& query) {
    if (!query.exec()) throw StoreError(query.lastError(), "keeping the figures");
}

// Values are bound by position, so this order must stay that of the columns in WriteFactSql: eight
// fixed ones, then one progress for each threshold. Each run binds the full set again, which lets
// one prepared statement serve many rows.
void WriteFact(QSqlQuery& write, const Tally::FactKey& key, const KeptFact& fact) {
    const auto& [player, operation, a, b] = key;
    write.addBindValue(qint64(player));
    write.addBindValue(operation);
    write.addBindValue(a);
    write.addBindValue(b);
    write.addBindValue(fact.tries);
    write.addBindValue(fact.right);
    write.addBindValue(qint64(fact.totalMs));
    write.addBindValue(fact.slips);
    for (const game::FactProgress& progress : fact.progress) write.addBindValue(EncodeProgress(progress));
    Exec(write);
}

// Same rule as WriteFact, against WriteDaySql: five fixed values, then one change for each
// threshold.
void WriteDay(QSqlQuery& write, const Tally::DayKey& key, const KeptDay& day) {
    const auto& [player, operation, local] = key;
    write.addBindValue(qint64(player));
    write.addBindValue(operation);
    write.addBindValue(qint64(local));
    write.addBindValue(day.tries);
    write.addBindValue(day.right);
    for (int change : day.knownChange) write.addBindValue(change);
    Exec(write);
}

// REPLACE drops the old row and puts in a new one instead of adding to it. The values bound must
// therefore be complete new totals, and a column left out of the list would lose what it held.
QString WriteFactSql() {
    return QStringLiteral(
               "INSERT OR REPLACE INTO fact_figures (player_id, operation, a, b, tries, right_tries,"
               " total_ms, slips, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, %2)")
        .arg(Columns(ProgressColumns), Marks(KeptThresholds.size()));
}

QString WriteDaySql() {
    return QStringLiteral(
               "INSERT OR REPLACE INTO day_figures (player_id, operation, day, tries, right_tries, %1)"
               " VALUES (?, ?, ?, ?, ?, %2)")
        .arg(Columns(KnownColumns), Marks(KeptThresholds.size()));
}

}  // namespace

// 3000 gives 2, while 2500 gives none: a threshold is matched exactly, never rounded to a
// neighbour.
std::optional<std::size_t> KeptIndex(std::int32_t thresholdMs) {
    for (std::size_t i = 0; i < KeptThresholds.size(); ++i)
        if (KeptThresholds[i] == thresholdMs) return i;
    return std::nullopt;
}

// The index is not checked; it must be below KeptThresholds.size(), as one from KeptIndex is.
const char* ProgressColumn(std::size_t index) {
    return ProgressColumns[index];
}

const char* KnownColumn(std::size_t index) {
    return KnownColumns[index];
}

// Counts calendar dates instead of dividing milliseconds, so the machine's time zone and clock
// changes are followed. On a machine one hour ahead of UTC, 84600000 (23:30 UTC on the first day)
// is already 00:30 on the next and gives 1.
std::int64_t LocalDayOf(game::Milliseconds at) {
    static const QDate epoch(1970, 1, 1);
    return epoch.daysTo(QDateTime::fromMSecsSinceEpoch(at).date());
}

void Count(KeptFact& fact, KeptDay& day, game::Outcome outcome, game::Milliseconds tookMs, game::Milliseconds at) {
    // A slip touches neither the day, the time nor the progress.
    if (outcome == game::Outcome::NotANumber) {
        ++fact.slips;
        return;
    }
    const bool right = outcome == game::Outcome::Right;
    ++fact.tries;
    ++day.tries;
    if (right) {
        ++fact.right;
        ++day.right;
    }
    // Wrong tries add their time too, so the total divides by tries, not by right answers.
    fact.totalMs += tookMs;
    const game::Try attempt{right, tookMs, at};
    // Record gets the same day count as the day figures are filed under, so both change day at
    // local midnight.
    static const game::LocalDay localDay = [](game::Milliseconds t) { return LocalDayOf(t); };
    for (std::size_t i = 0; i < KeptThresholds.size(); ++i) {
        game::FactProgress& progress = fact.progress[i];
        const bool knownBefore = progress.state == game::FactState::Known;
        game::Record(progress, attempt, KeptThresholds[i], localDay);
        const bool knownAfter = progress.state == game::FactState::Known;
        // Adds 1 when this try makes the fact known, takes 1 away when it stops being so, and adds
        // 0 otherwise. A fact gained and lost on one day leaves 0, and summing the days up to a
        // date gives the facts known at its end.
        day.knownChange[i] += int(knownAfter) - int(knownBefore);
    }
}

// Position alone gives each number its meaning, so the order here and the indexes in
// DecodeProgress must change together. The state is stored as its enum number, which ties
// FactState's values to rows already written.
QString EncodeProgress(const game::FactProgress& p) {
    QStringList n;
    n << QString::number(int(p.state)) << QString::number(p.tries) << QString::number(p.firstSeen)
      << QString::number(p.firstKnown) << QString::number(p.dueDay) << QString::number(int(p.lastWrong))
      << QString::number(int(p.lastSlow)) << QString::number(int(p.recent[0])) << QString::number(int(p.recent[1]))
      << QString::number(int(p.recent[2])) << QString::number(p.firstFluentDay)
      << QString::number(int(p.fluentOnTwoDays)) << QString::number(p.rung) << QString::number(p.lastSuccessDay)
      << QString::number(p.memory.stability, 'g', 17) << QString::number(p.memory.difficulty, 'g', 17)
      << QString::number(p.lastAt) << QString::number(p.lastDay);
    return n.join(QLatin1Char(' '));
}

game::FactProgress DecodeProgress(const QString& text) {
    const QStringList n = text.split(QLatin1Char(' '));
    // The count must equal the fields EncodeProgress writes. Adding a field without converting
    // stored lines would make them all read as new facts.
    if (n.size() != 18) return {};
    bool ok = true;
    // One unreadable number turns ok false for good; reading goes on, and the whole result is
    // dropped at the end.
    const auto whole = [&](int i) {
        bool read = false;
        const qlonglong value = n[i].toLongLong(&read);
        ok = ok && read;
        return std::int64_t(value);
    };
    const auto real = [&](int i) {
        bool read = false;
        const double value = n[i].toDouble(&read);
        ok = ok && read;
        return value;
    };
    game::FactProgress p;
    const std::int64_t state = whole(0);
    p.state = state == 2 ? game::FactState::Known : state == 1 ? game::FactState::Learning : game::FactState::New;
    p.tries = std::int32_t(whole(1));
    p.firstSeen = whole(2);
    p.firstKnown = whole(3);
    p.dueDay = whole(4);
    p.lastWrong = whole(5) != 0;
    p.lastSlow = whole(6) != 0;
    p.recent = {whole(7) != 0, whole(8) != 0, whole(9) != 0};
    p.firstFluentDay = whole(10);
    p.fluentOnTwoDays = whole(11) != 0;
    // Held between 0 and the last index of ReviewIntervals, so a stored -1 reads as 0.
    p.rung = std::int32_t(std::clamp<std::int64_t>(whole(12), 0, game::ReviewIntervals.size() - 1));
    p.lastSuccessDay = whole(13);
    p.memory.stability = real(14);
    p.memory.difficulty = real(15);
    p.lastAt = whole(16);
    p.lastDay = whole(17);
    return ok ? p : game::FactProgress{};
}

Tally TallyAnswers(QSqlDatabase database, std::optional<std::int64_t> playerId, std::optional<std::int32_t> operation) {
    // The order the answers were written in, which is the order they were given in.
    const std::string sql = std::string(
                                "SELECT g.player_id, x.operation, x.a, x.b, x.outcome, x.duration_ms,"
                                " x.answered_at FROM answers x JOIN games g ON g.id = x.game_id") +
                            (playerId ? " WHERE g.player_id = ? AND x.operation = ?" : "") + " ORDER BY x.id";
    Statement select(database, sql.c_str(), "reading the answers");
    if (playerId) select << qint64(*playerId) << operation.value_or(0);
    QSqlQuery& row = select.Run();
    Tally tally;
    while (row.next()) {
        const std::int64_t player = row.value(0).toLongLong();
        const std::int32_t op = row.value(1).toInt();
        const game::Milliseconds at = row.value(6).toLongLong();
        // The first answer to a fact creates its entry at zero; later ones build on it.
        KeptFact& fact = tally.facts[{player, op, row.value(2).toInt(), row.value(3).toInt()}];
        // This enters the day even for a slip. Days left without a try are removed after the loop,
        // to match KeepAnswer, which writes no day for a slip.
        KeptDay& day = tally.days[{player, op, LocalDayOf(at)}];
        Count(fact, day, OutcomeFromCode(row.value(4).toString()), row.value(5).toLongLong(), at);
    }
    // A day of slips alone holds no try.
    std::erase_if(tally.days, [](const auto& entry) { return entry.second.tries == 0; });
    return tally;
}

// Reads, counts, then writes whole rows. With 4 tries, 3 right and 10000 ms stored, a right answer
// in 2500 ms writes 5, 4 and 12500. Nothing marks an answer as counted, so passing it twice counts
// it twice.
void KeepAnswer(QSqlDatabase database, std::int64_t gameId, const game::Problem& problem, game::Outcome outcome,
                game::Milliseconds tookMs, game::Milliseconds at) {
    Statement game(database, "SELECT player_id FROM games WHERE id = ?", "keeping the figures");
    game << qint64(gameId);
    QSqlQuery& player = game.Run();
    // An unknown game has no player to file the answer under: nothing is kept and no error is
    // raised.
    if (!player.next()) return;
    const std::int64_t playerId = player.value(0).toLongLong();
    const Tally::FactKey factKey{playerId, problem.operation, problem.first, problem.second};
    const Tally::DayKey dayKey{playerId, problem.operation, LocalDayOf(at)};

    KeptFact fact;
    QSqlQuery readFact = Prepared(database, QStringLiteral("SELECT tries, right_tries, total_ms, slips, %1 FROM"
                                                           " fact_figures WHERE player_id = ? AND operation = ?"
                                                           " AND a = ? AND b = ?")
                                                .arg(Columns(ProgressColumns)));
    readFact.addBindValue(qint64(playerId));
    readFact.addBindValue(problem.operation);
    readFact.addBindValue(problem.first);
    readFact.addBindValue(problem.second);
    Exec(readFact);
    // No row means a first meeting with the fact, and the zeroed figures stand.
    if (readFact.next()) {
        fact.tries = readFact.value(0).toInt();
        fact.right = readFact.value(1).toInt();
        fact.totalMs = readFact.value(2).toLongLong();
        fact.slips = readFact.value(3).toInt();
        for (std::size_t i = 0; i < KeptThresholds.size(); ++i)
            fact.progress[i] = DecodeProgress(readFact.value(int(4 + i)).toString());
    }
    KeptDay day;
    QSqlQuery readDay = Prepared(database, QStringLiteral("SELECT tries, right_tries, %1 FROM day_figures"
                                                          " WHERE player_id = ? AND operation = ? AND day = ?")
                                               .arg(Columns(KnownColumns)));
    readDay.addBindValue(qint64(playerId));
    readDay.addBindValue(problem.operation);
    readDay.addBindValue(qint64(std::get<2>(dayKey)));
    Exec(readDay);
    if (readDay.next()) {
        day.tries = readDay.value(0).toInt();
        day.right = readDay.value(1).toInt();
        // The changes start at column 2, after the tries and right tries, in the order Columns
        // lists them.
        for (std::size_t i = 0; i < KeptThresholds.size(); ++i) day.knownChange[i] = readDay.value(int(2 + i)).toInt();
    }
    Count(fact, day, outcome, tookMs, at);
    QSqlQuery writeFact = Prepared(database, WriteFactSql());
    WriteFact(writeFact, factKey, fact);
    // The slip is already saved with the fact, and Count left the day as it was.
    if (outcome == game::Outcome::NotANumber) return;
    QSqlQuery writeDay = Prepared(database, WriteDaySql());
    WriteDay(writeDay, dayKey, day);
}

// The whole tally is held in memory before the first write, one entry per fact and per day rather
// than per answer.
void FillKept(QSqlDatabase& database) {
    const Tally tally = TallyAnswers(database);
    QSqlQuery writeFact = Prepared(database, WriteFactSql());
    for (const auto& [key, fact] : tally.facts) WriteFact(writeFact, key, fact);
    QSqlQuery writeDay = Prepared(database, WriteDaySql());
    for (const auto& [key, day] : tally.days) WriteDay(writeDay, key, day);
}

// Covers all the player's operations. The deletes are two statements, so a caller that needs both
// or neither must hold a transaction.
void ForgetKept(QSqlDatabase database, std::int64_t playerId) {
    for (const char* sql :
         {"DELETE FROM fact_figures WHERE player_id = ?", "DELETE FROM day_figures WHERE player_id = ?"}) {
        Statement forget(database, sql, "erasing a record");
        forget << qint64(playerId);
        forget.Run();
    }
}

}  // namespace record
