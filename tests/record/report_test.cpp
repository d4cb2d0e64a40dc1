// What the parents' view reads from a real record: the players changed as a parent changes
// them, each fact's first tries, the days in local time, the totals of the games, the notes.

#include "record_fixture.h"

#include "record/figures.h"
#include "record/names.h"
#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>

using namespace std::chrono_literals;

using game::Outcome;
using game::Settings;
using record::FactStats;

namespace {

// Writes games, answers and players through record::Store and record::Roster, then checks what
// record::Figures makes of them. One store is opened on the test's own file, and the report and
// the roster are both built on it, so what a test adds can be read back at once, with no recorder
// and no waiting. Some checks go round that store and read the tables with Rows, to see what the
// file itself holds. The name rule at the end needs no record and stands outside the fixture.
class ReportTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // The second argument is the busy timeout in milliseconds. It counts here because some
        // tests open the same file a second time, with Rows or a recorder, while this store is
        // still open.
        store = std::make_unique<record::Store>(File(), 1000);
        report = std::make_unique<record::Figures>(*store);
        roster = std::make_unique<record::Roster>(*store);
    }

    // Declared before the two objects built on it, so it is destroyed after them: members go in
    // reverse order.
    std::unique_ptr<record::Store> store;
    std::unique_ptr<record::Figures> report;
    std::unique_ptr<record::Roster> roster;
};

// Noon of a day in December 2026, local time.
game::Milliseconds Noon(int day) {
    // A QDateTime made without a zone is in local time, so the result depends on the TZ in force
    // at the call. A test that changes TZ has to do so before calling this.
    return QDateTime(QDate(2026, 12, day), QTime(12, 0)).toMSecsSinceEpoch();
}

TEST_F(ReportTest, PlayersAreAddedRenamedAndRemovedWithTheirRecord) {
    const record::Player lea = roster->AddPlayer(QStringLiteral("Léa"), Settings{}, 1);
    const record::Player tom = roster->AddPlayer(QStringLiteral("Tom"), Settings{2, 9}, 2);
    EXPECT_THROW(roster->AddPlayer(QStringLiteral("Léa"), Settings{}, 3), record::NameTaken);
    EXPECT_THROW(roster->RenamePlayer(tom.id, QStringLiteral("Léa")), record::NameTaken);
    roster->RenamePlayer(lea.id, QStringLiteral("Léa « Lili »"));
    roster->RenamePlayer(lea.id, QStringLiteral("Léa « Lili »"));  // its own name again is no clash

    // Tom gets a game and an answer before he is removed, so that the counts below can tell
    // whether his rows went with him.
    const std::int64_t game = store->AddGame(tom.id, Settings{}, 10);
    store->AddAnswer(game, {game::Multiplication, 3, 4}, "12", Outcome::Right, 900, 11);
    roster->RemovePlayer(tom.id);

    const auto players = report->Players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].name, QStringLiteral("Léa « Lili »"));
    // Rows reads with a connection of its own, so a zero here means the rows are gone from the
    // file, not merely hidden from the report.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM games")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(report->FindPlayer(QStringLiteral("Tom")), std::nullopt);
}

// Names a person reads as the same are one player: the database's own key says the name is
// taken, in Espace parents; the game and the export find that player by any of them.
TEST_F(ReportTest, NamesThatReadTheSameAreOnePlayer) {
    const record::Player lea = roster->AddPlayer(QStringLiteral("Léa"), Settings{}, 1);
    // In turn: a space before, a space after, a full-width L, capitals, an accent written as a
    // separate combining character, and a zero-width space inside the name.
    for (const QString& same : {QStringLiteral(" Léa"), QStringLiteral("Léa "), QStringLiteral("Ｌéa"),
                                QStringLiteral("LÉA"), QStringLiteral("Le\u0301a"), QStringLiteral("Lé\u200ba")}) {
        // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
        // quote the name as the record keeps it, not the spelling just tried.
        try {
            roster->AddPlayer(same, Settings{}, 2);
            ADD_FAILURE() << same.toStdString() << " added";
        } catch (const record::NameTaken& taken) {
            EXPECT_STREQ(taken.what(), "un joueur s'appelle déjà « Léa »");
        }
        EXPECT_EQ(report->FindPlayer(same)->id, lea.id) << same.toStdString();
    }
    const record::Player zoe = roster->AddPlayer(QStringLiteral("  Zoé "), Settings{}, 3);
    EXPECT_EQ(zoe.name, QStringLiteral("Zoé"));
    // A rename is held to the same comparison as an addition: "léa" differs from "Léa" in capitals
    // alone, and that player is not Zoé.
    EXPECT_THROW(roster->RenamePlayer(zoe.id, QStringLiteral("léa")), record::NameTaken);
    roster->RenamePlayer(zoe.id, QStringLiteral("ZOÉ"));  // its own name, written otherwise
    EXPECT_EQ(report->FindPlayer(QStringLiteral("zoé"))->name, QStringLiteral("ZOÉ"));
    {
        // The recorder is given full-width letters and must find Léa. Had it made a player of its
        // own, the list of names read after this block would have a third row.
        record::Recorder game(File(), QStringLiteral("ＬÉＡ"));
        ASSERT_TRUE(game.PlayerSettings(10s));
    }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT name FROM players ORDER BY id")),
              (std::vector<QStringList>{{"Léa"}, {"ZOÉ"}}));
}

// A record made before names were compared keeps every player, even two whose names read the
// same: each is found by its own name, and no new player takes one that reads as theirs.
TEST_F(ReportTest, PlayersOfAnOlderRecordKeepTheirNames) {
    // Closes this connection before the tables are altered underneath it. The report and the
    // roster were built on this store, so neither may be used until they are made again below.
    store.reset();
    {
        record::Store made(File(), 1000);
        made.FindOrAddPlayer(QStringLiteral("Léa"), Settings{}, 1);
    }
    {
        // This inner scope matters: Qt wants no QSqlDatabase or query left on a connection when
        // removeDatabase is called, and `older` is gone by then.
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        older.setDatabaseName(File());
        ASSERT_TRUE(older.open());
        // Takes a file of the present schema back to version 2, and the order counts. SQLite
        // refuses to drop a column that an index uses, so players_by_name_key goes before
        // name_key. The two players come last, once nothing in the file can refuse names that read
        // like Léa's.
        for (const char* sql :
             {"DROP TABLE parents_code", "DROP TABLE fact_figures", "DROP TABLE day_figures",
              "ALTER TABLE games DROP COLUMN secret", "DROP INDEX answers_by_game_operation",
              "ALTER TABLE games DROP COLUMN practice", "ALTER TABLE games DROP COLUMN threshold_ms",
              "ALTER TABLE games DROP COLUMN locked", "ALTER TABLE players DROP COLUMN practice",
              "ALTER TABLE players DROP COLUMN threshold_ms", "ALTER TABLE players DROP COLUMN locked",
              "DROP INDEX players_by_name_key", "ALTER TABLE players DROP COLUMN name_key",
              "UPDATE schema_version SET version = 2",
              "INSERT INTO players (name, created_at, operation, max_number, constant_on, constant_value, clock_on,"
              " time_limit, max_errors, operations_to_win, sound_on)"
              " SELECT x, 2, 0, 10, 0, 0, 0, 0, 3, 10, 1 FROM (SELECT ' Léa' AS x UNION ALL SELECT 'LÉA')"})
            ASSERT_TRUE(QSqlQuery(older).exec(QString::fromUtf8(sql))) << sql;
        older.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    // Opening the file again is what upgrades it: name_key, dropped above, is there once more for
    // the last query of this test.
    store = std::make_unique<record::Store>(File(), 1000);
    report = std::make_unique<record::Figures>(*store);
    roster = std::make_unique<record::Roster>(*store);
    std::set<std::int64_t> ids;
    for (const QString& name : {QStringLiteral("Léa"), QStringLiteral(" Léa"), QStringLiteral("LÉA")}) {
        const std::optional<record::Player> found = report->FindPlayer(name);
        ASSERT_TRUE(found) << name.toStdString();
        EXPECT_EQ(found->name, name);
        ids.insert(found->id);
    }
    // Three ids show that an exact name wins over one that merely reads the same. Were all three
    // looked up by likeness alone, they would give one player and a set of one.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(report->FindPlayer(QStringLiteral("léa"))->name, QStringLiteral("Léa"));  // the first made
    EXPECT_THROW(roster->AddPlayer(QStringLiteral("léa"), Settings{}, 5), record::NameTaken);
    // The upgrade has to give each of the three players a different key, although their names read
    // the same.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(DISTINCT name_key) FROM players")),
              (std::vector<QStringList>{{"3"}}));
}

TEST_F(ReportTest, ErasingARecordKeepsThePlayerAndTheSettings) {
    // The settings are compared whole at the end, so an erasure that reset even one changed field
    // to its default would show.
    const Settings chosen{1, 12, true, 3, false, 60, 2, 5, false};
    const record::Player zoe = roster->AddPlayer(QStringLiteral("Zoé"), chosen, 1);
    const std::int64_t game = store->AddGame(zoe.id, chosen, 10);
    store->AddAnswer(game, {game::Subtraction, 9, 4}, "5", Outcome::Right, 900, 11);
    roster->EraseRecord(zoe.id);
    // The last two arguments are the first and last day for the daily counts. Left empty, they do
    // not narrow the facts or the totals, as the tests below rely on.
    EXPECT_EQ(report->OverviewOf(zoe.id, game::Subtraction, {}, {}).facts, std::vector<FactStats>{});
    EXPECT_EQ(report->OverviewOf(zoe.id, game::Subtraction, {}, {}).totals, record::Totals{});
    ASSERT_TRUE(report->FindPlayer(QStringLiteral("Zoé")));
    EXPECT_EQ(report->FindPlayer(QStringLiteral("Zoé"))->settings, chosen);
}

// An answer that is not a number is a slip of the keyboard: the problem stays on screen, and
// the answer after it is the try. It is never a miss.
TEST_F(ReportTest, AnAnswerThatIsNoNumberIsASlipNotATry) {
    const record::Player noe = roster->AddPlayer(QStringLiteral("Noé"), Settings{}, 1);
    const std::int64_t first = store->AddGame(noe.id, Settings{}, 10);
    store->AddAnswer(first, {game::Addition, 3, 4}, "7", Outcome::Right, 1000, 11);
    store->AddAnswer(first, {game::Addition, 3, 4}, "sept", Outcome::NotANumber, 3000, 12);
    store->AddAnswer(first, {game::Addition, 3, 4}, "7", Outcome::Right, 2000, 13);
    store->AddAnswer(first, {game::Addition, 2, 2}, "5", Outcome::Wrong, 4000, 14);
    store->AddAnswer(first, {game::Addition, 1, 1}, "=", Outcome::NotANumber, 4000, 15);
    const std::int64_t second = store->AddGame(noe.id, Settings{}, 20);
    store->AddAnswer(second, {game::Addition, 3, 4}, "7", Outcome::Right, 500, 21);
    // Another operation, and another player's answer, stay out.
    store->AddAnswer(second, {game::Multiplication, 3, 4}, "12", Outcome::Right, 500, 22);
    // Tom misses the same addition, 3 + 4. If his answer leaked into Noé's figures, that fact
    // would show a miss and a fourth try.
    const record::Player tom = roster->AddPlayer(QStringLiteral("Tom"), Settings{}, 1);
    store->AddAnswer(store->AddGame(tom.id, Settings{}, 30), {game::Addition, 3, 4}, "1", Outcome::Wrong, 9, 31);

    const auto facts = report->OverviewOf(noe.id, game::Addition, {}, {}).facts;
    // The facts come ordered by their numbers, not by when they were played: 3 + 4 was answered
    // first and is last here. The size is asserted because the checks below index into the list.
    ASSERT_EQ(facts.size(), 3u);
    // 1 + 1 was shown, never tried: still new.
    EXPECT_EQ(std::tuple(facts[0].a, facts[0].b, facts[0].firstTries, facts[0].slips, facts[0].state),
              std::tuple(1, 1, 0, 1, game::FactState::New));
    EXPECT_EQ(std::tuple(facts[1].a, facts[1].b, facts[1].firstTries, facts[1].Missed(), facts[1].totalMs),
              std::tuple(2, 2, 1, 1, 4000));
    // Three tries, from the answers of 1000, 2000 and 500 ms, make 3500. The slip's 3000 ms are
    // left out of the time and it is counted apart.
    EXPECT_EQ(
        std::tuple(facts[2].a, facts[2].b, facts[2].firstTries, facts[2].Missed(), facts[2].slips, facts[2].totalMs),
        std::tuple(3, 4, 3, 0, 1, 3500));
    // Three right first tries out of three are not yet enough to take a fact beyond Learning.
    EXPECT_EQ(facts[2].state, game::FactState::Learning);
}

// Days are the player's local days, from midnight to midnight, every day of the span given.
TEST_F(ReportTest, DaysAreCountedInLocalTimeWithDaysWithoutPlay) {
    // Set before any time is computed, since both Noon and `at` read the local zone. Paris is an
    // hour ahead of UTC in December, so 00:01 on the 15th is 23:01 UTC on the 14th, and counting
    // by UTC days would put that answer on the wrong day.
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    const record::Player lea = roster->AddPlayer(QStringLiteral("Léa"), Settings{}, 1);
    const std::int64_t game = store->AddGame(lea.id, Settings{}, Noon(14));
    const auto at = [](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute)).toMSecsSinceEpoch();
    };
    store->AddAnswer(game, {0, 1, 1}, "2", Outcome::Right, 100, at(14, 23, 59));
    store->AddAnswer(game, {0, 1, 2}, "4", Outcome::Wrong, 100, at(15, 0, 1));
    store->AddAnswer(game, {0, 1, 2}, "3", Outcome::Right, 100, at(15, 0, 2));
    store->AddAnswer(game, {0, 1, 3}, "x", Outcome::NotANumber, 100, at(17, 8, 0));
    store->AddAnswer(game, {0, 1, 3}, "4", Outcome::Right, 100, at(17, 8, 1));  // the try
    store->AddAnswer(game, {0, 1, 3}, "4", Outcome::Right, 100, at(18, 0, 0));  // after the span

    const auto days = report->OverviewOf(lea.id, game::Addition, QDate(2026, 12, 14), QDate(2026, 12, 17)).days;
    // On the 15th the miss and the right answer after it both count: two answers, one right. On
    // the 17th the slip does not, leaving one. The 16th is present with zeros, and midnight of the
    // 18th falls outside although the 17th is included.
    EXPECT_EQ(days, (std::vector<record::DayStats>{{QDate(2026, 12, 14), 1, 1, 0},
                                                   {QDate(2026, 12, 15), 2, 1, 0},
                                                   {QDate(2026, 12, 16), 0, 0, 0},
                                                   {QDate(2026, 12, 17), 1, 1, 0}}));
    // The zone belongs to the whole process, so it is cleared for the tests that run after this
    // one.
    unsetenv("TZ");
    tzset();
}

TEST_F(ReportTest, TotalsCountTheGamesOfTheOperationByHowTheyEnded) {
    const record::Player tom = roster->AddPlayer(QStringLiteral("Tom"), Settings{}, 1);
    Settings multiplication;
    multiplication.operation = game::Multiplication;
    const struct {
        Settings settings;
        std::optional<game::Ending> ending;
        game::Milliseconds length;
    } games[] = {
        {multiplication, game::Ending::Won, 60'000},
        {multiplication, game::Ending::Won, 30'000},
        {multiplication, game::Ending::LostOnErrors, 20'000},
        {multiplication, game::Ending::LostOnTime, 10'000},
        {multiplication, game::Ending::Left, 5'000},
        {multiplication, std::nullopt, 0},        // its program was killed: no end, no length
        {Settings{}, game::Ending::Won, 99'000},  // an addition
    };
    game::Milliseconds start = 1'000'000;
    for (const auto& g : games) {
        const std::int64_t id = store->AddGame(tom.id, g.settings, start);
        store->AddAnswer(id, {g.settings.operation, 2, 3}, "6", Outcome::Right, 100, start + 1);
        if (g.ending) store->EndGame(id, *g.ending, start + g.length);
        // Starts are 1,000,000 ms apart and the longest game lasts 99,000, so no two games
        // overlap.
        start += 1'000'000;
    }
    // The time is 60,000 + 30,000 + 20,000 + 10,000 + 5,000 = 125,000. The killed game adds no
    // time and no ending, yet it is among the six games and its answer among the six answers. The
    // addition's 99,000 stays out altogether.
    EXPECT_EQ(report->OverviewOf(tom.id, game::Multiplication, {}, {}).totals,
              (record::Totals{125'000, 6, 2, 1, 1, 1, 6}));
}

TEST_F(ReportTest, NotesComeNewestFirst) {
    // The numbers are when the note was made, since when the record is incomplete, and how many
    // answers were lost. The older note is added first, so reading them back in the order added
    // would fail.
    store->AddNote(QStringLiteral("interrupted"), 500, 100, 3, QStringLiteral("disk full"));
    store->AddNote(QStringLiteral("damaged"), 900, 900, 0, QStringLiteral("/x/vostrel.sqlite.endommage-1"));
    const auto notes = report->Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].kind, QStringLiteral("damaged"));
    EXPECT_EQ(notes[1].lostAnswers, 3);
    EXPECT_EQ(notes[1].incompleteSince, 100);
}

TEST_F(ReportTest, AnExportGoesThroughEveryAnswerOldestFirst) {
    const record::Player lea = roster->AddPlayer(QStringLiteral("Léa"), Settings{}, 1);
    const record::Player tom = roster->AddPlayer(QStringLiteral("Tom"), Settings{}, 1);
    const std::int64_t a = store->AddGame(lea.id, Settings{}, 10);
    const std::int64_t b = store->AddGame(tom.id, Settings{}, 10);
    // Added out of order on purpose: the times are 30, 20 and 40, and both games start at 10.
    // Neither the order of insertion nor that of the games gives the expected list, which follows
    // the time of each answer.
    store->AddAnswer(b, {1, 9, 4}, "5", Outcome::Right, 700, 30);
    store->AddAnswer(a, {0, 2, 2}, "=4", Outcome::NotANumber, 800, 20);
    store->AddAnswer(a, {0, 2, 2}, "4", Outcome::Right, 900, 40);

    std::vector<QString> all;
    // No player given means everyone's answers. The slip "=4" comes out as typed, since an export
    // leaves out no outcome.
    report->ForEachAnswer(std::nullopt, [&](const record::ExportedAnswer& x) { all.push_back(x.player + x.typed); });
    EXPECT_EQ(all, (std::vector<QString>{"Léa=4", "Tom5", "Léa4"}));
    std::vector<record::ExportedAnswer> toms;
    report->ForEachAnswer(tom.id, [&](const record::ExportedAnswer& x) { toms.push_back(x); });
    ASSERT_EQ(toms.size(), 1u);
    EXPECT_EQ(toms[0].at, 30);
    EXPECT_EQ((std::vector<std::int32_t>{toms[0].operation, toms[0].a, toms[0].b}),
              (std::vector<std::int32_t>{1, 9, 4}));
    EXPECT_EQ(toms[0].outcome, Outcome::Right);
    EXPECT_EQ(toms[0].durationMs, 700);
}

// NameProblem gives nothing for a name that may be used. Length is counted in characters after the
// spaces around the name are removed: ten spaces and forty letters pass, forty-one letters do not.
// Invisible characters are judged by their place, so a joiner within an emoji passes while a
// zero-width space alone is refused.
TEST(NameRule, NamesAParentMayGive) {
    const struct {
        QString name;
        bool allowed;
    } cases[] = {
        {QStringLiteral("Léa"), true},
        {QStringLiteral(" espace "), true},
        {QStringLiteral("-x"), true},
        {QString(40, QLatin1Char('a')), true},
        {QString(41, QLatin1Char('a')), false},
        {QStringLiteral("🦊").repeated(40), true},  // 40 characters, 80 UTF-16 units
        {QStringLiteral(""), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a\nb"), false},
        {QStringLiteral(" Léa "), true},  // kept as "Léa"
        {QStringLiteral(" ").repeated(10) + QString(40, QLatin1Char('a')), true},
        {QStringLiteral("Ｌéa"), true},
        {QStringLiteral("🧑‍🚀"), true},  // a joiner inside an emoji
        {QString(QChar(0x200b)), false},        // a zero-width space alone
        {QStringLiteral("\u200b\u2060\ufeff"), false},
        {QString(QChar(0x3164)), false},       // a filler letter that draws nothing
        {QStringLiteral("\u0301"), false},     // an accent alone
        {QStringLiteral("Lé\u202ea"), false},  // a right-to-left override
        {QStringLiteral("\u2067Léa\u2069"), false},
        {QStringLiteral("Léa\u200f"), false},
        {QStringLiteral("\u061cLéa"), false},
        {QString(QChar(0xd800)), false},  // an unpaired surrogate
        {QStringLiteral("a") + QChar(0xdc00), false},
        {QString(QChar(0xfffd)), false},
    };
    // EXPECT rather than ASSERT, so one wrong case does not hide those after it. The name is
    // printed to tell which case failed.
    for (const auto& c : cases) EXPECT_EQ(!record::NameProblem(c.name).has_value(), c.allowed) << c.name.toStdString();
}

}  // namespace
