// The record when things go wrong: a process killed after an answer, two games writing at
// once, a damaged file, a read-only folder, a full disk. The game plays on through all of them,
// and the record keeps what it can and says what it could not.

#include "record_fixture.h"

#include "record/recorder.h"
#include "record/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

using namespace std::chrono_literals;

namespace {

// Reads the helper's lines until one equals `line`.
bool ReadUntil(QProcess& helper, const QString& line) {
    for (;;) {
        while (helper.canReadLine())
            if (QString::fromUtf8(helper.readLine()).trimmed() == line) return true;
        if (!helper.waitForReadyRead(20000)) return false;
    }
}

// The answers written for a player, as "a b typed outcome", oldest first.
std::vector<QStringList> AnswersOf(const QString& file, const QString& player) {
    std::vector<QStringList> rows;
    for (const QStringList& row :
         Rows(file, QStringLiteral("SELECT p.name, a.a, a.b, a.typed, a.outcome, a.duration_ms FROM answers a"
                                   " JOIN games g ON g.id = a.game_id JOIN players p ON p.id = g.player_id"
                                   " ORDER BY a.id")))
        if (row.front() == player) rows.push_back(row.mid(1));
    return rows;
}

// Answer i as the helper plays it.
QStringList HelperAnswer(int i) {
    const int a = i % 10, b = i % 7;
    const bool right = i % 5 != 0;
    return {QString::number(a), QString::number(b), QString::number(a + b + (right ? 0 : 1)),
            right ? QStringLiteral("right") : QStringLiteral("wrong"), QString::number(i)};
}

void ExpectHelperAnswers(const std::vector<QStringList>& answers, int count) {
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i - 1)], HelperAnswer(i)) << i;
}

// The last answer the helper said it had judged, from all it printed.
int LastJudged(const QByteArray& output) {
    int last = 0;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("judged ")) last = std::max(last, line.mid(7).toInt());
    return last;
}

// Killed right after an answer was judged, the process loses at most the answer it was judging
// (the helper judges each answer once the one before is written, as no child can type faster
// than a commit); the file is sound, and the next game writes on.
TEST_F(RecordTest, AKilledGameLosesAtMostTheAnswerBeingJudged) {
    QProcess helper;
    StartHelper(helper, QStringLiteral("Léa"), 1000000);
    ASSERT_TRUE(ReadUntil(helper, QStringLiteral("judged 40")));
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished());
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit);
    // It may have gone on a little before the signal landed; what it printed says how far.
    const int judged = std::max(40, LastJudged(helper.readAllStandardOutput()));

    EXPECT_EQ(IntegrityOf(File()), "ok");
    const int kept = static_cast<int>(AnswersOf(File(), QStringLiteral("Léa")).size());
    // One more than printed may have been judged (and written) just before the signal.
    EXPECT_GE(kept, judged - 1);
    EXPECT_LE(kept, judged + 1);
    ExpectHelperAnswers(AnswersOf(File(), QStringLiteral("Léa")), kept);

    QProcess next;
    StartHelper(next, QStringLiteral("Léa"), 3);
    ASSERT_TRUE(next.waitForFinished());
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_EQ(AnswersOf(File(), QStringLiteral("Léa")).size(), static_cast<std::size_t>(kept + 3));
}

TEST_F(RecordTest, TwoGamesAtOnceBothWriteEverything) {
    QProcess first, second;
    StartHelper(first, QStringLiteral("Léa"), 300);
    StartHelper(second, QStringLiteral("Tom"), 300);
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    ExpectHelperAnswers(AnswersOf(File(), QStringLiteral("Léa")), 300);
    ExpectHelperAnswers(AnswersOf(File(), QStringLiteral("Tom")), 300);
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM record_notes")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

QByteArray ReadAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A damaged file is kept aside, untouched, under a name that says so; a new one is started,
// with a note of what happened and since when the record is incomplete.
TEST_F(RecordTest, ADamagedFileIsKeptAsideAndANewOneStarted) {
    struct Damage {
        const char* name;
        std::function<void(const QString& file)> make;
    };
    const std::vector<Damage> damages = {
        {"garbage bytes",
         [](const QString& file) {
             QByteArray garbage;
             for (int i = 0; i < 20000; ++i) garbage.append(static_cast<char>((i * 7919) % 251));
             Write(file, garbage);
         }},
        {"a page overwritten",
         [](const QString& file) {
             {
                 record::Recorder recorder(file, QStringLiteral("Léa"));
                 recorder.GameStarted(game::Settings{}, 1);
                 for (int i = 0; i < 300; ++i) recorder.AnswerJudged({0, i, i}, "x", game::Outcome::NotANumber, 1, 2);
             }
             // Every page after the first (which still says "SQLite format 3") overwritten.
             QByteArray bytes = ReadAll(file);
             ASSERT_GT(bytes.size(), 5 * 4096);
             for (qsizetype i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31) % 256);
             Write(file, bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        damage.make(File());
        const QByteArray damaged = ReadAll(File());

        const game::Milliseconds before = game::SystemEventClock();
        {
            record::Recorder recorder(File(), QStringLiteral("Léa"));
            EXPECT_EQ(recorder.PlayerSettings(10s), game::Settings{});
            recorder.GameStarted(game::Settings{}, 5);
            recorder.AnswerJudged({0, 2, 2}, "4", game::Outcome::Right, 700, 6);
        }

        // The journal files, if any, go along beside it.
        const QStringList aside = QDir(folder)
                                      .entryList({QStringLiteral("vostrel.sqlite.endommage-*")}, QDir::Files)
                                      .filter(QRegularExpression(QStringLiteral("\\d$")));
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^vostrel\\.sqlite\\.endommage-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d$"))
                        .match(aside.front())
                        .hasMatch())
            << aside.front().toStdString();
        EXPECT_EQ(ReadAll(QDir(folder).filePath(aside.front())), damaged);

        EXPECT_EQ(IntegrityOf(File()), "ok");
        EXPECT_EQ(AnswersOf(File(), QStringLiteral("Léa")),
                  (std::vector<QStringList>{{"2", "2", "4", "right", "700"}}));
        const auto notes = Rows(File(), QStringLiteral("SELECT kind, incomplete_since, detail FROM record_notes"));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0][0], "damaged");
        EXPECT_GE(notes[0][1].toLongLong(), before);
        EXPECT_EQ(notes[0][2], QDir(folder).filePath(aside.front()));
    }
}

// The helper's process cannot write in the folder (as root, it runs as nobody): the game gets
// no settings at once and plays on, the failure is logged, and nothing is made.
TEST_F(RecordTest, AReadOnlyFolderIsLoggedAndTheGamePlaysOn) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                          QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                      QFile::ReadGroup | QFile::ExeGroup);
    QProcess helper;
    StartHelper(helper, QStringLiteral("Léa"), 5, {}, true);
    ASSERT_TRUE(helper.waitForFinished(20000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    const QString errors = QString::fromUtf8(helper.readAllStandardError());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(helper.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("settings none\n"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("written 5\n"))) << output.toStdString();
    EXPECT_TRUE(
        errors.contains(QStringLiteral("vostrel.record: the record ") + File() + QStringLiteral(" cannot be written")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("vostrel.record: 5 answers of Léa were not written")))
        << errors.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// A disk that fills up (a limit on the size of the record's files): the answers that could not
// be written are counted, the game plays on, and once the record can be written again it says
// how many were lost and since when.
TEST_F(RecordTest, AFullDiskLosesAnswersAndSaysSo) {
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Léa"), game::Settings{}, 0); }
    const game::Milliseconds before = game::SystemEventClock();
    QProcess helper;
    StartHelper(helper, QStringLiteral("Léa"), 10,
                {QStringLiteral("--file-size-limit"), QStringLiteral("4096"), QStringLiteral("--lifted-after"),
                 QStringLiteral("4")});
    ASSERT_TRUE(helper.waitForFinished(20000));
    const QString errors = QString::fromUtf8(helper.readAllStandardError());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(
        errors.contains(QStringLiteral("vostrel.record: the record ") + File() + QStringLiteral(" cannot be written")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("vostrel.record: the record ") + File() +
                                QStringLiteral(" is written again; 4 answers were lost")))
        << errors.toStdString();

    EXPECT_EQ(IntegrityOf(File()), "ok");
    const auto answers = AnswersOf(File(), QStringLiteral("Léa"));
    ASSERT_EQ(answers.size(), 6u);
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i - 5)], HelperAnswer(i));
    const auto notes = Rows(File(), QStringLiteral("SELECT kind, lost_answers, incomplete_since FROM record_notes"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][0], "interrupted");
    EXPECT_EQ(notes[0][1], "4");
    EXPECT_GE(notes[0][2].toLongLong(), before);
}

}  // namespace
