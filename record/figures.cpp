/*
 * Reads players, figures, notes and answers out of the record with SELECT statements and shapes
 * them into plain structures. OverviewOf has two sources: the figures a machine's file keeps, when
 * Kept finds them, or a recount of the answers by TallyAnswers. Both fill the same list of facts
 * and the same map of days, which FillDays then spreads over the dates asked for. The other
 * methods that run their own queries read the tables the same way on either kind of store.
 */
#include "figures.h"

#include "kept.h"
#include "statement.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <tuple>

namespace record {

namespace {

// The schema version from which a machine's file keeps its figures.
constexpr int KeptSince = 5;

// Local time, and the day's first moment: where a clock change skips midnight, that is later than
// 00:00.
game::Milliseconds StartOfDay(QDate day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

}  // namespace

std::vector<Player> Figures::Players() {
    Statement select(store.Database(), (SelectPlayer(store.SchemaVersion()) + " ORDER BY name").c_str(),
                     "reading the players");
    QSqlQuery& row = select.Run();
    std::vector<Player> players;
    while (row.next()) players.push_back(ReadPlayer(row));
    return players;
}

std::optional<Player> Figures::FindPlayer(const QString& name) {
    return store.FindPlayer(name);
}

namespace {

// A kept fact's figures as the view gives them, under the threshold of index `t`.
FactStats StatsOf(std::int32_t a, std::int32_t b, const KeptFact& kept, std::size_t t) {
    // Only the progress under index t is read, so a caller needs to fill no other.
    const game::FactProgress& progress = kept.progress[t];
    FactStats stats;
    stats.a = a;
    stats.b = b;
    stats.firstTries = kept.tries;
    stats.rightFirstTime = kept.right;
    stats.slips = kept.slips;
    stats.totalMs = kept.totalMs;
    stats.state = progress.state;
    stats.firstSeen = progress.firstSeen;
    stats.firstKnown = progress.firstKnown;
    // dueDay counts days from 1 January 1970, so 31 means 1 February 1970. A new fact has no
    // review to wait for and its nextReview is left as it was made.
    if (progress.state != game::FactState::New) stats.nextReview = QDate(1970, 1, 1).addDays(progress.dueDay);
    return stats;
}

// The days from `first` to `last`, with what each local day of `changes` (by days since
// 1970-01-01: tries, right, change in facts acquis) gives them.
void FillDays(const std::map<std::int64_t, std::array<int, 3>>& changes, QDate first, QDate last,
              std::vector<DayStats>& days) {
    // An invalid or reversed range adds no days; equal dates add one.
    if (!first.isValid() || !last.isValid() || first > last) return;
    const QDate epoch(1970, 1, 1);
    int known = 0;
    auto change = changes.begin();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const std::int64_t local = epoch.daysTo(day);
        DayStats stats{day, 0, 0, 0};
        // The iterator only moves forward, relying on the map's order by day. Changes from before
        // the first date are all taken up on the first turn, adding to known but not to that day's
        // problems. With +2 on day 10 and +1 on day 12, a range of 11 to 12 shows known 2 with no
        // problems, then known 3 with day 12's own tries.
        for (; change != changes.end() && change->first <= local; ++change) {
            known += change->second[2];
            if (change->first == local) {
                stats.problems = change->second[0];
                stats.right = change->second[1];
            }
        }
        stats.known = known;
        days.push_back(stats);
    }
}

}  // namespace

bool Figures::Kept() {
    // The version is asked once and the answer, false included, holds for this object's life. A
    // server always answers false, so its figures are recounted from the answers.
    if (!kept) {
        bool found = false;
        if (!store.OnServer()) {
            Statement version(store.Database(), "SELECT version FROM schema_version", "reading the version");
            QSqlQuery& row = version.Run();
            found = row.next() && row.value(0).toInt() >= KeptSince;
        }
        kept = found;
    }
    return *kept;
}

Overview Figures::OverviewOf(std::int64_t playerId, std::int32_t operation, QDate first, QDate last,
                             std::int32_t thresholdMs) {
    Overview overview;
    // A threshold no player may have reads as the game's own.
    const std::size_t t = KeptIndex(thresholdMs).value_or(*KeptIndex(game::DefaultThreshold));
    // Keyed by days since 1970-01-01; the three numbers are tries, right tries and the change in
    // known facts, in the order FillDays expects.
    std::map<std::int64_t, std::array<int, 3>> days;
    if (Kept()) {
        // A column's name cannot be a bound value, so it is written into the text; it comes from
        // ProgressColumn, and only the player and the operation are bound.
        const QString facts = QStringLiteral(
                                  "SELECT a, b, tries, right_tries, total_ms, slips, %1 FROM fact_figures"
                                  " WHERE player_id = ? AND operation = ? ORDER BY a, b")
                                  .arg(QLatin1String(ProgressColumn(t)));
        Statement readFacts(store.Database(), facts.toLatin1().constData(), "reading the figures");
        readFacts << qint64(playerId) << operation;
        QSqlQuery& fact = readFacts.Run();
        while (fact.next()) {
            KeptFact kept;
            kept.tries = fact.value(2).toInt();
            kept.right = fact.value(3).toInt();
            kept.totalMs = fact.value(4).toLongLong();
            kept.slips = fact.value(5).toInt();
            kept.progress[t] = DecodeProgress(fact.value(6).toString());
            overview.facts.push_back(StatsOf(fact.value(0).toInt(), fact.value(1).toInt(), kept, t));
        }
        // The days are read without regard to first and last: the column holds changes, not
        // totals, so the count known on the first date needs every change before it.
        const QString daySql = QStringLiteral(
                                   "SELECT day, tries, right_tries, %1 FROM day_figures"
                                   " WHERE player_id = ? AND operation = ? ORDER BY day")
                                   .arg(QLatin1String(KnownColumn(t)));
        Statement readDays(store.Database(), daySql.toLatin1().constData(), "reading the figures");
        readDays << qint64(playerId) << operation;
        QSqlQuery& day = readDays.Run();
        while (day.next())
            days[day.value(0).toLongLong()] = {day.value(1).toInt(), day.value(2).toInt(), day.value(3).toInt()};
    } else {
        // Elements 2 and 3 of a fact's key are its a and b, and element 2 of a day's key is the
        // day. The tally holds every threshold's progress, of which only index t is used.
        const Tally tally = TallyAnswers(store.Database(), playerId, operation);
        for (const auto& [key, fact] : tally.facts)
            overview.facts.push_back(StatsOf(std::get<2>(key), std::get<3>(key), fact, t));
        for (const auto& [key, day] : tally.days) days[std::get<2>(key)] = {day.tries, day.right, day.knownChange[t]};
    }
    // The totals cover all the player's answers and games in this operation; first and last limit
    // only overview.days.
    for (const FactStats& fact : overview.facts) overview.totals.problems += fact.firstTries;
    FillDays(days, first, last, overview.days);
    ReadGames(playerId, operation, overview.totals);
    return overview;
}

void Figures::ReadGames(std::int64_t playerId, std::int32_t operation, Totals& totals) {
    // Without a GROUP BY this gives one row even when there are no games: the count is 0, and the
    // sums of endings are NULL, which toInt reads as 0. A game with no ended_at is counted but
    // adds no time played.
    Statement games(store.Database(),
                    "SELECT COUNT(*),"
                    " COALESCE(SUM(CASE WHEN ended_at IS NOT NULL THEN ended_at - started_at ELSE 0 END), 0),"
                    " SUM(CASE WHEN ending = 'won' THEN 1 ELSE 0 END),"
                    " SUM(CASE WHEN ending = 'lost_on_errors' THEN 1 ELSE 0 END),"
                    " SUM(CASE WHEN ending = 'lost_on_time' THEN 1 ELSE 0 END),"
                    " SUM(CASE WHEN ending = 'left' THEN 1 ELSE 0 END)"
                    " FROM games WHERE player_id = ? AND operation = ?",
                    "reading the games");
    games << qint64(playerId) << operation;
    QSqlQuery& row = games.Run();
    if (!row.next()) return;
    totals.games = row.value(0).toInt();
    totals.playedMs = row.value(1).toLongLong();
    totals.won = row.value(2).toInt();
    totals.lostOnErrors = row.value(3).toInt();
    totals.lostOnTime = row.value(4).toInt();
    totals.left = row.value(5).toInt();
}

std::vector<RecordNote> Figures::Notes() {
    // Newest first; among notes of the same moment, the one with the highest id comes first.
    Statement select(store.Database(),
                     "SELECT noted_at, kind, incomplete_since, lost_answers, detail FROM record_notes"
                     " ORDER BY noted_at DESC, id DESC",
                     "reading the notes");
    QSqlQuery& row = select.Run();
    std::vector<RecordNote> notes;
    while (row.next())
        notes.push_back(RecordNote{row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toLongLong(),
                                   row.value(3).toInt(), row.value(4).toString()});
    return notes;
}

std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::vector<std::int64_t>> Figures::TryTimes(
    std::int64_t playerId) {
    // Each list is in the order of the answers' ids, so its last element is the try with the
    // highest id. A fact answered only with things that are not numbers has no entry.
    Statement select(store.Database(),
                     "SELECT x.operation, x.a, x.b, x.duration_ms FROM answers x JOIN games g ON g.id = x.game_id"
                     " WHERE g.player_id = ? AND x.outcome <> 'not_a_number' ORDER BY x.id",
                     "reading the tries");
    select << qint64(playerId);
    QSqlQuery& row = select.Run();
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::vector<std::int64_t>> times;
    while (row.next())
        times[{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt()}].push_back(row.value(3).toLongLong());
    return times;
}

void Figures::ForEachAnswer(std::optional<std::int64_t> playerId,
                            const std::function<void(const ExportedAnswer&)>& take) {
    // Each answer's machine is a server's: a machine's own file knows only itself, and one of the
    // first version has no such column.
    const std::string sql = std::string(
                                "SELECT x.answered_at, p.name, x.operation, x.a, x.b, x.typed, x.outcome,"
                                " x.duration_ms, ") +
                            (store.OnServer() ? "x.host" : "NULL") +
                            " FROM answers x JOIN games g ON g.id = x.game_id JOIN players p ON p.id = g.player_id" +
                            (playerId ? " WHERE p.id = ?" : "") + " ORDER BY x.answered_at, x.id";
    Statement select(store.Database(), sql.c_str(), "reading the answers");
    // The placeholder is in the text only when a player was given, so both must hang on the same
    // test.
    if (playerId) select << qint64(*playerId);
    QSqlQuery& row = select.Run();
    // One object serves all the rows, and take gets a reference to it: a receiver that keeps an
    // answer must copy it. Every field is set again for each row, so nothing carries over from the
    // one before. A NULL host reads as an empty string.
    ExportedAnswer answer;
    while (row.next()) {
        answer.at = row.value(0).toLongLong();
        answer.player = row.value(1).toString();
        answer.operation = row.value(2).toInt();
        answer.a = row.value(3).toInt();
        answer.b = row.value(4).toInt();
        answer.typed = row.value(5).toString();
        answer.outcome = OutcomeFromCode(row.value(6).toString());
        answer.durationMs = row.value(7).toLongLong();
        answer.host = row.value(8).toString();
        take(answer);
    }
}

game::Milliseconds StartOfWeek(QDate day) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves by 1 - 3 = -2 days, a
    // Sunday by -6 and a Monday not at all.
    return StartOfDay(day.addDays(1 - day.dayOfWeek()));
}

// Two queries make the view: the first gives one line for each player with the tries since the
// given moment, the second adds up to three missed facts to those lines.
std::vector<PupilLine> Figures::ClassView(game::Milliseconds since) {
    // Every answer that is a number is a try; one that is not is a slip, neither a try nor a miss.
    Statement lines(store.Database(),
                    "SELECT p.id, p.name,"
                    " COALESCE(SUM(CASE WHEN x.outcome <> 'not_a_number' THEN 1 ELSE 0 END), 0),"
                    " COALESCE(SUM(CASE WHEN x.outcome = 'right' THEN 1 ELSE 0 END), 0)"
                    " FROM players p LEFT JOIN games g ON g.player_id = p.id"
                    " LEFT JOIN answers x ON x.game_id = g.id AND x.answered_at >= ?"
                    " GROUP BY p.id, p.name ORDER BY p.name",
                    "reading the class");
    // The time limit stands in the join's condition, not in a WHERE, which would drop the pupils
    // with no answer since then. For them the outcome is NULL, both CASEs give 0, and the line
    // shows 0 tries and 0 right.
    lines << qint64(since);
    QSqlQuery& row = lines.Run();
    std::vector<PupilLine> pupils;
    while (row.next())
        pupils.push_back(PupilLine{
            row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toInt(), {}});

    // The places are numbered in an inner query because a window's result cannot be tested in the
    // WHERE of its own query. Equal counts are ordered by operation, a and b, so the choice is the
    // same at each reading: misses of 5, 2, 2 and 2 get places 1 to 4, and the last of the equal
    // ones is left out.
    Statement missed(store.Database(),
                     "SELECT player_id, operation, a, b, missed FROM ("
                     "SELECT g.player_id AS player_id, x.operation AS operation, x.a AS a, x.b AS b,"
                     " COUNT(*) AS missed, ROW_NUMBER() OVER (PARTITION BY g.player_id"
                     " ORDER BY COUNT(*) DESC, x.operation, x.a, x.b) AS place"
                     " FROM answers x JOIN games g ON g.id = x.game_id"
                     " WHERE x.answered_at >= ? AND x.outcome = 'wrong'"
                     " GROUP BY g.player_id, x.operation, x.a, x.b"
                     ") m WHERE place <= 3 ORDER BY player_id, place",
                     "reading the facts missed");
    missed << qint64(since);
    QSqlQuery& fact = missed.Run();
    while (fact.next()) {
        const std::int64_t playerId = fact.value(0).toLongLong();
        // The lines are sorted by name, so the id is looked for one by one. Rows arrive by place,
        // which puts the most missed fact first in each list; a pupil with no misses keeps an
        // empty one, and a player with no line is passed over.
        for (PupilLine& pupil : pupils)
            if (pupil.playerId == playerId)
                pupil.mostMissed.push_back(MissedFact{fact.value(1).toInt(), fact.value(2).toInt(),
                                                      fact.value(3).toInt(), fact.value(4).toInt()});
    }
    return pupils;
}

}  // namespace record
