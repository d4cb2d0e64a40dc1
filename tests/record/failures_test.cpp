// The record when things go wrong: a process killed after an answer, two games writing at
// once, a damaged file, a read-only folder, a full disk. The game plays on through all of them,
// and the record keeps what it can and says what it could not.

#include "record_fixture.h"

#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The limit is never lifted while the game runs (a full disk until it closes): the count of the
// answers lost survives the process, and the next opening of the record, by any program, notes
// it.
TEST_F(RecordTest, AnswersLostUntilTheGameEndsAreNotedAtTheNextOpening) {
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Léa"), game::Settings{}, 0); }
    const game::Milliseconds before = game::SystemEventClock();
    QProcess helper;
    StartHelper(helper, QStringLiteral("Léa"), 6,
                {QStringLiteral("--file-size-limit"), QStringLiteral("4096"), QStringLiteral("--lifted-after"),
                 QStringLiteral("1000")});
    ASSERT_TRUE(helper.waitForFinished(20000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM record_notes")), (std::vector<QStringList>{{"0"}}));

    { record::OpenRecord(File(), game::SystemEventClock()); }
    const auto notes = Rows(File(), QStringLiteral("SELECT kind, lost_answers, incomplete_since FROM record_notes"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][0], "interrupted");
    EXPECT_EQ(notes[0][1], "6");
    EXPECT_GE(notes[0][2].toLongLong(), before);
    // Noted once: the count beside the record is gone with its note.
    { record::OpenRecord(File(), game::SystemEventClock()); }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM record_notes")), (std::vector<QStringList>{{"1"}}));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*perdues*")}, QDir::Files), QStringList{});
}

mode_t TypeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Something else than a file at the record's place (a pipe, a folder, a device): the game
// neither waits on it nor writes into it; it plays on and says why. An export says it cannot
// read it, at once.
TEST_F(RecordTest, WhatIsNoFileAtTheRecordsPlaceIsNeitherWaitedOnNorWritten) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } places[] = {
        {"a pipe", [](const QString& file) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }},
        {"a folder", [](const QString& file) { return QDir().mkpath(file); }},
        {"a device", [](const QString& file) { return QFile::link(QStringLiteral("/dev/null"), file); }},
        {"a pipe as its journal",
         [](const QString& file) {
             { record::Store(file, 1000).FindOrAddPlayer(QStringLiteral("Tom"), game::Settings{}, 0); }
             return ::mkfifo(QFile::encodeName(file + QStringLiteral("-wal")).constData(), 0600) == 0;
         }},
        {"a pipe as its shared memory",
         [](const QString& file) {
             { record::Store(file, 1000).FindOrAddPlayer(QStringLiteral("Tom"), game::Settings{}, 0); }
             return ::mkfifo(QFile::encodeName(file + QStringLiteral("-shm")).constData(), 0600) == 0;
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(place.make(File()));
        const mode_t made = TypeOf(File());

        QProcess game;
        StartHelper(game, QStringLiteral("Léa"), 3);
        const bool ended = game.waitForFinished(20000);
        if (!ended) game.kill();
        ASSERT_TRUE(ended);
        const QString output = QString::fromUtf8(game.readAllStandardOutput());
        const QString errors = QString::fromUtf8(game.readAllStandardError());
        EXPECT_EQ(game.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("written 3\n"))) << output.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("vostrel.record: 3 answers of Léa were not written")))
            << errors.toStdString();

        QProcess reader;
        StartHelperWith(reader, {QStringLiteral("--read"), File()});
        const bool read = reader.waitForFinished(20000);
        if (!read) reader.kill();
        ASSERT_TRUE(read);
        EXPECT_EQ(reader.exitCode(), 2);
        EXPECT_EQ(TypeOf(File()), made);
    }
}

// A record on read-only media, or in a folder its reader may not write: read all the same, every
// answer (those still in the journal of a game that was killed included), and nothing made or
// changed beside it.
TEST_F(RecordTest, ARecordInAFolderThatCannotBeWrittenIsReadAsItIs) {
    const struct {
        const char* name;
        bool killed;
        bool withoutSharedMemory;
    } states[] = {
        {"closed", false, false},
        {"killed", true, false},
        {"killed, its shared memory gone", true, true},
    };
    const auto allowRead = [](const QString& path, bool write) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther |
                                        (write ? QFile::WriteOwner : QFile::Permissions()));
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        allowRead(folder, true);
        QDir(folder).removeRecursively();
        QProcess game;
        StartHelper(game, QStringLiteral("Léa"), state.killed ? 1000000 : 30);
        if (state.killed) {
            ASSERT_TRUE(ReadUntil(game, QStringLiteral("written 30")));
            ::kill(static_cast<pid_t>(game.processId()), SIGKILL);
        }
        ASSERT_TRUE(game.waitForFinished(20000));
        // Read here only when the journal is there anyway: a reader makes it.
        const int written = state.killed ? static_cast<int>(AnswersOf(File(), QStringLiteral("Léa")).size()) : 30;
        ASSERT_GE(written, 30);
        if (state.withoutSharedMemory) {
            ASSERT_TRUE(QFile::remove(File() + QStringLiteral("-shm")));
        }
        if (state.killed) {
            ASSERT_GT(QFileInfo(File() + QStringLiteral("-wal")).size(), 0);
        } else {
            ASSERT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("vostrel.sqlite")});
        }

        const QStringList files = QDir(folder).entryList(QDir::Files);
        std::vector<QByteArray> bytes;
        for (const QString& name : files) {
            bytes.push_back(ReadAll(QDir(folder).filePath(name)));
            QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        allowRead(dir.path(), true);
        allowRead(folder, false);
        QProcess reader;
        StartHelperWith(reader, {QStringLiteral("--read"), File()}, true);
        ASSERT_TRUE(reader.waitForFinished(20000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
                  QStringLiteral("answers %1").arg(written));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(ReadAll(QDir(folder).filePath(files[int(i)])), bytes[i]) << files[int(i)].toStdString();
    }
    allowRead(folder, true);
}

// Espace parents removes the player, or erases the player's record, while the child plays: a
// removed player's game writes nothing more and loses nothing; after an erase, the game's next
// answers are kept, in a game of their own.
TEST_F(RecordTest, APlayerRemovedOrErasedWhilePlayingIsFollowed) {
    const auto answer = [](record::Recorder& recorder, int typed, game::Milliseconds at) {
        recorder.AnswerJudged({game::Addition, 1, 1}, std::to_string(typed), game::Outcome::Wrong, 5, at);
    };
    {
        record::Recorder recorder(File(), QStringLiteral("Léa"));
        ASSERT_TRUE(recorder.PlayerSettings(10s));
        recorder.GameStarted(game::Settings{}, 100);
        answer(recorder, 1, 110);
        recorder.Flush();
        {
            record::Store parents(File(), 1000);
            record::Roster(parents).EraseRecord(parents.FindPlayer(QStringLiteral("Léa"))->id);
        }
        answer(recorder, 2, 120);
        answer(recorder, 3, 130);
        recorder.GameEnded(game::Ending::Won, 140);
    }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT g.started_at, g.ending, a.typed FROM answers a"
                                          " JOIN games g ON g.id = a.game_id ORDER BY a.id")),
              (std::vector<QStringList>{{"120", "won", "2"}, {"120", "won", "3"}}));

    QProcess game;
    StartHelper(game, QStringLiteral("Tom"), 1000000);
    ASSERT_TRUE(ReadUntil(game, QStringLiteral("written 5")));
    {
        record::Store parents(File(), 1000);
        record::Roster(parents).RemovePlayer(parents.FindPlayer(QStringLiteral("Tom"))->id);
    }
    ASSERT_TRUE(ReadUntil(game, QStringLiteral("written 50")));
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    ASSERT_TRUE(game.waitForFinished(20000));
    const QString errors = QString::fromUtf8(game.readAllStandardError());
    EXPECT_FALSE(errors.contains(QStringLiteral("not written"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("cannot be written"))) << errors.toStdString();
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT name FROM players")), (std::vector<QStringList>{{"Léa"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers")), (std::vector<QStringList>{{"2"}}));
    // Nothing counted as lost, even once the killed game's count is read.
    { record::OpenRecord(File(), game::SystemEventClock()); }
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM record_notes")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*perdues*")}, QDir::Files), QStringList{});
}

// Answers are refused for a while, then written again, but the note of the loss cannot be
// written at first: the answer written with it is not counted among the lost.
TEST_F(RecordTest, OnlyTheAnswersNotWrittenAreCountedAsLost) {
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Léa"), game::Settings{}, 0); }
    const auto exec = [this](const QString& sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-writer"));
            db.setDatabaseName(File());
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("test-writer"));
    };
    exec(
        QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON answers WHEN NEW.typed = 'refused'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    exec(
        QStringLiteral("CREATE TRIGGER no_notes BEFORE INSERT ON record_notes BEGIN SELECT RAISE(ABORT, 'full'); END"));
    record::Recorder recorder(File(), QStringLiteral("Léa"));
    ASSERT_TRUE(recorder.PlayerSettings(10s));
    recorder.GameStarted(game::Settings{}, 1);
    for (const char* typed : {"refused", "refused", "kept"})
        recorder.AnswerJudged({game::Addition, 1, 1}, typed, game::Outcome::Wrong, 5, 2);
    recorder.Flush();
    exec(QStringLiteral("DROP TRIGGER no_notes"));
    recorder.AnswerJudged({game::Addition, 1, 1}, "kept too", game::Outcome::Wrong, 5, 3);
    recorder.Flush();
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT typed FROM answers ORDER BY id")),
              (std::vector<QStringList>{{"kept"}, {"kept too"}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT lost_answers FROM record_notes")), (std::vector<QStringList>{{"2"}}));
}

// The record's folder cannot be made (a file is where it should be): said so, not left to a
// later failure to open the file.
TEST_F(RecordTest, AFolderThatCannotBeMadeIsSaid) {
    Write(folder, "not a folder");
    try {
        record::Store store(File(), 1000);
        ADD_FAILURE() << "opened";
    } catch (const record::StoreError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("folder"))) << error.what();
    }
}

// A journal left beside the name the damaged file would take (from an earlier setting aside)
// does not keep the damaged file's own journal from going along with it: the new file never
// takes up the old journal, and nothing already aside is touched.
TEST_F(RecordTest, ADamagedFileGoesAsideWithItsOwnJournal) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray garbage;
    for (int i = 0; i < 20000; ++i) garbage.append(static_cast<char>((i * 7919) % 251));
    Write(File(), garbage);
    Write(File() + QStringLiteral("-wal"), "the damaged file's journal");
    const game::Milliseconds now = QDateTime(QDate(2026, 12, 16), QTime(17, 45, 3)).toMSecsSinceEpoch();
    const QString leftover = File() + QStringLiteral(".endommage-2026-12-16T17-45-03-wal");
    Write(leftover, "an older journal");

    { record::OpenRecord(File(), now); }
    const QString aside = File() + QStringLiteral(".endommage-2026-12-16T17-45-03-2");
    EXPECT_EQ(ReadAll(aside), garbage);
    EXPECT_EQ(ReadAll(aside + QStringLiteral("-wal")), "the damaged file's journal");
    EXPECT_EQ(ReadAll(leftover), "an older journal");
    EXPECT_EQ(IntegrityOf(File()), "ok");
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT detail FROM record_notes")), (std::vector<QStringList>{{aside}}));
}

// A count kept by a game still running is that game's to note; one of a game that has ended is
// noted once; what is not a count's name (one being written) is left alone.
TEST_F(RecordTest, OnlyTheCountsOfEndedGamesAreNoted) {
    { record::Store(File(), 1000); }
    const QString host = QSysInfo::machineHostName();
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString running = File() + QStringLiteral(".perdues-%1-%2-%3").arg(host).arg(::getpid()).arg(token);
    const QString ended = File() + QStringLiteral(".perdues-%1-%2-%3").arg(host).arg(999999999).arg(token);
    const QString writing = ended + QStringLiteral(".Xy12Ab");
    // A game that has ended but that its parent has not yet waited for.
    const pid_t unreaped = ::fork();
    if (unreaped == 0) ::_exit(0);
    ASSERT_GT(unreaped, 0);
    const QString endedUnreaped = File() + QStringLiteral(".perdues-%1-%2-%3").arg(host).arg(unreaped).arg(token);
    for (const QString& side : {running, ended, writing}) Write(side, "1000 4\ndisk full\n");
    Write(endedUnreaped, "2000 1\nfile-size limit\n");
    for (int i = 0; i < 500; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(unreaped));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ")) break;
        std::this_thread::sleep_for(10ms);
    }

    { record::OpenRecord(File(), 5000); }
    ::waitpid(unreaped, nullptr, 0);
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT incomplete_since, lost_answers, detail FROM record_notes"
                                          " ORDER BY incomplete_since")),
              (std::vector<QStringList>{{"1000", "4", "disk full"}, {"2000", "1", "file-size limit"}}));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_FALSE(QFileInfo::exists(endedUnreaped));
    EXPECT_TRUE(QFileInfo::exists(writing));
}

}  // namespace
