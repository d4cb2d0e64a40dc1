#pragma once
// What the parents' view reads from the record: the players and their settings, what a player
// practised (fact by fact, day by day, in all), the notes on the record itself, each pupil's
// week, and every answer in order for an export. Reads go through the same connection as the
// writes (a Store); every value is a bound parameter. Nothing here changes the record.

#include "game/practice.h"
#include "record/store.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace record {

// One fact (first operand, second operand) of one operation, as a player answered it.
struct FactStats {
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Tries: showings of the fact, each judged at its first answer that is a number, and those
    // answered right. An answer that is not a number is a slip of the keyboard, never a try
    // (the problem stays on screen): no miss.
    int firstTries = 0;
    int rightFirstTime = 0;
    int slips = 0;
    // The sum of the tries' times, from the problem appearing to the answer.
    std::int64_t totalMs = 0;
    // What the tries say under the player's threshold (game/practice.h): "nouveau", "en cours"
    // or "acquis"; the first try and when the fact first became acquis (or -1); the local day
    // of its next review (none for a new fact).
    game::FactState state = game::FactState::New;
    game::Milliseconds firstSeen = -1;
    game::Milliseconds firstKnown = -1;
    QDate nextReview;

    int Missed() const { return firstTries - rightFirstTime; }
    double ShareRight() const { return firstTries > 0 ? double(rightFirstTime) / firstTries : 0.0; }
    double MeanMs() const { return firstTries > 0 ? double(totalMs) / firstTries : 0.0; }
    bool operator==(const FactStats&) const = default;
};

// One day (local time) of one operation: tries, right ones, and the facts acquis at its end.
struct DayStats {
    QDate day;
    int problems = 0;
    int right = 0;
    int known = 0;
    bool operator==(const DayStats&) const = default;
};

// A player's games of one operation: the time they lasted and how they ended. A game whose
// program was killed has no end and no length.
struct Totals {
    std::int64_t playedMs = 0;
    int games = 0;
    int won = 0;
    int lostOnErrors = 0;
    int lostOnTime = 0;
    int left = 0;
    int problems = 0;
    bool operator==(const Totals&) const = default;
};

// What happened to the record itself. kind: "damaged" (detail: where the damaged file was
// put) or "interrupted" (detail: why answers could not be written).
struct RecordNote {
    game::Milliseconds notedAt = 0;
    QString kind;
    game::Milliseconds incompleteSince = 0;
    int lostAnswers = 0;
    QString detail;
};

// One answer as an export gives it.
struct ExportedAnswer {
    game::Milliseconds at = 0;
    QString player;
    std::int32_t operation = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    QString typed;
    game::Outcome outcome = game::Outcome::Right;
    std::int64_t durationMs = 0;
    // The machine it was played on, in a server's record (empty in a machine's own file, and for
    // an answer recorded before machines were).
    QString host;
};

// Everything the parents' view shows of one player's operation, read in one pass.
struct Overview {
    std::vector<FactStats> facts;
    std::vector<DayStats> days;
    Totals totals;
};

// A fact that was missed: its operation, operands, and how many answers to it were not right.
struct MissedFact {
    std::int32_t operation = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    int missed = 0;
    bool operator==(const MissedFact&) const = default;
};

// One pupil's line of the class's view, over a stretch of time (a week): problems shown and
// right at the first try, whatever the operation, and the three facts missed most (most first;
// among as many misses, by operation, then operands).
struct PupilLine {
    std::int64_t playerId = 0;
    QString name;
    int problems = 0;
    int rightFirstTime = 0;
    std::vector<MissedFact> mostMissed;

    double ShareRight() const { return problems > 0 ? double(rightFirstTime) / problems : 0.0; }
};

// The start (local time) of the week, Monday to Sunday, that holds `day`.
game::Milliseconds StartOfWeek(QDate day);

class Figures {
public:
    explicit Figures(Store& store) : store(store) {}

    // Every player, by name.
    std::vector<Player> Players();
    // The player of that name, or of a name that reads the same (Store::FindPlayer).
    std::optional<Player> FindPlayer(const QString& name);

    // The facts of `operation` the player was shown (by first operand then second; one met only
    // by slips has no try and is still new), their state
    // under `thresholdMs`, each day from `first` to `last` in local time (days without play
    // included; none for invalid dates), and the totals of the player's games of that
    // operation. A machine's record reads the figures it keeps (a few rows, whatever the number
    // of answers); a school's server, or an older file read as it is, reads every answer.
    Overview OverviewOf(std::int64_t playerId, std::int32_t operation, QDate first, QDate last,
                        std::int32_t thresholdMs = game::DefaultThreshold);
    // Newest first.
    std::vector<RecordNote> Notes();

    // One line per player, by name, of what they did from `since` on (players who did nothing
    // included), for the class's view of a school's server (a family's file gives the same).
    std::vector<PupilLine> ClassView(game::Milliseconds since);

    // The time of each try of the player (each answer that is a number), by operation and
    // operands, oldest first: every answer of the player is read.
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::vector<std::int64_t>> TryTimes(
        std::int64_t playerId);

    // Every answer of the player (or of every player), oldest first.
    void ForEachAnswer(std::optional<std::int64_t> playerId, const std::function<void(const ExportedAnswer&)>& take);

private:
    bool Kept();
    void ReadGames(std::int64_t playerId, std::int32_t operation, Totals& totals);

    Store& store;
    std::optional<bool> kept;
};

}  // namespace record
