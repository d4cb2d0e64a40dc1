/*
 * Reads a record file back through a connection separate from the program's own, runs the helper
 * program as another process, and plays then checks one fixed week of a class. PlayClassWeek and
 * ExpectClassWeek are a pair: both need the same weekStart, and the second expects exactly the
 * three pupils the first plays. A game added to one changes the figures written in the other.
 */
#include "record_fixture.h"

#include "record/figures.h"
#include "record/recorder.h"
#include "record/store.h"

#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

std::vector<QStringList> Rows(const QString& file, const QString& sql) {
    std::vector<QStringList> rows;
    // One fixed name serves every call, since the connection is removed before returning; two
    // calls at once would clash.
    const QString name = QStringLiteral("test-reader");
    {
        // The inner braces end the query and the database handle before removeDatabase, which Qt
        // requires to find the connection unused.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // ASSERT cannot be used in a function that returns a value, so after a failure here the
        // code goes on and gives back no rows.
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList row;
            // A NULL comes out as an empty string, just like an empty text.
            for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// SQLite answers a single row "ok" for a sound file and may give one row per problem otherwise;
// only the first is returned, or an empty string when nothing could be read.
QString IntegrityOf(const QString& file) {
    const std::vector<QStringList> rows = Rows(file, QStringLiteral("PRAGMA integrity_check"));
    return rows.empty() ? QString() : rows.front().join(QLatin1Char(' '));
}

void RecordTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    folder = dir.filePath(QStringLiteral("vostrel"));
}

QString RecordTest::File() const {
    return record::RecordFile(folder);
}

void RecordTest::StartHelper(QProcess& helper, const QString& player, int answers, const QStringList& extra,
                             bool unprivileged) const {
    StartHelperWith(helper, QStringList{File(), player, QString::number(answers)} + extra, unprivileged);
}

void RecordTest::StartHelperWith(QProcess& helper, const QStringList& arguments, bool unprivileged) const {
    const QStringList command = QStringList{QStringLiteral(RECORD_HELPER)} + arguments;
    // Root passes over file permissions, so a test that relies on them must drop root first; under
    // another user the helper runs directly. The groups are cleared too, or root's would stay.
    if (unprivileged && ::geteuid() == 0) {
        helper.setProgram(QStringLiteral("setpriv"));
        helper.setArguments(QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                        QStringLiteral("--clear-groups")} +
                            command);
    } else {
        helper.setProgram(command.front());
        helper.setArguments(command.mid(1));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    helper.setProcessEnvironment(environment);
    helper.start();
    ASSERT_TRUE(helper.waitForStarted());
}

void PlayClassWeek(const std::function<std::unique_ptr<record::Recorder>(const QString& name)>& open,
                   std::int64_t weekStart) {
    using game::Outcome;
    struct Answer {
        game::Problem problem;
        const char* typed;
        Outcome outcome;
    };
    // Each answer comes one millisecond after the last: a game started at weekStart + 1000 with
    // seven answers has them at +1001 to +1007 and ends at +1008. The recorder is destroyed before
    // the next pupil's is opened.
    const auto play = [&](const QString& name, std::int64_t at, const std::vector<Answer>& answers) {
        const std::unique_ptr<record::Recorder> recorder = open(name);
        recorder->PlayerSettings(std::chrono::seconds(10));
        recorder->GameStarted(game::Settings{}, at);
        for (const Answer& answer : answers)
            recorder->AnswerJudged(answer.problem, answer.typed, answer.outcome, 100, ++at);
        recorder->GameEnded(game::Ending::Left, ++at);
    };
    // Before the week: not counted.
    play(QStringLiteral("Léa"), weekStart - 60000,
         {{{game::Addition, 2, 3}, "4", Outcome::Wrong}, {{game::Addition, 2, 3}, "6", Outcome::Wrong}});
    // A problem left in place by an answer that is no number is tried again: one problem, and
    // no miss.
    play(QStringLiteral("Léa"), weekStart + 1000,
         {{{game::Addition, 2, 3}, "x", Outcome::NotANumber},
          {{game::Addition, 2, 3}, "5", Outcome::Right},
          {{game::Addition, 4, 4}, "9", Outcome::Wrong},
          {{game::Addition, 4, 4}, "8", Outcome::Right},
          {{game::Multiplication, 3, 3}, "6", Outcome::Wrong},
          {{game::Addition, 1, 1}, "2", Outcome::Right},
          {{game::Addition, 4, 4}, "7", Outcome::Wrong}});
    // Tom answers nothing, yet must still have a line in the class view.
    play(QStringLiteral("Tom"), weekStart - 1000, {});
    play(QStringLiteral("Zoé"), weekStart + 5000,
         {{{game::Subtraction, 9, 1}, "7", Outcome::Wrong},
          {{game::Addition, 5, 5}, "11", Outcome::Wrong},
          {{game::Addition, 5, 1}, "7", Outcome::Wrong},
          {{game::Addition, 0, 9}, "9", Outcome::Right},
          {{game::Addition, 5, 0}, "4", Outcome::Wrong}});
}

void ExpectClassWeek(record::Store& store, std::int64_t weekStart) {
    using record::MissedFact;
    const std::vector<record::PupilLine> lines = record::Figures(store).ClassView(weekStart);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, QStringLiteral("Léa"));
    // Seven answers make six problems, "x" and "5" being one. 2+3, the second 4+4 and 1+1 are
    // right first time: a problem asked again after a miss counts anew.
    EXPECT_EQ(lines[0].problems, 6);
    EXPECT_EQ(lines[0].rightFirstTime, 3);
    EXPECT_EQ(lines[0].mostMissed,
              (std::vector<MissedFact>{{game::Addition, 4, 4, 2}, {game::Multiplication, 3, 3, 1}}));
    EXPECT_EQ(lines[1].name, QStringLiteral("Tom"));
    EXPECT_EQ(lines[1].problems, 0);
    // No problems must give a share of zero, not a division by zero.
    EXPECT_EQ(lines[1].ShareRight(), 0.0);
    EXPECT_EQ(lines[1].mostMissed, std::vector<MissedFact>{});
    EXPECT_EQ(lines[2].name, QStringLiteral("Zoé"));
    EXPECT_EQ(lines[2].problems, 5);
    EXPECT_DOUBLE_EQ(lines[2].ShareRight(), 0.2);
    // Four facts are missed once each but three are listed: equal counts are ordered by operation,
    // then numbers, not by when they were played, so 9-1 drops out.
    EXPECT_EQ(
        lines[2].mostMissed,
        (std::vector<MissedFact>{{game::Addition, 5, 0, 1}, {game::Addition, 5, 1, 1}, {game::Addition, 5, 5, 1}}));
}
