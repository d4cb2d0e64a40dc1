// The figures a machine's record keeps beside its answers say what every try says: each fact's
// state, first try, time to fluency and next review under each threshold a player may have,
// each day's tries and facts acquis; an older record gets them when it is first opened, and an
// erased record loses them.

#include "record_fixture.h"

#include "record/figures.h"
#include "record/roster.h"
#include "record/store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>
#include <random>

using game::Outcome;

namespace {

// Checks a record's kept figures against a second reckoning made from the raw tries. A seeded
// history of answers is stored in a fresh record before each test, and the same answers stay in
// memory. The tests read an overview back through `Figures` and compare it, fact by fact and day
// by day, with what `ProgressOf` gives for those answers. The other tests change the record first,
// by taking its file back to an older schema or by erasing the player's record, and then read it
// again.
constexpr game::Milliseconds DayMs = 86'400'000;
const QDate FirstDay(2026, 11, 20);
// Days are offsets 0 to 23 from `FirstDay`, so the last one is 13 December 2026.
constexpr int Days = 24;

struct Answer {
    game::Problem problem;
    Outcome outcome;
    game::Milliseconds tookMs;
    game::Milliseconds at;
};

// Three weeks and more of games of a few facts: right, slow, wrong, and keys slipped.
std::vector<Answer> History() {
    // The seed is fixed and `std::mt19937` yields the same sequence everywhere, so each test gets
    // the same history. Adding, removing or reordering a draw changes every answer after it.
    std::mt19937 random(5);
    std::vector<Answer> answers;
    // Steps of one or two days leave gaps, so some days have no tries at all.
    for (int day = 0; day < Days; day += 1 + int(random() % 2)) {
        game::Milliseconds at = QDateTime(FirstDay.addDays(day), QTime(17, 0)).toMSecsSinceEpoch();
        for (int i = 0; i < 12; ++i) {
            // Operands run from 0 to 2, at most nine facts, so each one comes back often enough to
            // progress.
            const game::Problem problem{game::Multiplication, std::int32_t(random() % 3), std::int32_t(random() % 3)};
            const auto roll = random() % 10;
            // Rolls 0 to 5 are right, 6 and 7 wrong, 8 and 9 not a number.
            const Outcome outcome = roll < 6 ? Outcome::Right : roll < 8 ? Outcome::Wrong : Outcome::NotANumber;
            at += 5000;
            answers.push_back({problem, outcome, game::Milliseconds(1000 + random() % 12'000), at});
        }
    }
    return answers;
}

// Numbers days from 1 January 1970 by the local calendar: 17:00 local time on 2 January 1970 gives
// 1.
std::int64_t LocalDay(game::Milliseconds at) {
    return QDate(1970, 1, 1).daysTo(QDateTime::fromMSecsSinceEpoch(at).date());
}

// What the tries say, fact by fact, up to `before`.
std::map<std::pair<int, int>, game::FactProgress> Expected(const std::vector<Answer>& answers, std::int32_t threshold,
                                                           game::Milliseconds before) {
    // Operands keep their order in the key, so 1 x 2 and 2 x 1 are separate facts. A fact met only
    // with `NotANumber` gets no entry, and `before` itself is excluded.
    std::map<std::pair<int, int>, std::vector<game::Try>> tries;
    for (const Answer& x : answers)
        if (x.outcome != Outcome::NotANumber && x.at < before)
            tries[{x.problem.first, x.problem.second}].push_back({x.outcome == Outcome::Right, x.tookMs, x.at});
    std::map<std::pair<int, int>, game::FactProgress> progress;
    for (const auto& [fact, its] : tries) progress[fact] = game::ProgressOf(its, threshold, LocalDay);
    return progress;
}

class FiguresTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // The base class's set-up runs first, and `answers` is already filled by then, being
        // initialised when the fixture is constructed.
        store = std::make_unique<record::Store>(File(), 1000);
        player = record::Roster(*store).AddPlayer(QStringLiteral("Léa"), game::Settings{}, 1).id;
        game = store->AddGame(player, game::Settings{}, 2);
        for (const Answer& x : answers) store->AddAnswer(game, x.problem, "1", x.outcome, x.tookMs, x.at);
    }

    // The days from `firstDay` (days before it counting in the facts acquis) to the last.
    record::Overview Read(std::int32_t threshold, int firstDay = 0) {
        return record::Figures(*store).OverviewOf(player, game::Multiplication, FirstDay.addDays(firstDay),
                                                  FirstDay.addDays(Days - 1), threshold);
    }

    void ExpectAsTheTriesSay(const record::Overview& overview, std::int32_t threshold) {
        const auto expected = Expected(answers, threshold, std::numeric_limits<game::Milliseconds>::max());
        // The size is checked before the lookups: `at` only shows that each kept fact is expected,
        // not that an expected one is absent. A failed `ASSERT` leaves this helper, not the
        // calling test.
        ASSERT_EQ(overview.facts.size(), expected.size());
        for (const record::FactStats& fact : overview.facts) {
            const game::FactProgress& p = expected.at({fact.a, fact.b});
            EXPECT_EQ(fact.state, p.state) << fact.a << " x " << fact.b;
            EXPECT_EQ(fact.firstTries, p.tries);
            EXPECT_EQ(fact.firstSeen, p.firstSeen);
            EXPECT_EQ(fact.firstKnown, p.firstKnown);
            // Turns the day number back into a date, the inverse of `LocalDay`.
            EXPECT_EQ(fact.nextReview, QDate(1970, 1, 1).addDays(p.dueDay));
        }
        // Each day is reckoned again from every try before the next local midnight. For 20
        // November the cut-off is 21 November at 00:00, which takes in that day's games from
        // 17:00.
        for (const record::DayStats& day : overview.days) {
            int known = 0;
            for (const auto& [fact, p] :
                 Expected(answers, threshold, day.day.addDays(1).startOfDay().toMSecsSinceEpoch()))
                known += p.state == game::FactState::Known ? 1 : 0;
            EXPECT_EQ(day.known, known) << day.day.toString().toStdString();
        }
    }

    const std::vector<Answer> answers = History();
    std::unique_ptr<record::Store> store;
    std::int64_t player = 0;
    std::int64_t game = 0;
};

TEST_F(FiguresTest, KeptFiguresSayWhatEveryTryOfEachFactSaysUnderEachThreshold) {
    for (const std::int32_t threshold : {game::NoThreshold, 2000, 3000, 6000, 12000}) {
        SCOPED_TRACE(threshold);
        const record::Overview overview = Read(threshold);
        ExpectAsTheTriesSay(overview, threshold);
        // Starting at offset 12, 2 December, the first day listed must already count the facts
        // known from earlier tries.
        ExpectAsTheTriesSay(Read(threshold, 12), threshold);
        int acquired = 0;
        for (const record::FactStats& fact : overview.facts) acquired += fact.state == game::FactState::Known;
        // Times run from 1000 to 12999 ms, so the loosest threshold must let some fact be known
        // and the strictest must hold some back. Without these bounds, a history that never told
        // thresholds apart would still pass.
        if (threshold == 12000) {
            EXPECT_GT(acquired, 0);
        }
        if (threshold == 2000) {
            EXPECT_LT(acquired, int(overview.facts.size()));
        }
    }
}

// A record of an earlier version of the game gets its figures when it is first opened.
TEST_F(FiguresTest, AnOlderRecordGetsItsFiguresAtItsFirstOpening) {
    const record::Overview kept = Read(3000);
    // Closes the store before the file's schema is changed through another connection.
    store.reset();
    {
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        older.setDatabaseName(File());
        ASSERT_TRUE(older.open());
        // Takes the tables and the column away and sets the version back to 4, leaving the games
        // and answers in place.
        for (const char* sql : {"DROP TABLE parents_code", "DROP TABLE fact_figures", "DROP TABLE day_figures",
                                "ALTER TABLE games DROP COLUMN secret", "UPDATE schema_version SET version = 4"})
            ASSERT_TRUE(QSqlQuery(older).exec(QString::fromLatin1(sql)));
        older.close();
    }
    // Comes after the block because Qt wants no `QSqlDatabase` object left using a connection when
    // it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    // Read as it is (an export's reading), and opened to be written.
    store = std::make_unique<record::Store>(File(), 1000, record::Store::Access::ReadOnly);
    // The read-only reading has to come first: once opened for writing, the record would have its
    // figures and this would no longer test an older one.
    const record::Overview asItIs = Read(3000);
    // The new store is constructed before the assignment destroys the read-only one, so both exist
    // for a moment.
    store = std::make_unique<record::Store>(File(), 1000);
    const record::Overview filled = Read(3000);
    EXPECT_EQ(asItIs.facts, kept.facts);
    EXPECT_EQ(asItIs.days, kept.days);
    EXPECT_EQ(filled.facts, kept.facts);
    EXPECT_EQ(filled.days, kept.days);
    ExpectAsTheTriesSay(filled, 3000);
}

TEST_F(FiguresTest, AnErasedRecordStartsItsFiguresAfresh) {
    record::Roster(*store).EraseRecord(player);
    EXPECT_TRUE(Read(3000).facts.empty());
    // The player outlives the erasing, so a new game can be added under the same id.
    const std::int64_t again = store->AddGame(player, game::Settings{}, 3);
    store->AddAnswer(again, {game::Multiplication, 1, 1}, "1", Outcome::Right, 900,
                     QDateTime(FirstDay.addDays(Days - 1), QTime(12, 0)).toMSecsSinceEpoch());
    const record::Overview overview = Read(3000);
    // One answer since the erasing must give one fact with one try, and one problem on the last
    // day; anything more would be left over from the history.
    ASSERT_EQ(overview.facts.size(), 1u);
    EXPECT_EQ(overview.facts[0].firstTries, 1);
    EXPECT_EQ(overview.days.back().problems, 1);
    record::Roster(*store).RemovePlayer(player);
    // The fixture adds a single player, so whole-table counts must be zero once that player is
    // removed.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM fact_figures")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM day_figures")), (std::vector<QStringList>{{"0"}}));
}

}  // namespace
