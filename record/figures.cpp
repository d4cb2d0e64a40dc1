#include "figures.h"

#include "statement.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <tuple>

namespace record {

namespace {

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

Overview Figures::OverviewOf(std::int64_t playerId, std::int32_t operation, QDate first, QDate last) {
    Overview overview;
    ReadAnswers(playerId, operation, first, last, overview);
    ReadGames(playerId, operation, overview.totals);
    return overview;
}

void Figures::ReadAnswers(std::int64_t playerId, std::int32_t operation, QDate first, QDate last, Overview& overview) {
    const bool withDays = first.isValid() && last.isValid() && first <= last;
    if (withDays)
        for (QDate day = first; day <= last; day = day.addDays(1)) overview.days.push_back(DayStats{day, 0, 0});
    const game::Milliseconds from = withDays ? StartOfDay(first) : 0;
    const game::Milliseconds to = withDays ? StartOfDay(last.addDays(1)) : 0;

    // The answers in the order they were given, game by game: an answer is a second try when the
    // one before it in its game was no number at the same problem (the problem stayed on screen).
    Statement select(store.Database(),
                     "SELECT x.game_id, x.a, x.b, x.outcome, x.duration_ms, x.answered_at"
                     " FROM answers x JOIN games g ON g.id = x.game_id"
                     " WHERE g.player_id = ? AND x.operation = ? ORDER BY x.game_id, x.id",
                     "reading the answers");
    select << qint64(playerId) << operation;
    QSqlQuery& row = select.Run();
    std::map<std::pair<std::int32_t, std::int32_t>, FactStats> facts;
    std::int64_t previousGame = 0;
    std::pair<std::int32_t, std::int32_t> previousFact;
    bool previousWasNoNumber = false;
    while (row.next()) {
        const std::int64_t gameId = row.value(0).toLongLong();
        const std::pair<std::int32_t, std::int32_t> fact{row.value(1).toInt(), row.value(2).toInt()};
        const game::Outcome outcome = OutcomeFromCode(row.value(3).toString());
        const bool firstTry = !(gameId == previousGame && previousWasNoNumber && fact == previousFact);
        previousGame = gameId;
        previousFact = fact;
        previousWasNoNumber = outcome == game::Outcome::NotANumber;

        FactStats& stats = facts[fact];
        stats.a = fact.first;
        stats.b = fact.second;
        ++stats.answers;
        stats.totalMs += row.value(4).toLongLong();
        if (outcome != game::Outcome::Right) ++stats.missed;
        if (!firstTry) continue;
        ++stats.firstTries;
        if (outcome == game::Outcome::Right) ++stats.rightFirstTime;
        ++overview.totals.problems;

        // Local days have no fixed length (summer time): each answer is put in its day here.
        const game::Milliseconds at = row.value(5).toLongLong();
        if (!withDays || at < from || at >= to) continue;
        const qint64 index = first.daysTo(QDateTime::fromMSecsSinceEpoch(at).date());
        if (index < 0 || index >= qint64(overview.days.size())) continue;
        DayStats& day = overview.days[std::size_t(index)];
        ++day.problems;
        if (outcome == game::Outcome::Right) ++day.right;
    }
    for (const auto& [fact, stats] : facts) overview.facts.push_back(stats);
}

void Figures::ReadGames(std::int64_t playerId, std::int32_t operation, Totals& totals) {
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
    if (playerId) select << qint64(*playerId);
    QSqlQuery& row = select.Run();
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
    return StartOfDay(day.addDays(1 - day.dayOfWeek()));
}

std::vector<PupilLine> Figures::ClassView(game::Milliseconds since) {
    // The first tries are told apart over each whole game, then the answers since counted.
    Statement lines(store.Database(),
                    "SELECT p.id, p.name, COALESCE(SUM(t.first_try), 0),"
                    " COALESCE(SUM(CASE WHEN t.first_try = 1 AND t.outcome = 'right' THEN 1 ELSE 0 END), 0)"
                    " FROM players p LEFT JOIN ("
                    "SELECT g.player_id AS player_id, x.outcome AS outcome, x.answered_at AS answered_at,"
                    " CASE WHEN LAG(x.outcome) OVER w = 'not_a_number' AND LAG(x.a) OVER w = x.a"
                    " AND LAG(x.b) OVER w = x.b THEN 0 ELSE 1 END AS first_try"
                    " FROM answers x JOIN games g ON g.id = x.game_id"
                    " WINDOW w AS (PARTITION BY x.game_id ORDER BY x.id)"
                    ") t ON t.player_id = p.id AND t.answered_at >= ?"
                    " GROUP BY p.id, p.name ORDER BY p.name",
                    "reading the class");
    lines << qint64(since);
    QSqlQuery& row = lines.Run();
    std::vector<PupilLine> pupils;
    while (row.next())
        pupils.push_back(PupilLine{
            row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toInt(), {}});

    Statement missed(store.Database(),
                     "SELECT player_id, operation, a, b, missed FROM ("
                     "SELECT g.player_id AS player_id, x.operation AS operation, x.a AS a, x.b AS b,"
                     " COUNT(*) AS missed, ROW_NUMBER() OVER (PARTITION BY g.player_id"
                     " ORDER BY COUNT(*) DESC, x.operation, x.a, x.b) AS place"
                     " FROM answers x JOIN games g ON g.id = x.game_id"
                     " WHERE x.answered_at >= ? AND x.outcome <> 'right'"
                     " GROUP BY g.player_id, x.operation, x.a, x.b"
                     ") m WHERE place <= 3 ORDER BY player_id, place",
                     "reading the facts missed");
    missed << qint64(since);
    QSqlQuery& fact = missed.Run();
    while (fact.next()) {
        const std::int64_t playerId = fact.value(0).toLongLong();
        for (PupilLine& pupil : pupils)
            if (pupil.playerId == playerId)
                pupil.mostMissed.push_back(MissedFact{fact.value(1).toInt(), fact.value(2).toInt(),
                                                      fact.value(3).toInt(), fact.value(4).toInt()});
    }
    return pupils;
}

}  // namespace record
