// A class's record that no pupil can forge: every pupil's account holds the machines'
// password, so a pupil with a terminal is the machines' role. Each attack is replayed as that
// role, on the tests' own PostgreSQL (tests/record/postgres-server), while the class's honest
// machines go on sending; and a database made by the previous release is upgraded under a
// machine whose games were queued before, which then sends everything.

#include "server_fixture.h"

#include "record/recorder.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;
using game::Settings;

namespace {

// A pupil's own connection as the machines' role, kept open between statements.
class Session {
public:
    Session(const record::ServerAddress& address, const QString& name) : name(name) {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        connection.setHostName(address.host);
        connection.setPort(address.port);
        connection.setDatabaseName(address.database);
        connection.setUserName(address.user);
        opened = connection.open();
    }
    ~Session() { QSqlDatabase::removeDatabase(name); }

    // None when `sql` ran, or the server's error; the first value of its first row in `value`.
    std::optional<QString> Run(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name, false));
        value.clear();
        if (!query.exec(sql)) return query.lastError().text();
        if (query.next()) value = query.value(0).toString();
        return std::nullopt;
    }
    QString Pid() {
        Run(QStringLiteral("SELECT pg_backend_pid()"));
        return value;
    }

    const QString name;
    bool opened = false;
    QString value;
};

const QString Secret = QStringLiteral("ab").repeated(32);
const QString OtherSecret = QStringLiteral("cd").repeated(32);

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The call that starts a game of `name`'s at `at`, as a pupil would type it.
QString StartGame(const QString& name, const QString& at, const QString& uid, const QString& secret = Secret) {
    return QStringLiteral(
               "SELECT vostrel_start_game(%1, %1, %2, 0, 10, 0, 0, 0, 0, 3, 10, 1, 0, 3000, 0, 'pirate', %3,"
               " %4)")
        .arg(Quoted(name), at, Quoted(uid), Quoted(secret));
}

// The call that adds an answer to `game`, each value as typed.
QString AddAnswer(const QString& game, const QString& secret, const QString& at, const QString& a, const QString& typed,
                  const QString& duration, const QString& uid, const QString& operation = QStringLiteral("0")) {
    return QStringLiteral("SELECT vostrel_add_answer(%1, %2, %3, %4, %5, 1, %6, 'right', %7, 'pirate', %8)")
        .arg(game, Quoted(secret), at, operation, a, typed, duration, Quoted(uid));
}

class Guard : public ServerTest {
protected:
    std::vector<QStringList> Typed(const QString& game) {
        return Read(QStringLiteral("SELECT typed FROM answers WHERE game_id = %1 ORDER BY id").arg(game));
    }
    // The server's key of the game whose uid the machine's file `file` gives it.
    QString ServerGame(const QString& file, const QString& where) {
        const auto uid = Rows(file, QStringLiteral("SELECT uid FROM games WHERE ") + where);
        if (uid.empty()) return {};
        const auto found = Read(QStringLiteral("SELECT id FROM games WHERE uid = ") + Quoted(uid.front().front()));
        return found.empty() ? QString() : found.front().front();
    }
};

// Léa plays on this machine, Tom on another; a pupil at a third, as the machines' role, tries
// everything a terminal allows. Nothing reaches a table but what a game sends for a game of
// that machine's own, still open, with values a game gives; what could hold the class's
// sending up is refused or bounded; and Léa's answers arrive meanwhile, once each, in order.
TEST_F(Guard, EveryAttackOfAPupilIsRefusedOrBoundedWhileTheClassSends) {
    Enrol({QStringLiteral("Léa"), QStringLiteral("Tom")});
    const QString toms = dir.filePath(QStringLiteral("tom.sqlite"));
    {
        record::Recorder tom(toms, QStringLiteral("Tom"), Machine());
        tom.GameStarted(Settings{}, 1000);
        tom.AnswerJudged({game::Addition, 1, 1}, "2", game::Outcome::Right, 900, 1500);
        tom.GameEnded(game::Ending::Won, 2000);
        tom.GameStarted(Settings{}, 3000);
        tom.AnswerJudged({game::Addition, 2, 1}, "3", game::Outcome::Right, 900, 3500);
    }
    record::Recorder lea(File(), QStringLiteral("Léa"), Machine());
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    lea.GameStarted(Settings{}, now);
    int played = 0;
    const auto play = [&](int count) {
        for (int i = 0; i < count; ++i, ++played)
            lea.AnswerJudged({game::Addition, played, 1}, std::to_string(played), game::Outcome::Wrong, 800,
                             now + played);
    };
    play(3);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == 5; }));
    const QString tomsEnded = ServerGame(toms, QStringLiteral("ended_at IS NOT NULL"));
    const QString tomsOpen = ServerGame(toms, QStringLiteral("ended_at IS NULL"));
    const QString leas = ServerGame(File(), QStringLiteral("1"));
    ASSERT_FALSE(tomsEnded.isEmpty() || tomsOpen.isEmpty() || leas.isEmpty());
    const QString tomsSecret = Rows(toms, QStringLiteral("SELECT secret FROM games WHERE ended_at IS NOT NULL"))[0][0];
    ASSERT_EQ(tomsSecret.size(), 64);

    Session pupil(Machine(), QStringLiteral("pupil"));
    ASSERT_TRUE(pupil.opened);
    // A pupil holds a transaction open with a game of the pupil's own, while Léa plays on.
    Session holder(Machine(), QStringLiteral("holder"));
    ASSERT_TRUE(holder.opened);
    ASSERT_EQ(holder.Run(QStringLiteral("BEGIN")), std::nullopt);
    ASSERT_EQ(holder.Run(StartGame(QStringLiteral("Léa"), QString::number(now), QStringLiteral("held"))), std::nullopt);
    ASSERT_EQ(holder.Run(AddAnswer(holder.value, Secret, QString::number(now + 1), QStringLiteral("1"),
                                   QStringLiteral("'2'"), QStringLiteral("5"), QStringLiteral("held-1"))),
              std::nullopt);

    // The tables themselves, their numbering, making anything, large objects, other sessions:
    // nothing at all.
    QStringList direct;
    for (const auto& [table, column] : {std::pair{"players", "name"}, std::pair{"games", "uid"},
                                        std::pair{"answers", "typed"}, std::pair{"record_notes", "detail"}}) {
        const QString t = QString::fromLatin1(table);
        const QString c = QString::fromLatin1(column);
        direct << "SELECT * FROM " + t << "SELECT 1 FROM " + t + " FOR UPDATE"
               << "SELECT 1 FROM " + t + " FOR KEY SHARE"
               << "INSERT INTO " + t + " DEFAULT VALUES"
               << "UPDATE " + t + " SET " + c + " = " + c << "DELETE FROM " + t << "TRUNCATE " + t
               << "LOCK TABLE " + t + " IN ACCESS SHARE MODE"
               << "SELECT nextval('" + t + "_id_seq')";
    }
    direct << QStringLiteral("UPDATE schema_version SET version = 9") << QStringLiteral("CREATE TABLE mine (x INTEGER)")
           << QStringLiteral("CREATE TEMP TABLE mine (x INTEGER)")
           << QStringLiteral("CREATE FUNCTION public.players() RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'")
           << QStringLiteral("SELECT lo_create(0)") << QStringLiteral("SELECT lo_creat(-1)")
           << QStringLiteral("SELECT lo_from_bytea(0, 'x')") << QStringLiteral("SELECT lo_import('/etc/hostname')")
           << QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'poste'")
           << QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE usename = 'poste'")
           << QStringLiteral("SELECT * FROM vostrel_machines_game(1, '") + Secret + "', 'x')";
    // Each in a transaction of its own, as a lock is taken.
    for (const QString& sql : direct) {
        ASSERT_EQ(pupil.Run(QStringLiteral("BEGIN")), std::nullopt);
        const auto refused = pupil.Run(sql);
        ASSERT_NE(refused, std::nullopt) << sql.toStdString();
        EXPECT_TRUE(refused->contains(QLatin1String("permission denied")))
            << sql.toStdString() << ": " << refused->toStdString();
        pupil.Run(QStringLiteral("ROLLBACK"));
    }
    play(2);

    // What the machines may run: four functions, none of which keeps a setting or the list.
    ASSERT_EQ(
        pupil.Run(QStringLiteral("SELECT string_agg(proname, ' ' ORDER BY proname) FROM pg_proc WHERE pronamespace ="
                                 " 'public'::regnamespace AND has_function_privilege(oid, 'EXECUTE')")),
        std::nullopt);
    EXPECT_EQ(pupil.value, QStringLiteral("vostrel_add_answer vostrel_end_game vostrel_players vostrel_start_game"));
    ASSERT_EQ(pupil.Run(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM vostrel_players()")),
              std::nullopt);
    EXPECT_EQ(pupil.value, QStringLiteral("Léa,Tom"));

    // A game of the pupil's own is the one thing the pupil may write to, with what a game gives.
    ASSERT_EQ(pupil.Run(StartGame(QStringLiteral("Léa"), QString::number(now), QStringLiteral("mine"))), std::nullopt);
    const QString mine = pupil.value;
    const QString later = QString::number(now + 1000);
    const QString tooLong = QStringLiteral("'") + QString(65, QLatin1Char('9')) + QLatin1Char('\'');
    const QString megabyte = QStringLiteral("repeat('9', 1048576)");
    struct Attack {
        QString sql;
        const char* what;
    };
    const std::vector<Attack> attacks = {
        {AddAnswer(tomsOpen, OtherSecret, later, "1", "'2'", "5", "a1"), "into a classmate's running game"},
        {AddAnswer(tomsOpen, Secret, later, "1", "'2'", "5", "a2"), "with another game's secret"},
        {AddAnswer(tomsEnded, OtherSecret, "1600", "1", "'2'", "5", "a3"), "into a classmate's ended game"},
        {AddAnswer(tomsEnded, tomsSecret, "1600", "1", "'2'", "5", "a4"), "into an ended game, with its secret"},
        {AddAnswer(mine, Secret, "0", "1", "'2'", "5", "a5"), "dated 1970"},
        {AddAnswer(mine, Secret, "4102444800000", "1", "'2'", "5", "a6"), "dated 2100"},
        {AddAnswer(mine, Secret, QString::number(now - 1), "1", "'2'", "5", "a7"), "before its game's start"},
        {AddAnswer(mine, Secret, later, "1", "'2'", "-5", "a8"), "of a negative duration"},
        {AddAnswer(mine, Secret, later, "1", "'2'", "3600001", "a9"), "taking more than an hour"},
        {AddAnswer(mine, Secret, later, "1", tooLong, "5", "a10"), "of 65 characters"},
        {AddAnswer(mine, Secret, later, "1", megabyte, "5", "a11"), "of a megabyte"},
        {AddAnswer(mine, Secret, later, "'2147483648'", "'2'", "5", "a12"), "of an operand beyond 32 bits"},
        {AddAnswer(mine, Secret, later, "1", "'2'", "5", "a13", "7"), "of no operation"},
        {AddAnswer(mine, QStringLiteral("x"), later, "1", "'2'", "5", "a14"), "with no secret"},
        {StartGame(QStringLiteral("Intrus"), QString::number(now), QStringLiteral("g1")), "a pupil not on the list"},
        {StartGame(QStringLiteral("Tom"), QStringLiteral("4102444800000"), QStringLiteral("g2")), "a game in 2100"},
        {StartGame(QStringLiteral("Tom"), QString::number(now), QStringLiteral("g3"), QStringLiteral("0")),
         "a game without a secret"},
        {QStringLiteral("SELECT vostrel_end_game(%1, '%2', %3, 'lost_on_errors', 'pirate')")
             .arg(tomsOpen, Secret, later),
         "ending a classmate's running game"},
        {QStringLiteral("SELECT vostrel_end_game(%1, '%2', 2500, 'lost_on_errors', 'pirate')")
             .arg(tomsEnded, tomsSecret),
         "ending an ended game otherwise"},
        {QStringLiteral("SELECT vostrel_end_game(%1, '%2', 0, 'left', 'pirate')").arg(mine, Secret),
         "ending a game before its start"},
    };
    for (const Attack& attack : attacks) EXPECT_NE(pupil.Run(attack.sql), std::nullopt) << attack.what;
    ASSERT_EQ(pupil.Run(AddAnswer(mine, Secret, later, "1", "'2'", "3600000", "ok")), std::nullopt);
    ASSERT_EQ(pupil.Run(AddAnswer(mine, Secret, later, "1", "'2'", "3600000", "ok")), std::nullopt);
    EXPECT_EQ(Typed(mine), (std::vector<QStringList>{{"2"}}));
    EXPECT_EQ(Typed(tomsOpen), (std::vector<QStringList>{{"3"}}));
    EXPECT_EQ(Typed(tomsEnded), (std::vector<QStringList>{{"2"}}));
    EXPECT_EQ(Read(QStringLiteral("SELECT COALESCE(ending, '-') FROM games WHERE id IN (%1, %2) ORDER BY id")
                       .arg(tomsEnded, tomsOpen)),
              (std::vector<QStringList>{{"won"}, {"-"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM games")), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM answers WHERE arrived_at IS NULL")), 0);

    // Nothing lasts: the role's defaults in this database, the connections it may hold, and an
    // endless query or a transaction left idle, ended by the server (here sooner, as any role
    // may ask of itself).
    EXPECT_EQ(Read(QStringLiteral("SELECT array_to_string(s.setconfig, ' ') FROM pg_db_role_setting s"
                                  " JOIN pg_roles r ON r.oid = s.setrole JOIN pg_database d ON d.oid = s.setdatabase"
                                  " WHERE r.rolname = 'poste' AND d.datname = current_database()")),
              (std::vector<QStringList>{{"statement_timeout=30s idle_in_transaction_session_timeout=30s"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT rolconnlimit FROM pg_roles WHERE rolname = 'poste'")), 40);
    ASSERT_EQ(pupil.Run(QStringLiteral("SHOW statement_timeout")), std::nullopt);
    EXPECT_EQ(pupil.value, QStringLiteral("30s"));
    ASSERT_EQ(pupil.Run(QStringLiteral("SET statement_timeout = '200ms'")), std::nullopt);
    const auto endless = pupil.Run(QStringLiteral("SELECT pg_sleep(3600)"));
    ASSERT_NE(endless, std::nullopt);
    EXPECT_TRUE(endless->contains(QLatin1String("statement timeout"))) << endless->toStdString();
    ASSERT_EQ(pupil.Run(QStringLiteral("SET idle_in_transaction_session_timeout = '200ms'")), std::nullopt);
    const QString idle = pupil.Pid();
    ASSERT_EQ(pupil.Run(QStringLiteral("BEGIN")), std::nullopt);
    ASSERT_EQ(pupil.Run(QStringLiteral("SELECT COUNT(*) FROM vostrel_players()")), std::nullopt);
    EXPECT_TRUE(WaitFor(
        [&] { return Count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ") + idle) == 0; }));
    EXPECT_NE(pupil.Run(QStringLiteral("SELECT 1")), std::nullopt);

    // Léa's game went on all along, the held transaction still open: every answer once, in order.
    play(2);
    lea.GameEnded(game::Ending::Won, now + 100);
    ASSERT_TRUE(WaitFor([&] {
        return Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE id = ") + leas + " AND ending = 'won'") == 1;
    }));
    std::vector<QStringList> expected;
    for (int i = 0; i < played; ++i) expected.push_back({QString::number(i)});
    EXPECT_EQ(Typed(leas), expected);
    EXPECT_EQ(holder.Run(QStringLiteral("SELECT 1")), std::nullopt) << "the held transaction was ended early";
    EXPECT_EQ(holder.Run(QStringLiteral("ROLLBACK")), std::nullopt);
}

// A class's database made by the previous release (its script kept in the tests), with a
// game sent from a machine before the upgrade and more of it queued there, and an ended game:
// the upgrade keeps every record, and the machine then sends all it queued, once, in order.
// The game it started before, open and without a secret on the server, is that machine's from
// the first secret it presents; nobody else's after.
TEST_F(Guard, WhatAMachineQueuedBeforeTheUpgradeIsAllSentAfter) {
    const QString db = database + QStringLiteral("_avant");
    Superuser(QStringLiteral("postgres"), {}, "CREATE DATABASE \"" + db.toUtf8() + "\";");
    Superuser(db, {QStringLiteral("-v"), QStringLiteral("poste=poste"), QStringLiteral("-v"),
                   QStringLiteral("enseignant=enseignant"), QStringLiteral("-f"), QStringLiteral(CLASSE_PREVIOUS_SQL)});
    database = db;
    // The previous release's machines had sent a game of Tom's, ended.
    Superuser(db, {},
              "INSERT INTO players (name, name_key, created_at, operation, max_number, constant_on, constant_value,"
              " clock_on, time_limit, max_errors, operations_to_win, sound_on)"
              " VALUES ('Léa', 'léa', 1, 0, 10, 0, 0, 0, 0, 3, 10, 1), ('Tom', 'tom', 1, 0, 10, 0, 0, 0, 0, 3, 10, 1);"
              " INSERT INTO games (player_id, started_at, ended_at, ending, operation, max_number, constant_on,"
              " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, host, uid)"
              " SELECT id, 500, 900, 'won', 0, 10, 0, 0, 0, 0, 3, 10, 1, 'ancien', 'fini' FROM players"
              " WHERE name = 'Tom';"
              " INSERT INTO answers (game_id, answered_at, operation, a, b, typed, outcome, duration_ms, host, uid)"
              " SELECT id, 600, 0, 1, 1, '2', 'right', 50, 'ancien', 'r-fini' FROM games;");
    {
        // The machine meets the server before its upgrade: a record of another version, so
        // everything waits in its file.
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        recorder.GameStarted(Settings{}, 1000);
        for (int i = 1; i <= 5; ++i)
            recorder.AnswerJudged({game::Addition, i, 1}, std::to_string(i), game::Outcome::Wrong, 100, 1000 + i);
        recorder.GameEnded(game::Ending::Won, 2000);
        recorder.Flush();
    }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")), (std::vector<QStringList>{{"7"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM games WHERE secret IS NULL")),
              (std::vector<QStringList>{{"1"}}));
    // ... and of which the previous release had sent the game and its first two answers.
    const QStringList local = Rows(File(), QStringLiteral("SELECT uid, host FROM games"))[0];
    const QString uid = local[0];
    const auto answerUids = Rows(File(), QStringLiteral("SELECT uid FROM answers ORDER BY id"));
    Superuser(
        db, {},
        QStringLiteral("INSERT INTO games (player_id, started_at, operation, max_number, constant_on,"
                       " constant_value, clock_on, time_limit, max_errors, operations_to_win, sound_on, host, uid)"
                       " SELECT id, 1000, 0, 10, 0, 0, 0, 0, 3, 10, 1, %1, %2 FROM players WHERE name = 'Léa';"
                       " INSERT INTO answers (game_id, answered_at, operation, a, b, typed, outcome, duration_ms,"
                       " host, uid) SELECT g.id, 1000 + n, 0, n, 1, n::text, 'wrong', 100, %1, u"
                       " FROM games g, (VALUES (1, %3), (2, %4)) v (n, u) WHERE g.uid = %2;")
            .arg(Quoted(local[1]), Quoted(uid), Quoted(answerUids[0][0]), Quoted(answerUids[1][0]))
            .toUtf8());

    Superuser(db, {QStringLiteral("-v"), QStringLiteral("poste=poste"), QStringLiteral("-v"),
                   QStringLiteral("enseignant=enseignant"), QStringLiteral("-f"), QStringLiteral(CLASSE_UPGRADE_SQL)});
    EXPECT_EQ(Read(QStringLiteral("SELECT p.name, a.typed FROM answers a JOIN games g ON g.id = a.game_id JOIN players"
                                  " p ON p.id = g.player_id ORDER BY a.id")),
              (std::vector<QStringList>{{"Tom", "2"}, {"Léa", "1"}, {"Léa", "2"}}));
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"), Machine());
        ASSERT_TRUE(WaitFor([&] {
            return Rows(File(), QStringLiteral("SELECT COUNT(*) FROM outbox")) == std::vector<QStringList>{{"0"}};
        }));
    }
    const QString game = Read(QStringLiteral("SELECT id FROM games WHERE uid = ") + Quoted(uid))[0][0];
    EXPECT_EQ(Typed(game), (std::vector<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
    EXPECT_EQ(Read(QStringLiteral("SELECT ended_at, ending FROM games WHERE id = ") + game),
              (std::vector<QStringList>{{"2000", "won"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM answers")), 6);
    // Its secret is the machine's own now, made there and kept in its file.
    const QString secret = Rows(File(), QStringLiteral("SELECT secret FROM games"))[0][0];
    EXPECT_EQ(
        Read(QStringLiteral("SELECT encode(secret_hash, 'hex') FROM games WHERE id = ") + game),
        (std::vector<QStringList>{{QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::fromHex(secret.toLatin1()), QCryptographicHash::Sha256).toHex())}}));
}

}  // namespace
