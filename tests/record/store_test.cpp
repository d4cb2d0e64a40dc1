// The record in a real SQLite file: a player's settings kept, answers and games written in order
// with every field, names with every awkward character, a file held by another program.

#include "record_fixture.h"

#include "record/figures.h"
#include "record/names.h"
#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

using namespace std::chrono_literals;
using game::Settings;

namespace {

// The settings in the order of their fields: operation, largest number, constant on and its
// value, clock on and its time, errors allowed, answers to win, sound on, practice, threshold,
// locked.
class SettingsRoundTrip : public RecordTest, public ::testing::WithParamInterface<Settings> {};

// What a parent kept in Espace parents and what a game applied then come back, every value, at
// the player's next game; a game changes no practice, threshold or lock, which are the
// parents' alone.
TEST_P(SettingsRoundTrip, ComesBackAtTheNextGame) {
    // The parameter stands for what the parents chose. The steps below run in separate scopes so
    // that each object closes the file before the next one opens it, and the values compared come
    // from disk.
    const Settings parents = GetParam();
    {
        record::Store store(File(), 1000);
        // The player is first added with default settings, then SaveSettings overwrites the lot,
        // practice, threshold and lock included. A value the save left out would come back as a
        // default and fail the comparison below.
        record::Roster(store).SaveSettings(store.FindOrAddPlayer(QStringLiteral("Léa"), Settings{}, 0).id, parents);
    }
    Settings applied = parents;
    // Four fields are set apart from what the parents chose, and only maxNumber may reach the
    // file. The lock is inverted, so it differs in every instance; the practice differs in the
    // instances that use Targeted.
    applied.maxNumber = 7;
    applied.practice = game::Practice::Random;
    applied.thresholdMs = game::DefaultThreshold;
    applied.locked = !parents.locked;
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"));
        // This read shows the parents' values before the game applies its own. Leaving the scope
        // destroys the recorder, and the test counts on the applied settings being in the file by
        // then, since nothing calls Flush.
        ASSERT_EQ(recorder.PlayerSettings(10s), parents);
        recorder.SettingsApplied(applied);
    }
    // Expected is the parents' choice with the game's 7 in it. For the first instance the largest
    // number goes from 20 to 7 and all the rest stays.
    Settings expected = parents;
    expected.maxNumber = 7;
    record::Recorder recorder(File(), QStringLiteral("Léa"));
    EXPECT_EQ(recorder.PlayerSettings(10s), expected);
}

// Nothing has been added to the file beforehand, so asking for an unknown player's settings must
// give a full set of defaults and not std::nullopt, which is kept for a record that can't be read.
TEST_F(RecordTest, ANewPlayerHasTheDefaults) {
    record::Recorder recorder(File(), QStringLiteral("Léa"));
    EXPECT_EQ(recorder.PlayerSettings(10s), Settings{});
}

// The instances go beyond what a game would use: INT_MIN, INT_MAX and negative numbers must come
// back unclamped. Neighbouring fields mostly hold different values, so two swapped columns would
// show. The first three leave practice, threshold and lock at their defaults; the last two set
// them, once with 6000 locked and once with NoThreshold unlocked.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsRoundTrip,
                         ::testing::Values(Settings{1, 20, true, 7, false, 90, 0, 10, false},
                                           Settings{2, INT_MAX, false, INT_MIN, true, -1, INT_MIN, INT_MAX, true},
                                           Settings{0, -5, true, 0, true, 0, 1, 1, false},
                                           Settings{game::Division, 10, true, 3, false, 60, 2, 5, true,
                                                    game::Practice::Targeted, 6000, true},
                                           Settings{game::Multiplication, 11, false, 0, true, 100, 3, 10, true,
                                                    game::Practice::Targeted, game::NoThreshold, false}));

// A game keeps the practice it was played with, beside the settings it started with.
TEST_F(RecordTest, AGameKeepsItsPractice) {
    const Settings targeted{game::Division, 10, false, 0, true, 60, 3, 10, true, game::Practice::Targeted, 12000, true};
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"));
        // The settings written with a game are the ones given here, not the player's own: no
        // SettingsApplied is called, yet the two games of the same player must differ.
        recorder.GameStarted(targeted, 1000);
        recorder.GameStarted(Settings{}, 2000);
    }
    // The first row is the targeted game: Division is stored as 3, Targeted as 1, the lock as 1.
    // The second is a game with the defaults, whose threshold is 3000.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT operation, practice, threshold_ms, locked FROM games ORDER BY id")),
              (std::vector<QStringList>{{"3", "1", "12000", "1"}, {"0", "0", "3000", "0"}}));
}

// A player's tries at an operation, game by game in the order played: an answer that is not a
// number is no try (the answer after it, at the same problem, is), another operation's answers
// and another player's are left out. A "ciblé" player's are read with the settings; another's
// are read when asked, this run's included.
TEST_F(RecordTest, APlayersTriesAreEachShowingsFirstNumber) {
    using game::Multiplication;
    Settings targeted;
    targeted.operation = Multiplication;
    targeted.practice = game::Practice::Targeted;
    {
        record::Store store(File(), 1000);
        const std::int64_t lea = store.FindOrAddPlayer(QStringLiteral("Léa"), targeted, 0).id;
        const std::int64_t tom = store.FindOrAddPlayer(QStringLiteral("Tom"), Settings{}, 0).id;
        // The later game, started at 50'000, is added before the one started at 10'000, so its id
        // is the smaller. The expected order then holds only if games are sorted by their start
        // and not by id.
        const std::int64_t second = store.AddGame(lea, targeted, 50'000);
        const std::int64_t first = store.AddGame(lea, targeted, 10'000);
        // The "x" leaves no try, so the 13 that follows at 3 × 4 is the first number for that
        // problem and counts as a wrong try of 1500 ms.
        store.AddAnswer(first, {Multiplication, 3, 4}, "x", game::Outcome::NotANumber, 900, 11'000);
        store.AddAnswer(first, {Multiplication, 3, 4}, "13", game::Outcome::Wrong, 1500, 11'600);
        // An addition inside a game of multiplication: tries are chosen by the operation of the
        // answer, not by that of its game. It is found again at the end of the next block, when
        // additions are asked for.
        store.AddAnswer(first, {game::Addition, 3, 4}, "7", game::Outcome::Right, 800, 12'000);
        store.AddAnswer(first, {Multiplication, 2, 5}, "10", game::Outcome::Right, 2100, 13'000);
        store.AddAnswer(second, {Multiplication, 3, 4}, "12", game::Outcome::Right, 4000, 51'000);
        // Tom's answer is also a multiplication, so only the player tells it apart from Léa's.
        store.AddAnswer(store.AddGame(tom, targeted, 20'000), {Multiplication, 1, 1}, "1", game::Outcome::Right, 5,
                        21'000);
        // Of Léa's five answers three remain: the "x" and the addition are gone. 3 × 4 appears
        // twice because it was shown in two games, and each showing gives its own try.
        const std::vector<game::PastTry> expected = {{{Multiplication, 3, 4}, {false, 1500, 11'600}},
                                                     {{Multiplication, 2, 5}, {true, 2100, 13'000}},
                                                     {{Multiplication, 3, 4}, {true, 4000, 51'000}}};
        // The fields are compared one by one, and std::equal is given both ends of both lists, so
        // a missing or extra try makes it false instead of being read past.
        const auto same = [](const std::vector<game::PastTry>& a, const std::vector<game::PastTry>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
                return x.fact == y.fact && x.attempt.right == y.attempt.right && x.attempt.tookMs == y.attempt.tookMs &&
                       x.attempt.at == y.attempt.at;
            });
        };
        EXPECT_TRUE(same(store.PastTries(lea, Multiplication), expected));
        EXPECT_TRUE(store.PastTries(lea, game::Subtraction).empty());
    }
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"));
        ASSERT_EQ(recorder.PlayerSettings(10s), targeted);
        // These three were stored before this recorder opened the file; they are the same three
        // multiplications as in the expected list above.
        EXPECT_EQ(recorder.FirstTries().get().size(), 3u);
        recorder.GameStarted(targeted, 60'000);
        recorder.AnswerJudged({Multiplication, 6, 6}, "36", game::Outcome::Right, 700, 61'000);
        // Asked while the game is still open: the answer judged just before must already be among
        // the tries, last in order, since its game started at 60'000. That makes 3 + 1 = 4.
        const std::vector<game::PastTry> now = recorder.PastTries(Multiplication).get();
        ASSERT_EQ(now.size(), 4u);
        EXPECT_EQ(now.back().fact, (game::Fact{Multiplication, 6, 6}));
        EXPECT_EQ(recorder.PastTries(game::Addition).get().size(), 1u);
    }
    // Tom was added with the default settings though his one game was played as targeted. The
    // player's own practice decides whether tries are read ahead, so his list is empty even with a
    // try in the file.
    record::Recorder recorder(File(), QStringLiteral("Tom"));
    ASSERT_TRUE(recorder.PlayerSettings(10s));
    EXPECT_TRUE(recorder.FirstTries().get().empty());  // "au hasard": nothing read
}

// A record of the version before a player's practice, as the game then made it: its players
// with their keys and settings, their games and answers, the notes and what was still to send.
void MakeThirdVersionRecord(const QString& file) {
    // The connection stays registered under the name "third" after this function returns. The
    // caller must call removeDatabase, and only then, because Qt wants no QSqlDatabase handle on a
    // connection that is being removed.
    QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("third"));
    older.setDatabaseName(file);
    ASSERT_TRUE(older.open());
    // Each statement is run alone, as Qt's SQLite driver executes one per call, and a table comes
    // before those that refer to it. Foreign keys are switched on first, so the rows inserted
    // below are checked too. The two players' names fold to the same "léa"; the second key carries
    // char(1) and the id 9 after it, without which the unique index would refuse the row.
    for (const char* sql : {
             "PRAGMA foreign_keys=ON",
             "CREATE TABLE schema_version (version INTEGER NOT NULL)",
             "INSERT INTO schema_version (version) VALUES (3)",
             "CREATE TABLE players (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL UNIQUE,"
             " created_at BIGINT NOT NULL, operation INTEGER NOT NULL CHECK (operation BETWEEN 0 AND 2),"
             " max_number INTEGER NOT NULL, constant_on SMALLINT NOT NULL, constant_value INTEGER NOT NULL,"
             " clock_on SMALLINT NOT NULL, time_limit INTEGER NOT NULL, max_errors INTEGER NOT NULL,"
             " operations_to_win INTEGER NOT NULL, sound_on SMALLINT NOT NULL, name_key TEXT)",
             "CREATE TABLE games (id INTEGER PRIMARY KEY,"
             " player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE, started_at BIGINT NOT NULL,"
             " ended_at BIGINT, ending VARCHAR(16) CHECK (ending IN ('won', 'lost_on_errors', 'lost_on_time',"
             " 'left')), operation INTEGER NOT NULL, max_number INTEGER NOT NULL, constant_on SMALLINT NOT NULL,"
             " constant_value INTEGER NOT NULL, clock_on SMALLINT NOT NULL, time_limit INTEGER NOT NULL,"
             " max_errors INTEGER NOT NULL, operations_to_win INTEGER NOT NULL, sound_on SMALLINT NOT NULL,"
             " host VARCHAR(255), uid VARCHAR(36))",
             "CREATE INDEX games_by_player ON games (player_id, started_at)",
             "CREATE UNIQUE INDEX games_by_uid ON games (uid)",
             "CREATE TABLE answers (id INTEGER PRIMARY KEY,"
             " game_id BIGINT NOT NULL REFERENCES games (id) ON DELETE CASCADE, answered_at BIGINT NOT NULL,"
             " operation INTEGER NOT NULL, a INTEGER NOT NULL, b INTEGER NOT NULL, typed TEXT NOT NULL,"
             " outcome VARCHAR(12) NOT NULL CHECK (outcome IN ('right', 'wrong', 'not_a_number')),"
             " duration_ms BIGINT NOT NULL, host VARCHAR(255), uid VARCHAR(36))",
             "CREATE INDEX answers_by_game ON answers (game_id, id)",
             "CREATE UNIQUE INDEX answers_by_uid ON answers (uid)",
             "CREATE TABLE record_notes (id INTEGER PRIMARY KEY, noted_at BIGINT NOT NULL,"
             " kind VARCHAR(16) NOT NULL CHECK (kind IN ('damaged', 'interrupted')),"
             " incomplete_since BIGINT NOT NULL, lost_answers INTEGER NOT NULL, detail TEXT NOT NULL)",
             "CREATE TABLE outbox (id INTEGER PRIMARY KEY,"
             " kind VARCHAR(8) NOT NULL CHECK (kind IN ('game', 'answer', 'end', 'settings')), ref BIGINT NOT NULL)",
             "CREATE UNIQUE INDEX players_by_name_key ON players (name_key)",
             "INSERT INTO players VALUES (5, 'Léa', 100, 2, 10, 1, 3, 0, 60, 2, 7, 0, 'léa'),"
             " (9, 'LÉA', 200, 1, 20, 0, 0, 1, 90, 3, 10, 1, 'léa' || char(1) || '9')",
             "INSERT INTO games VALUES (11, 5, 1000, 2000, 'won', 2, 10, 1, 3, 0, 60, 2, 7, 0, 'pc', 'g11'),"
             " (14, 9, 3000, NULL, NULL, 1, 20, 0, 0, 1, 90, 3, 10, 1, 'pc', 'g14')",
             "INSERT INTO answers VALUES (21, 11, 1500, 2, 3, 4, '12', 'right', 800, 'pc', 'a21'),"
             " (22, 11, 1600, 2, 3, 5, 'x', 'not_a_number', 90, 'pc', 'a22'),"
             " (23, 14, 3500, 1, 9, 2, '6', 'wrong', 2500, 'pc', 'a23')",
             "INSERT INTO record_notes VALUES (3, 50, 'interrupted', 40, 2, 'disque plein')",
             "INSERT INTO outbox VALUES (7, 'answer', 23)",
         })
        ASSERT_TRUE(QSqlQuery(older).exec(QString::fromUtf8(sql))) << sql;
    older.close();
}

// A record made before a player's practice keeps every row and every key: its players take
// "au hasard", the default threshold and no lock; each player's games stay theirs (removing a
// player still takes them along); division can be kept for a player.
TEST_F(RecordTest, ARecordOfTheVersionBeforeThePracticeKeepsEveryRow) {
    // SQLite creates a missing file but not a missing folder, and here the file is made before any
    // Store is opened.
    QDir().mkpath(folder);
    MakeThirdVersionRecord(File());
    QSqlDatabase::removeDatabase(QStringLiteral("third"));
    // Reads the whole record as text, to compare before and after the upgrade. Players and games
    // name their older columns, so the same query fits both shapes of the table; the other three
    // use SELECT *, so a column added there would show as a difference.
    const auto rowsOf = [this] {
        std::vector<QStringList> rows;
        for (const char* sql :
             {"SELECT id, name, created_at, operation, max_number, constant_on, constant_value, clock_on, time_limit,"
              " max_errors, operations_to_win, sound_on, name_key FROM players ORDER BY id",
              "SELECT id, player_id, started_at, ended_at, ending, operation, max_number, constant_on,"
              " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, host, uid"
              " FROM games ORDER BY id",
              "SELECT * FROM answers ORDER BY id", "SELECT * FROM record_notes", "SELECT * FROM outbox"})
            for (const QStringList& row : Rows(File(), QString::fromLatin1(sql))) rows.push_back(row);
        return rows;
    };
    const std::vector<QStringList> before = rowsOf();
    // 2 players, 2 games, 3 answers, 1 note and 1 line still to send make 9. Without this check
    // two empty reads would compare as equal.
    ASSERT_EQ(before.size(), 9u);

    // Opening the file is all it takes to upgrade it; no other call comes before the rows are
    // compared.
    record::Store store(File(), 1000);
    EXPECT_EQ(rowsOf(), before);
    // Brought up to the version a new record is made at.
    const QString fresh = folder + QStringLiteral("/new.sqlite");
    { record::Store made(fresh, 1000); }
    // Compared with a fresh file and not with a number, so this check need not change when the
    // version does.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT version FROM schema_version")),
              Rows(fresh, QStringLiteral("SELECT version FROM schema_version")));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id, practice, threshold_ms, locked FROM players ORDER BY id")),
              (std::vector<QStringList>{{"5", "0", "3000", "0"}, {"9", "0", "3000", "0"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT practice, threshold_ms, locked FROM games ORDER BY id")),
              (std::vector<QStringList>{{"0", "3000", "0"}, {"0", "3000", "0"}}));
    const std::optional<record::Player> lea = store.FindPlayer(QStringLiteral("Léa"));
    ASSERT_TRUE(lea);
    EXPECT_EQ(lea->id, 5);
    // The nine values are Léa's row as inserted: 2, 10, 1, 3, 0, 60, 2, 7, 0. The three fields
    // left out take their defaults, which is what the upgrade must have given her.
    EXPECT_EQ(lea->settings, (Settings{2, 10, true, 3, false, 60, 2, 7, false}));

    // The older table had CHECK (operation BETWEEN 0 AND 2), which refuses Division, stored as 3.
    // SQLite can't alter a CHECK by adding columns, so this save succeeds only if the upgrade
    // replaced the constraint as well.
    Settings division = lea->settings;
    division.operation = game::Division;
    division.practice = game::Practice::Targeted;
    store.SaveSettings(lea->id, division);
    EXPECT_EQ(store.FindPlayer(QStringLiteral("Léa"))->settings, division);
    // The exact name still finds player 9, although "Léa" and "LÉA" differ only in case.
    EXPECT_EQ(store.FindPlayer(QStringLiteral("LÉA"))->id, 9);
    // No player is called exactly "léa", but that is the key player 5 already holds, so the
    // upgraded file must still refuse a new player under it.
    EXPECT_THROW(store.AddPlayer(QStringLiteral("léa"), Settings{}, 5), record::StoreError);

    // SQLite enforces foreign keys per connection, so the removal goes through the store's own
    // one. Deleting player 5 must take game 11 and with it answers 21 and 22, which leaves game 14
    // and answer 23 of player 9.
    QSqlQuery remove(store.Database());
    ASSERT_TRUE(remove.exec(QStringLiteral("DELETE FROM players WHERE id = 5")));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id FROM games")), (std::vector<QStringList>{{"14"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id FROM answers")), (std::vector<QStringList>{{"23"}}));
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

// The sound is switched after settings were applied in the same game. SoundSwitched carries a
// single flag, so the other values must stay as SettingsApplied left them, and the later call must
// win for the sound.
TEST_F(RecordTest, TheSoundCommandChangesOnlyTheSound) {
    const Settings chosen = Settings{2, 12, true, 3, true, 60, 2, 5, true};
    {
        record::Recorder recorder(File(), QStringLiteral("Tom"));
        recorder.PlayerSettings(10s);
        recorder.SettingsApplied(chosen);
        recorder.SoundSwitched(false);
    }
    record::Recorder recorder(File(), QStringLiteral("Tom"));
    // All of the chosen values are expected back, such as 12 for the largest number, with the
    // sound alone turned off.
    Settings expected = chosen;
    expected.soundOn = false;
    EXPECT_EQ(recorder.PlayerSettings(10s), expected);
}

// Two games by one player, told through the recorder and read back by plain SQL, so the column
// values themselves are checked and not just a round trip through the same code.
TEST_F(RecordTest, AnswersAndGamesAreWrittenInOrderWithEveryField) {
    const Settings settings = Settings{1, 9, false, 0, true, 30, 2, 3, true};
    // Far longer than any real answer; it must be stored whole, neither cut nor refused.
    const std::string longText(5000, '9');
    {
        record::Recorder recorder(File(), QStringLiteral("Zoé"));
        // The times follow on from each other: the first answer comes 2500 ms after the start, at
        // 1'002'500, the next 900 ms later at 1'003'400. The duration is stored as given beside
        // the moment of the answer.
        recorder.GameStarted(settings, 1'000'000);
        recorder.AnswerJudged({game::Subtraction, 8, 3}, "5", game::Outcome::Right, 2500, 1'002'500);
        // The typed text is kept as it was entered, with its leading space, unlike a player's
        // name, which loses the blanks at its ends.
        recorder.AnswerJudged({game::Subtraction, 6, 6}, " 1", game::Outcome::Wrong, 900, 1'003'400);
        // The quote and the two dashes would close the string and comment out the rest if the text
        // were pasted into the SQL, so the answer must reach the file as a value.
        recorder.AnswerJudged({game::Subtraction, 7, 2}, "cinq'; --", game::Outcome::NotANumber, 40, 1'003'440);
        recorder.AnswerJudged({game::Subtraction, 7, 2}, longText, game::Outcome::NotANumber, 80, 1'003'520);
        recorder.GameEnded(game::Ending::LostOnErrors, 1'004'000);
        // A new start makes the answers that follow belong to this game; the one below must be
        // read back with 1005000 as its game's start.
        recorder.GameStarted(settings, 1'005'000);
        recorder.AnswerJudged({game::Subtraction, 4, 4}, "0", game::Outcome::Right, 100, 1'005'100);
    }  // the last game is still being played when the program ends: it has no end

    // The joins are inner, so an answer tied to no game or no player would drop out and the count
    // of 5 would fail. Sorting by the answer's id gives the order of writing.
    const auto answers =
        Rows(File(), QStringLiteral("SELECT p.name, g.started_at, a.answered_at, a.operation, a.a, a.b, a.typed,"
                                    " a.outcome, a.duration_ms FROM answers a JOIN games g ON g.id = a.game_id"
                                    " JOIN players p ON p.id = g.player_id ORDER BY a.id"));
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0], (QStringList{"Zoé", "1000000", "1002500", "1", "8", "3", "5", "right", "2500"}));
    EXPECT_EQ(answers[1], (QStringList{"Zoé", "1000000", "1003400", "1", "6", "6", " 1", "wrong", "900"}));
    EXPECT_EQ(answers[2], (QStringList{"Zoé", "1000000", "1003440", "1", "7", "2", "cinq'; --", "not_a_number", "40"}));
    // Index 6 is the typed column. Only that field of the long answer is compared here.
    EXPECT_EQ(answers[3][6], QString::fromStdString(longText));
    EXPECT_EQ(answers[4], (QStringList{"Zoé", "1005000", "1005100", "1", "4", "4", "0", "right", "100"}));

    const auto games = Rows(File(), QStringLiteral("SELECT started_at, ended_at, ending, operation, max_number,"
                                                   " constant_on, constant_value, clock_on, time_limit, max_errors,"
                                                   " operations_to_win, sound_on FROM games ORDER BY id"));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0],
              (QStringList{"1000000", "1004000", "lost_on_errors", "1", "9", "0", "0", "1", "30", "2", "3", "1"}));
    // A game without an end has NULL in ended_at and ending, which Rows gives as empty strings.
    EXPECT_EQ(games[1].mid(0, 3), (QStringList{"1005000", "", ""}));
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

// Four games, one per ending, in one run of the recorder: each GameEnded must close the game
// started just before it, and each ending has its own text in the file.
TEST_F(RecordTest, EveryEndingIsKept) {
    {
        record::Recorder recorder(File(), QStringLiteral("Noé"));
        // A counter in place of a clock: the games start at 1, 3, 5 and 7 and end at 2, 4, 6 and
        // 8, so no two moments are equal.
        game::Milliseconds at = 0;
        for (game::Ending ending :
             {game::Ending::Won, game::Ending::LostOnErrors, game::Ending::LostOnTime, game::Ending::Left}) {
            recorder.GameStarted(Settings{}, ++at);
            recorder.GameEnded(ending, ++at);
        }
    }
    const auto endings = Rows(File(), QStringLiteral("SELECT ending FROM games ORDER BY id"));
    EXPECT_EQ(endings, (std::vector<QStringList>{{"won"}, {"lost_on_errors"}, {"lost_on_time"}, {"left"}}));
}

// Each name is its own player, kept as given (without blanks at its ends), and none of them
// does anything to the statements it travels in.
TEST_F(RecordTest, NamesWithEveryAwkwardCharacterAreKeptExactly) {
    const QStringList names = {
        QStringLiteral("Léa"),
        QStringLiteral("Jean Paul"),
        QStringLiteral("O'Brien"),
        QStringLiteral("\"Zoé\""),
        QStringLiteral("100 %"),
        QStringLiteral("%s%n"),
        QStringLiteral("a\\b\\\\c"),
        QStringLiteral("-Émile"),
        QStringLiteral("--joueur"),
        QStringLiteral("Bob'); DROP TABLE players; --"),
        QStringLiteral("_%"),
        QStringLiteral("日本語の名前"),
        QStringLiteral("🦊 Renard"),
        QStringLiteral(" espace avant et après "),
        QStringLiteral("éèêëàâäôöûüçœæÉÈÊËÀÂÄÔÖÛÜÇŒÆ ąęłńśźż ĀĒŌ"),  // 40 characters
    };
    // Makes sure the last name is exactly as long as a name may be. The count is in code points:
    // toUcs4 counts a character such as the fox once, where QString::size counts two UTF-16 units.
    // The longest name must stay last in the list.
    ASSERT_EQ(names.last().toUcs4().size(), record::MaxNameLength);
    for (int i = 0; i < names.size(); ++i) {
        record::Recorder recorder(File(), names[i]);
        ASSERT_TRUE(recorder.PlayerSettings(10s)) << names[i].toStdString();
        Settings settings;
        // The largest number serves as a label for the player: 100 for the first name, 101 for the
        // next, up to 114 for the fifteenth.
        settings.maxNumber = 100 + i;
        recorder.SettingsApplied(settings);
    }
    // Read back only once every name has been written. If two names shared a row, the later label
    // would have replaced the earlier one, and the earlier name would fail here.
    for (int i = 0; i < names.size(); ++i) {
        record::Recorder recorder(File(), names[i]);
        const auto settings = recorder.PlayerSettings(10s);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->maxNumber, 100 + i) << names[i].toStdString();
    }
    // Sorting by the label puts the rows in the order of the list. The count also shows that no
    // name added a second player, and that the table outlived the name that holds a DROP TABLE.
    const auto players = Rows(File(), QStringLiteral("SELECT name FROM players ORDER BY max_number"));
    ASSERT_EQ(players.size(), static_cast<std::size_t>(names.size()));
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(players[static_cast<std::size_t>(i)].front(), names[i].trimmed());
}

// Another program holds the file: the game starts without waiting for it, and what was told
// meanwhile is written once the file is free.
TEST_F(RecordTest, AFileHeldByAnotherProgramIsWrittenOnceFree) {
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Léa"), Settings{}, 0); }
    // The handle lives outside the block below, so it has to be emptied by hand before the
    // connection can be removed.
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    {
        holder.setDatabaseName(File());
        ASSERT_TRUE(holder.open());
        // In this mode SQLite keeps its lock when a transaction ends and gives it up when the
        // connection closes. That is why the ROLLBACK further down is followed by close().
        QSqlQuery(holder).exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // BEGIN EXCLUSIVE takes the lock at once and not at the first write, so the file is
        // already held when the recorder is made.
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("DELETE FROM players WHERE 0")));

        record::Recorder recorder(File(), QStringLiteral("Léa"));
        // The wait is short because no answer can come while the lock is held: after 200 ms the
        // caller gets std::nullopt and can go on.
        EXPECT_EQ(recorder.PlayerSettings(200ms), std::nullopt);
        // Both calls are made with the file still locked. They must return without writing, and
        // what they tell must be kept in order, the game before its answer.
        recorder.GameStarted(Settings{}, 10);
        recorder.AnswerJudged({0, 1, 1}, "2", game::Outcome::Right, 5, 15);

        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        holder.close();
        // Flush comes after the lock is given up, since nothing could be written before. The
        // recorder is still alive, so it must recover within the same run.
        recorder.Flush();
    }
    // Assigning an empty QSqlDatabase drops the last handle on the connection; removeDatabase
    // would otherwise warn that it is still in use.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT typed FROM answers")), (std::vector<QStringList>{{"2"}}));
    // The wait lost nothing, so it must leave no note of a damaged or interrupted record.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM record_notes")), (std::vector<QStringList>{{"0"}}));
}

// A record of a later version of the game is left exactly as it is: not written, not set aside.
TEST_F(RecordTest, ARecordOfALaterVersionIsLeftAlone) {
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Léa"), Settings{}, 0); }
    // One more than the version this code has just written, read from the file so that the test
    // follows when the version changes.
    const QString later =
        QString::number(Rows(File(), QStringLiteral("SELECT version FROM schema_version"))[0][0].toInt() + 1);
    {
        // The scope destroys the writer before removeDatabase is called on its connection.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("later"));
        writer.setDatabaseName(File());
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(QSqlQuery(writer).exec(QStringLiteral("UPDATE schema_version SET version = ") + later));
        ASSERT_TRUE(QSqlQuery(writer).exec(QStringLiteral("CREATE TABLE later (x INTEGER)")));
        writer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("later"));
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"));
        // A record that can't be used gives std::nullopt, not the defaults. The game may still be
        // told to the recorder; those calls must leave the file untouched, as the empty games
        // table shows below.
        EXPECT_EQ(recorder.PlayerSettings(10s), std::nullopt);
        recorder.GameStarted(Settings{}, 1);
        recorder.AnswerJudged({0, 1, 1}, "2", game::Outcome::Right, 5, 2);
    }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT version FROM schema_version")), (std::vector<QStringList>{{later}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM games")), (std::vector<QStringList>{{"0"}}));
    // A damaged record would be set aside under a name containing "endommage". No such file may
    // appear here, because a later version is not damage.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*endommage*")}, QDir::Files), QStringList{});
}

// Opening a store creates the folder, and its permissions are then read from the disk. On a folder
// the execute bit is what lets someone reach the files inside, so it is tested for others along
// with the read bits.
TEST_F(RecordTest, TheFolderIsTheUsersAlone) {
    { record::Store(File(), 1000); }
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
}

// The class's view, in a family's file (the school's server gives the same: server_test.cpp).
TEST_F(RecordTest, TheClassViewGivesEachPupilsWeek) {
    // 16 December 2026 is a Wednesday, so its week starts on Monday the 14th. The next line
    // compares with startOfDay, which makes it midnight in local time and not in UTC.
    const game::Milliseconds week = record::StartOfWeek(QDate(2026, 12, 16));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(week), QDate(2026, 12, 14).startOfDay());
    // The helper is given a way to open a recorder for each pupil's name and owns the ones it
    // gets, so the same week can be played against another kind of store.
    PlayClassWeek([this](const QString& name) { return std::make_unique<record::Recorder>(File(), name); }, week);
    // Opened once the week has been played, so the view is built from what the recorders left in
    // the file.
    record::Store store(File(), 1000);
    ExpectClassWeek(store, week);
}

// An absolute XDG_DATA_HOME is used as the base; when it is empty, relative or not set at all, the
// folder falls back to .local/share under HOME. The environment belongs to the whole process, so
// the test puts it back at the end for those that run after it.
TEST(DataFolder, FollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    // A fixed HOME makes the expected paths the same on every machine, and its accent checks that
    // the path is decoded properly.
    qputenv("HOME", "/home/léa");
    const std::vector<std::pair<const char*, QString>> cases = {
        {"/srv/data", "/srv/data/vostrel"},
        {"", "/home/léa/.local/share/vostrel"},
        {"relative/data", "/home/léa/.local/share/vostrel"},
    };
    for (const auto& [value, expected] : cases) {
        // The variable changes on each turn within one process, so DataFolder must read it at
        // every call and not keep its first result.
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(record::DataFolder(), expected) << value;
    }
    // Not set is a different case from the empty value tried above, though both must give the same
    // folder.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(record::DataFolder(), QStringLiteral("/home/léa/.local/share/vostrel"));
    qputenv("HOME", home);
    // qgetenv returns a null array for a variable that was not set and an empty one for a variable
    // set to nothing. Testing isNull keeps the two apart, so a variable that did not exist is left
    // unset.
    if (!saved.isNull()) qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
