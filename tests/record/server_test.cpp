// The record on a PostgreSQL server of the tests' own (tests/record/postgres-server): a class's
// database made by the school's script, the two roles' rights, a game recorded there from a
// class machine, a server stopped in the middle of a game and started again, what is sent twice
// kept once. These tests fail, and never skip, when the server cannot be reached.

#include "server_fixture.h"

#include "record/config.h"
#include "record/figures.h"
#include "record/names.h"
#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using game::Settings;

namespace {

// A game as a class machine records it: settings read, answer i typed as "i".
void PlayAnswers(record::Recorder& recorder, int first, int last) {
    for (int i = first; i <= last; ++i)
        recorder.AnswerJudged({game::Addition, i, 1}, std::to_string(i), game::Outcome::Wrong, i, 1000 + i);
}

std::vector<QStringList> Numbered(int first, int last) {
    std::vector<QStringList> expected;
    for (int i = first; i <= last; ++i) expected.push_back({QString::number(i)});
    return expected;
}

// The machines may do what a game does, and nothing more; the teacher reads everything.
TEST_F(ServerTest, EachRoleHasItsRightsAndNoOther) {
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 2);
        recorder.GameEnded(game::Ending::Won, 2000);
        recorder.GameStarted(Settings{}, 3000);
    }
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 2; }));
    const QString ended = QStringLiteral("(SELECT MIN(id) FROM games)");
    struct Case {
        const char* sql;
        bool allowed;
    };
    const std::vector<Case> machines = {
        {"SELECT name, operation, sound_on FROM players", true},
        {"UPDATE players SET max_number = 12 WHERE name = 'Léa'", true},
        {"UPDATE players SET operation = 3 WHERE name = 'Léa'", true},
        {"UPDATE players SET practice = 1", false},
        {"UPDATE players SET threshold_ms = 0", false},
        {"UPDATE players SET locked = 0", false},
        {"SELECT id, uid, ended_at FROM games", true},
        {"SELECT * FROM answers", false},
        {"SELECT COUNT(*) FROM answers", false},
        {"SELECT started_at FROM games", false},
        {"SELECT * FROM record_notes", false},
        {"UPDATE answers SET typed = '9'", false},
        {"DELETE FROM answers", false},
        {"DELETE FROM games", false},
        {"DELETE FROM players", false},
        {"TRUNCATE answers", false},
        {"UPDATE players SET name = 'Tom'", false},
        {"UPDATE games SET started_at = 0", false},
        {"UPDATE games SET player_id = player_id", false},
        {"CREATE TABLE mine (x INTEGER)", false},
        {"DROP TABLE answers", false},
        {"UPDATE schema_version SET version = 9", false},
    };
    for (const Case& c : machines)
        EXPECT_EQ(!Try(QStringLiteral("poste"), QString::fromUtf8(c.sql)).has_value(), c.allowed) << c.sql;
    // A game that has ended is the machines' no more: its end stays as it was.
    EXPECT_EQ(Try(QStringLiteral("poste"),
                  QStringLiteral("UPDATE games SET ended_at = 1, ending = 'left' WHERE id = ") + ended),
              std::nullopt);
    EXPECT_EQ(Read(QStringLiteral("SELECT COALESCE(CAST(ended_at AS TEXT), '-'), COALESCE(ending, '-') FROM games"
                                  " ORDER BY id")),
              (std::vector<QStringList>{{"2000", "won"}, {"-", "-"}}));

    for (const char* sql : {"SELECT * FROM answers", "SELECT * FROM games", "SELECT * FROM players",
                            "SELECT * FROM record_notes", "SELECT * FROM schema_version"})
        EXPECT_EQ(Try(QStringLiteral("enseignant"), QString::fromUtf8(sql)), std::nullopt) << sql;
    EXPECT_NE(Try(QStringLiteral("enseignant"), QStringLiteral("TRUNCATE answers")), std::nullopt);

    // Another class is another database: neither of this class's roles may enter it.
    const QString other = database + QStringLiteral("_autre");
    MakeClass(other, QStringLiteral("autre_poste"), QStringLiteral("autre_enseignant"));
    EXPECT_EQ(Try(QStringLiteral("autre_poste"), QStringLiteral("SELECT 1"), other), std::nullopt);
    for (const char* role : {"poste", "enseignant"}) {
        const auto refused = Try(QString::fromLatin1(role), QStringLiteral("SELECT 1"), other);
        ASSERT_NE(refused, std::nullopt) << role;
        EXPECT_TRUE(refused->contains(QStringLiteral("permission denied"))) << refused->toStdString();
    }
    EXPECT_NE(Try(QStringLiteral("autre_poste"), QStringLiteral("SELECT 1")), std::nullopt);
}

// Every name and every text typed reaches the server exactly, with the machine that played.
TEST_F(ServerTest, AGameIsRecordedOnTheServerWithAwkwardNamesAndItsMachine) {
    const QStringList names = {
        QStringLiteral("O'Brien"),       QStringLiteral("Bob'); DROP TABLE players; --"),
        QStringLiteral("a\\b\\\\c"),     QStringLiteral("point;virgule"),
        QStringLiteral("\"Zoé\" 100 %"), QStringLiteral("$1 $$ :nom ?"),
        QStringLiteral("🦊 Renard"),
    };
    for (int i = 0; i < names.size(); ++i) {
        record::Recorder recorder(File(), names[i], Machine());
        ASSERT_TRUE(recorder.PlayerSettings(10s));
        Settings settings;
        settings.maxNumber = 100 + i;
        recorder.SettingsApplied(settings);
        recorder.GameStarted(settings, 1000 * i);
        recorder.AnswerJudged({game::Subtraction, i, 1}, names[i].toStdString(), game::Outcome::NotANumber, 40,
                              1000 * i + 500);
        recorder.GameEnded(game::Ending::Left, 1000 * i + 900);
    }
    ASSERT_TRUE(WaitFor([&] {
        return Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE ended_at IS NOT NULL")) == int(names.size());
    }));
    const auto players = Read(QStringLiteral("SELECT name, max_number FROM players ORDER BY max_number"));
    const auto answers = Read(
        QStringLiteral("SELECT p.name, a.typed, a.operation, a.a, a.answered_at, a.outcome, g.ending, a.host, g.host"
                       " FROM answers a JOIN games g ON g.id = a.game_id JOIN players p ON p.id = g.player_id"
                       " ORDER BY a.id"));
    ASSERT_EQ(players.size(), std::size_t(names.size()));
    ASSERT_EQ(answers.size(), std::size_t(names.size()));
    const QString host = QSysInfo::machineHostName();
    ASSERT_FALSE(host.isEmpty());
    for (int i = 0; i < names.size(); ++i) {
        const auto at = std::size_t(i);
        EXPECT_EQ(players[at], (QStringList{names[i], QString::number(100 + i)}));
        EXPECT_EQ(answers[at], (QStringList{names[i], names[i], "1", QString::number(i),
                                            QString::number(1000 * i + 500), "not_a_number", "left", host, host}));
    }
    // The machine's own file has it all too, with the machine.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers WHERE host = '") + host + "'"),
              (std::vector<QStringList>{{QString::number(names.size())}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")), (std::vector<QStringList>{{"0"}}));
}

// A game reaches the server with the practice it was played with; what a game's settings
// dialog keeps reaches the player there, and never the practice or the lock the teacher set.
TEST_F(ServerTest, AGameKeepsItsPracticeAndTheTeachersSettingsStay) {
    record::Store teacher(As(QStringLiteral("enseignant")));
    const Settings targeted{game::Division, 10, false, 0, false, 0, 3, 10, true, game::Practice::Targeted, 2000, true};
    record::Roster(teacher).AddPlayer(QStringLiteral("Léa"), targeted, 1);
    Settings applied;
    applied.maxNumber = 12;
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(recorder.PlayerSettings(10s));
        recorder.SettingsApplied(applied);
        recorder.GameStarted(targeted, 1000);
    }
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM games")) == 1; }));
    EXPECT_EQ(Read(QStringLiteral("SELECT operation, practice, threshold_ms, locked FROM games")),
              (std::vector<QStringList>{{"3", "1", "2000", "1"}}));
    Settings kept = applied;
    kept.practice = targeted.practice;
    kept.thresholdMs = targeted.thresholdMs;
    kept.locked = targeted.locked;
    EXPECT_EQ(teacher.FindPlayer(QStringLiteral("Léa"))->settings, kept);
}

// The server goes away in the middle of a game and comes back: the child plays on, and the
// server ends with every answer once, in the order played, and the game's end.
TEST_F(ServerTest, AServerStoppedInTheMiddleOfAGameGetsEveryAnswerOnceInOrder) {
    record::Recorder recorder(File(), QStringLiteral("Zoé"), Machine());
    ASSERT_TRUE(recorder.PlayerSettings(10s));
    recorder.GameStarted(Settings{}, 1000);
    PlayAnswers(recorder, 1, 5);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 5; }));

    Server(QStringLiteral("stop"));
    PlayAnswers(recorder, 6, 12);
    recorder.Flush();
    // Kept on the machine meanwhile, and queued.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers")), (std::vector<QStringList>{{"12"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'answer'")),
              (std::vector<QStringList>{{"7"}}));

    Server(QStringLiteral("start"));
    PlayAnswers(recorder, 13, 15);
    recorder.GameEnded(game::Ending::LostOnErrors, 5000);
    ASSERT_TRUE(
        WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE ending IS NOT NULL")) == 1; }));
    EXPECT_EQ(Read(QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 15));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT uid) FROM answers")), 15);
    EXPECT_EQ(Read(QStringLiteral("SELECT started_at, ended_at, ending FROM games")),
              (std::vector<QStringList>{{"1000", "5000", "lost_on_errors"}}));
}

// A game that ends while the server is away leaves what was not sent on the machine, and the
// next game sends it first.
TEST_F(ServerTest, WhatAGameCouldNotSendIsSentByTheNext) {
    Server(QStringLiteral("stop"));
    {
        record::Recorder recorder(File(), QStringLiteral("Noé"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 3);
        recorder.GameEnded(game::Ending::Won, 2000);
    }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT kind FROM outbox ORDER BY id")),
              (std::vector<QStringList>{{"game"}, {"answer"}, {"answer"}, {"answer"}, {"end"}}));
    Server(QStringLiteral("start"));
    {
        record::Recorder recorder(File(), QStringLiteral("Noé"), Machine());
        recorder.GameStarted(Settings{}, 3000);
        PlayAnswers(recorder, 4, 4);
        ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 4; }));
    }
    EXPECT_EQ(Read(QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 4));
    EXPECT_EQ(Read(QStringLiteral("SELECT started_at, COALESCE(ending, '-') FROM games ORDER BY id")),
              (std::vector<QStringList>{{"1000", "won"}, {"3000", "-"}}));
}

// A server that takes the connection and then says nothing (a machine that hangs, a network
// that swallows everything), at each of the several addresses its setting names, holds nothing
// up: the game records on the machine and ends within the two seconds promised however many
// addresses there are, and what it played waits there for the next game, which sends it once.
TEST_F(ServerTest, AServerThatNeverAnswersAtAnyAddressHoldsNothingUp) {
    std::vector<int> silent;
    in_port_t port = 0;
    QStringList hosts;
    for (const char* host : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        silent.push_back(s);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ASSERT_EQ(::inet_pton(AF_INET, host, &address.sin_addr), 1);
        address.sin_port = port;
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), length), 0) << host;
        ASSERT_EQ(::listen(s, 16), 0);
        ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = address.sin_port;
        hosts << QString::fromLatin1(host);
    }
    record::ServerAddress server = Machine();
    server.host = hosts.join(QLatin1Char(','));
    server.port = ntohs(port);
    std::chrono::steady_clock::duration took{};
    {
        std::optional<record::Recorder> recorder;
        recorder.emplace(File(), QStringLiteral("Léa"), server);
        ASSERT_TRUE(recorder->PlayerSettings(10s));
        recorder->GameStarted(Settings{}, 1000);
        PlayAnswers(*recorder, 1, 3);
        recorder->GameEnded(game::Ending::Won, 2000);
        recorder->Flush();
        const auto closing = std::chrono::steady_clock::now();
        recorder.reset();
        took = std::chrono::steady_clock::now() - closing;
    }
    std::printf("closing with %d addresses that never answer took %lld ms\n", int(hosts.size()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // libpq's own wait, two seconds for each address, would take six.
    EXPECT_LT(took, 3s);
    for (const int s : silent) ::close(s);
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 3));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT kind FROM outbox ORDER BY id")),
              (std::vector<QStringList>{{"game"}, {"answer"}, {"answer"}, {"answer"}, {"end"}}));
    {
        record::Recorder next(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(WaitFor([&] {
            return Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")) == std::vector<QStringList>{{"0"}};
        }));
    }
    EXPECT_EQ(Read(QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 3));
}

// A server that stops answering in the middle of a write (its process frozen, the network
// still up) holds the game's end two seconds at most: the write is cut off, and what it held
// is sent by the next game, once.
TEST_F(ServerTest, AServerFrozenInTheMiddleOfAWriteIsCutOffAtTheEnd) {
    std::optional<record::Recorder> recorder;
    recorder.emplace(File(), QStringLiteral("Léa"), Machine());
    recorder->GameStarted(Settings{}, 1000);
    PlayAnswers(*recorder, 1, 2);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 2; }));
    rows.clear();
    ASSERT_EQ(Try(QStringLiteral("enseignant"),
                  QStringLiteral("SELECT pid FROM pg_stat_activity WHERE usename = 'poste' AND datname = '") +
                      database + QLatin1Char('\'')),
              std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    const pid_t backend = rows.front().front().toInt();
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    PlayAnswers(*recorder, 3, 4);
    recorder->GameEnded(game::Ending::Won, 2000);
    recorder->Flush();
    const auto closing = std::chrono::steady_clock::now();
    recorder.reset();
    std::printf(
        "closing with a frozen server took %lld ms\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing).count()));
    ASSERT_EQ(::kill(backend, SIGCONT), 0);
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")), (std::vector<QStringList>{{"3"}}));
    {
        record::Recorder next(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(WaitFor([&] {
            return Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")) == std::vector<QStringList>{{"0"}};
        }));
    }
    EXPECT_EQ(Read(QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 4));
    EXPECT_EQ(Read(QStringLiteral("SELECT ending FROM games")), (std::vector<QStringList>{{"won"}}));
}

// What is sent again (a connection lost after the server's commit, before the machine forgot
// it) is kept once.
TEST_F(ServerTest, WhatIsSentTwiceIsKeptOnce) {
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 4);
        recorder.GameEnded(game::Ending::Won, 2000);
        ASSERT_TRUE(
            WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE ending = 'won'")) == 1; }));
    }
    {
        QSqlDatabase local = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("again"));
        local.setDatabaseName(File());
        ASSERT_TRUE(local.open());
        ASSERT_TRUE(QSqlQuery(local).exec(
            QStringLiteral("INSERT INTO outbox (kind, ref) SELECT 'game', id FROM games UNION ALL"
                           " SELECT 'answer', id FROM answers UNION ALL SELECT 'end', id FROM games")));
        local.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("again"));
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(WaitFor([&] {
            return Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")) == std::vector<QStringList>{{"0"}};
        }));
    }
    EXPECT_EQ(Read(QStringLiteral("SELECT typed FROM answers ORDER BY id")), Numbered(1, 4));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM games")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM players")), 1);
}

// What the server refuses for good (here a name longer than a player's may be, which the
// machine's file took) stays on the machine, and what comes after it is sent all the same.
TEST_F(ServerTest, WhatTheServerRefusesHoldsNothingAfterIt) {
    const QString tooLong(record::MaxNameLength + 1, QLatin1Char('x'));
    for (const QString& name : {tooLong, QStringLiteral("Léa")}) {
        record::Recorder recorder(File(), name, Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 2);
    }
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(WaitFor([&] {
            return Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")) == std::vector<QStringList>{{"0"}};
        }));
    }
    EXPECT_EQ(Read(QStringLiteral("SELECT p.name, a.typed FROM answers a JOIN games g ON g.id = a.game_id"
                                  " JOIN players p ON p.id = g.player_id ORDER BY a.id")),
              (std::vector<QStringList>{{"Léa", "1"}, {"Léa", "2"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers")), (std::vector<QStringList>{{"4"}}));
}

// The teacher's view of the class, and each answer's machine for an export, from the server.
TEST_F(ServerTest, TheTeacherSeesEachPupilsWeekAndEachAnswersMachine) {
    const game::Milliseconds week = record::StartOfWeek(QDate(2026, 12, 16));
    PlayClassWeek([this](const QString& name) { return std::make_unique<record::Recorder>(File(), name, Machine()); },
                  week);
    ASSERT_TRUE(
        WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE ending IS NOT NULL")) == 4; }));
    record::Store teacher(As(QStringLiteral("enseignant")));
    ExpectClassWeek(teacher, week);
    QStringList hosts;
    record::Figures(teacher).ForEachAnswer(std::nullopt, [&](const record::ExportedAnswer& a) { hosts << a.host; });
    EXPECT_EQ(hosts, QStringList(14, QSysInfo::machineHostName()));
}

// The parents' program, on the teacher's role, keeps the class's list: adds, renames, erases a
// pupil's games (their answers with them) and removes a pupil.
TEST_F(ServerTest, TheTeacherKeepsTheClassList) {
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 2);
    }
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 2; }));
    record::Store teacher(As(QStringLiteral("enseignant")));
    record::Roster roster(teacher);
    const record::Player tom = roster.AddPlayer(QStringLiteral("Tom"), Settings{}, 5);
    // The server's own unique key says a name is taken, or reads as one that is.
    for (const char* taken : {"Léa", " Léa", "LÉA", "Ｌéa"})
        EXPECT_THROW(roster.AddPlayer(QString::fromUtf8(taken), Settings{}, 5), record::NameTaken) << taken;
    EXPECT_THROW(roster.RenamePlayer(tom.id, QStringLiteral("léa ")), record::NameTaken);
    roster.RenamePlayer(tom.id, QStringLiteral("Thomas"));
    const std::optional<record::Player> lea = record::Figures(teacher).FindPlayer(QStringLiteral("Léa"));
    ASSERT_TRUE(lea);
    roster.EraseRecord(lea->id);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM answers")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM games")), 0);
    roster.RemovePlayer(lea->id);
    EXPECT_EQ(Read(QStringLiteral("SELECT name FROM players")), (std::vector<QStringList>{{"Thomas"}}));
}

// The setting's connection string, in either form, with options of libpq's, reaches the
// server; a server whose schema is not this program's is refused.
TEST_F(ServerTest, TheSettingsConnectionStringReachesTheServer) {
    const QString port = QString::number(this->port);
    for (const QString& text :
         {QStringLiteral("host='127.0.0.1' port=") + port + " dbname='" + database +
              "' user=poste sslmode=disable connect_timeout=30 application_name='vostrel \\'test\\''",
          QStringLiteral("postgresql://poste@127.0.0.1:") + port + "/" + database + "?sslmode=disable"}) {
        const auto parsed = record::ParseConnectionString(text);
        ASSERT_TRUE(std::holds_alternative<record::ServerAddress>(parsed));
        try {
            record::Store store(std::get<record::ServerAddress>(parsed));
            EXPECT_TRUE(store.OnServer());
            EXPECT_EQ(store.FindOrAddPlayer(QStringLiteral("Léa"), Settings{}, 1).name, QStringLiteral("Léa"));
        } catch (const record::StoreError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    Superuser(database, {}, "UPDATE schema_version SET version = 99;");
    EXPECT_THROW(record::Store{Machine()}, record::StoreError);
}

// A class's database made by an earlier version of the school's script is brought up to date by
// the upgrade script, every pupil kept, two whose names read the same included; run again, it
// changes nothing; the machines then play and send as before.
TEST_F(ServerTest, AClassDatabaseOfAnEarlierVersionIsUpgraded) {
    Superuser(database, {},
              "DROP INDEX answers_by_game_operation;"
              " ALTER TABLE games DROP COLUMN practice, DROP COLUMN threshold_ms, DROP COLUMN locked;"
              " ALTER TABLE players DROP COLUMN practice, DROP COLUMN threshold_ms, DROP COLUMN locked,"
              " DROP CONSTRAINT players_operation_check, ADD CHECK (operation BETWEEN 0 AND 2);"
              " DROP INDEX players_by_name_key; ALTER TABLE players DROP COLUMN name_key;"
              " UPDATE schema_version SET version = 2;"
              " INSERT INTO players (name, created_at, operation, max_number, constant_on, constant_value, clock_on,"
              " time_limit, max_errors, operations_to_win, sound_on)"
              " VALUES ('Léa', 1, 0, 10, 0, 0, 0, 0, 3, 10, 1), (' LÉA', 2, 0, 10, 0, 0, 0, 0, 3, 10, 1);");
    EXPECT_THROW(record::Store{Machine()}, record::StoreError);
    for (int run = 0; run < 2; ++run)
        Superuser(database,
                  {QStringLiteral("-v"), QStringLiteral("poste=poste"), QStringLiteral("-v"),
                   QStringLiteral("enseignant=enseignant"), QStringLiteral("-f"), QStringLiteral(CLASSE_UPGRADE_SQL)});

    record::Store machine(Machine());
    const std::optional<record::Player> lea = machine.FindPlayer(QStringLiteral("Léa"));
    const std::optional<record::Player> other = machine.FindPlayer(QStringLiteral(" LÉA"));
    ASSERT_TRUE(lea && other);
    EXPECT_NE(lea->id, other->id);
    EXPECT_EQ(other->name, QStringLiteral(" LÉA"));
    EXPECT_EQ(lea->settings, (Settings{0, 10, false, 0, false, 0, 3, 10, true}));
    record::Store teacher(As(QStringLiteral("enseignant")));
    EXPECT_THROW(record::Roster(teacher).AddPlayer(QStringLiteral("léa"), Settings{}, 5), record::NameTaken);
    // The teacher sets a pupil's practice, division included.
    const Settings targeted{game::Division, 10, false, 0, false, 0, 3, 10, true, game::Practice::Targeted, 2000, true};
    record::Roster(teacher).SaveSettings(lea->id, targeted);
    EXPECT_EQ(machine.FindPlayer(QStringLiteral("Léa"))->settings, targeted);
    {
        record::Recorder recorder(File(), QStringLiteral("Zoé"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        PlayAnswers(recorder, 1, 2);
    }
    EXPECT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 2; }));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT name_key) FROM players")), 3);
}

}  // namespace
