// The record as a CSV file, read back as RFC 4180 reads it: every awkward name and text comes
// back field by field, harmless to a spreadsheet; oldest first, one player or all; local times;
// and every failure told in one line, leaving the record and an older export as they were.

#include "parents/export.h"
#include "parents/words.h"
#include "record_fixture.h"

#include "record/figures.h"
#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

// The records of a CSV text as RFC 4180 reads them: each ended by CR LF, fields split by ";",
// a field in double quotes holding anything, its quotes doubled. Anything else fails the test.
std::vector<QStringList> ParseCsv(const QString& text) {
    std::vector<QStringList> records;
    QStringList record;
    qsizetype i = 0;
    while (i < text.size()) {
        QString field;
        if (text[i] == u'"') {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "a quoted field is not closed";
                    return records;
                }
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != u';' && text[i] != u'\r') {
                if (text[i] == u'"' || text[i] == u'\n') {
                    ADD_FAILURE() << "a quote or a line feed in an unquoted field, at " << i;
                    return records;
                }
                field += text[i++];
            }
        }
        record << field;
        if (i < text.size() && text[i] == u';') {
            ++i;
            continue;
        }
        if (text.mid(i, 2) != QStringLiteral("\r\n")) {
            ADD_FAILURE() << "a record not ended by CR LF, at " << i;
            return records;
        }
        i += 2;
        records.push_back(record);
        record.clear();
    }
    return records;
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const QStringList Header{"date", "joueur", "operation", "a", "b", "reponse", "resultat", "duree_ms"};
const QByteArray OlderExport = QByteArrayLiteral("an older export\r\n");

game::Milliseconds Paris(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone("Europe/Paris"))
        .toMSecsSinceEpoch();
}

class ExportTest : public RecordTest {
protected:
    // One answer of the player, in a game of its own.
    void Answer(const QString& name, game::Problem problem, const QString& typed, game::Outcome outcome,
                game::Milliseconds tookMs, game::Milliseconds at) {
        record::Store store(File(), record::BusyTimeoutMs);
        const std::int64_t player = store.FindOrAddPlayer(name, game::Settings{}, at).id;
        const std::int64_t gameId = store.AddGame(player, game::Settings{}, at);
        store.AddAnswer(gameId, problem, typed.toStdString(), outcome, tookMs, at);
    }
    void Answer(const QString& name, const QString& typed, game::Milliseconds at) {
        Answer(name, {game::Addition, 1, 1}, typed, game::Outcome::Wrong, 100, at);
    }

    QString Output() const { return dir.filePath(QStringLiteral("bilan.csv")); }

    // The export's records, the header first.
    std::vector<QStringList> Exported(const std::optional<QString>& player = std::nullopt) {
        const std::optional<QString> problem = parents::ExportRecord(File(), Output(), player);
        EXPECT_FALSE(problem) << problem->toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(Bytes(Output()));
        EXPECT_FALSE(utf8.hasError());
        const std::vector<QStringList> records = ParseCsv(text);
        if (records.empty())
            ADD_FAILURE() << "no header";
        else
            EXPECT_EQ(records.front(), Header);
        return records;
    }

    // The column of every answer's record, in the export's order.
    std::vector<QString> Column(const std::vector<QStringList>& records, int column) {
        std::vector<QString> values;
        for (std::size_t i = 1; i < records.size(); ++i) values.push_back(records[i].value(column));
        return values;
    }
};

struct Awkward {
    QString name;
    QString typed;
    // As the export's reader reads them back.
    QString nameRead;
    QString typedRead;
};

// Names and texts typed with every character that matters to a CSV file or a spreadsheet.
TEST_F(ExportTest, AwkwardNamesAndTextsComeBackFieldByFieldAndNeverAsFormulas) {
    const QString fox = QString(QStringLiteral("🦊")).repeated(40);
    const QString number = QStringLiteral("-") + QString(4999, u'9');
    const QString formula = QStringLiteral("=") + QString(4999, u'x');
    const std::vector<Awkward> cases{
        {"Léa", "7", "Léa", "7"},
        {"Léa", "-5", "Léa", "-5"},
        {"Léa", "+3", "Léa", "+3"},
        {"Léa", "=1+1", "Léa", "'=1+1"},
        {"Léa", "@x", "Léa", "'@x"},
        {"Léa", "-5+3", "Léa", "'-5+3"},
        {"Léa", "-", "Léa", "'-"},
        {"Léa", "+", "Léa", "'+"},
        {"Léa", "\t1", "Léa", "'\t1"},
        {"Léa", "\r=2", "Léa", "'\r=2"},
        {"Léa", "5;6", "Léa", "5;6"},
        {"Léa", "a\"b", "Léa", "a\"b"},
        {"Léa", "=\"a\";b", "Léa", "'=\"a\";b"},
        {"Léa", "x\r\ny\n", "Léa", "x\r\ny\n"},
        {"Léa", "", "Léa", ""},
        {"Léa", " 1", "Léa", " 1"},
        {"Léa", "−5 １２", "Léa", "−5 １２"},
        {"Léa", number, "Léa", number},
        {"Léa", formula, "Léa", "'" + formula},
        {"O'Brien \"100 %\" a\\b", "1", "O'Brien \"100 %\" a\\b", "1"},
        {"Zoé; \"Zaza\"", "2", "Zoé; \"Zaza\"", "2"},
        {"-reverse", "3", "'-reverse", "3"},
        {"=1+1", "4", "'=1+1", "4"},
        {"@maman", "5", "'@maman", "5"},
        {"+33", "6", "+33", "6"},
        {"a\\", "7", "a\\", "7"},
        {"%u %s %n", "8", "%u %s %n", "8"},
        {" Tom ", "9", "Tom", "9"},  // a new player's name is kept without its end blanks
        {fox, "10", fox, "10"},
    };
    const game::Milliseconds start = Paris(2026, 12, 16, 17, 45, 3);
    for (std::size_t i = 0; i < cases.size(); ++i) Answer(cases[i].name, cases[i].typed, start + 1000 * qint64(i));

    const std::vector<QStringList> records = Exported();
    ASSERT_EQ(records.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString() + " typed " + cases[i].typed.left(20).toStdString());
        const QStringList& r = records[i + 1];
        ASSERT_EQ(r.size(), 8);
        EXPECT_EQ(r[1], cases[i].nameRead);
        EXPECT_EQ(r[5], cases[i].typedRead);
        EXPECT_EQ((QStringList{r[2], r[3], r[4], r[6], r[7]}), (QStringList{"addition", "1", "1", "faux", "100"}));
    }
}

// Each operation and outcome by its French word; the operands and the time as numbers, a
// negative operand as the number it is.
TEST_F(ExportTest, OperationsOutcomesOperandsAndTimesAreWrittenOut) {
    const game::Milliseconds at = Paris(2026, 12, 16, 17, 0, 0);
    Answer("Léa", {game::Addition, 3, 4}, "7", game::Outcome::Right, 2500, at);
    Answer("Léa", {game::Subtraction, 2, -3}, "4", game::Outcome::Wrong, 0, at + 1000);
    Answer("Léa", {game::Multiplication, 2147483647, -2147483647 - 1}, "x", game::Outcome::NotANumber, 9'000'000'000,
           at + 2000);
    // A division: the dividend, then the divisor.
    Answer("Léa", {game::Division, 56, 8}, "7", game::Outcome::Right, 1200, at + 3000);
    const std::vector<QStringList> records = Exported();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].mid(2), (QStringList{"addition", "3", "4", "7", "juste", "2500"}));
    EXPECT_EQ(records[2].mid(2), (QStringList{"soustraction", "2", "-3", "4", "faux", "0"}));
    EXPECT_EQ(records[3].mid(2),
              (QStringList{"multiplication", "2147483647", "-2147483648", "x", "pas un nombre", "9000000000"}));
    EXPECT_EQ(records[4].mid(2), (QStringList{"division", "56", "8", "7", "juste", "1200"}));
}

// In time order across players, whatever order they were written in; one player alone.
TEST_F(ExportTest, AnswersComeOldestFirstForOnePlayerOrEveryPlayer) {
    const game::Milliseconds t = Paris(2026, 12, 16, 9, 0, 0);
    Answer("Tom", "3", t + 3000);
    Answer("Léa", "2", t + 2000);
    Answer("Tom", "1", t + 1000);
    Answer("Léa", "4", t + 4000);
    Answer("Léa", "5", t + 4000);

    const std::vector<QStringList> all = Exported();
    EXPECT_EQ(Column(all, 5), (std::vector<QString>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(all, 1), (std::vector<QString>{"Tom", "Léa", "Tom", "Léa", "Léa"}));
    EXPECT_EQ(Column(Exported(QStringLiteral("Tom")), 5), (std::vector<QString>{"1", "3"}));
    EXPECT_EQ(Column(Exported(QStringLiteral("Léa")), 5), (std::vector<QString>{"2", "4", "5"}));
}

// Local time (Paris here, see main.cpp), summer time included, to the second.
TEST_F(ExportTest, DatesAreLocalTimeToTheSecond) {
    const auto utc = [](int month, int day, int hour, int minute, int second, int ms) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute, second, ms), QTimeZone::utc())
            .toMSecsSinceEpoch();
    };
    Answer("Léa", "1", utc(12, 16, 16, 45, 3, 999));
    Answer("Léa", "2", utc(7, 1, 22, 30, 0, 0));
    const std::vector<QStringList> records = Exported();
    EXPECT_EQ(Column(records, 0), (std::vector<QString>{"2026-07-02T00:30:00", "2026-12-16T17:45:03"}));
}

// No record file yet: the export makes none (nor its folder) and has no players.
TEST_F(ExportTest, AMissingRecordHasNoPlayersAndIsNotMade) {
    EXPECT_EQ(Exported().size(), 1u);
    EXPECT_EQ(Bytes(Output()), QByteArrayLiteral("date;joueur;operation;a;b;reponse;resultat;duree_ms\r\n"));
    Write(Output(), OlderExport);
    EXPECT_EQ(parents::ExportRecord(File(), Output(), QStringLiteral("Léa")),
              QStringLiteral("aucun joueur « Léa » dans le bilan"));
    EXPECT_EQ(Bytes(Output()), OlderExport);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A record that is no regular file is told at once, never opened: SQLite waits for ever on a
// named pipe, and reads a device as a record of no players.
TEST_F(ExportTest, ARecordThatIsNoRegularFileIsToldAtOnce) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<std::function<bool()>, QString> kinds[] = {
        {[&] { return QDir().mkpath(File()); }, QStringLiteral("c'est un dossier")},
        {[&] { return QFile::link(QStringLiteral("/dev/null"), File()); },
         QStringLiteral("ce n'est pas un fichier ordinaire")},
        {[&] { return ::mkfifo(QFile::encodeName(File()).constData(), 0600) == 0; },
         QStringLiteral("ce n'est pas un fichier ordinaire")},
    };
    for (const auto& [make, cause] : kinds) {
        SCOPED_TRACE(cause.toStdString());
        ASSERT_TRUE(QFile::remove(File()) || QDir(File()).removeRecursively() || !QFileInfo::exists(File()));
        ASSERT_TRUE(make());
        Write(Output(), OlderExport);
        EXPECT_EQ(parents::ExportRecord(File(), Output(), std::nullopt),
                  QStringLiteral("le bilan « %1 » ne peut pas être lu : %2").arg(File(), cause));
        EXPECT_EQ(Bytes(Output()), OlderExport);
    }
}

// Each of the record's causes ends a sentence about reading it as well as one about changing it:
// none says that a record that cannot be read "can only be read".
TEST_F(ExportTest, EachCauseReadsRightAfterAReadAsAfterAChange) {
    for (const int code : {3, 5, 6, 7, 8, 10, 11, 13, 14, 19, 23, 26, 264, 1032}) {
        const record::StoreError error(record::StoreError::Kind::Other, QStringLiteral("driver's own words"));
        record::StoreError coded = error;
        coded.code = QString::number(code);
        const QString cause = parents::words::Cause(coded);
        SCOPED_TRACE(cause.toStdString());
        EXPECT_FALSE(parents::words::RecordUnreadable(File(), cause).contains(QStringLiteral("que lu")));
        EXPECT_FALSE(cause.contains(QStringLiteral("driver")));
    }
}

// A record the game has not opened since it was of its first version (no machine columns yet)
// is exported as it is: the export never changes a record, not even to bring it up to date.
TEST_F(ExportTest, ARecordOfTheFirstVersionIsExportedAsItIs) {
    Answer("Léa", "7", 1000);
    {
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        older.setDatabaseName(File());
        ASSERT_TRUE(older.open());
        for (const char* sql : {"DROP INDEX games_by_uid", "DROP INDEX answers_by_uid", "DROP TABLE outbox",
                                "ALTER TABLE games DROP COLUMN host", "ALTER TABLE games DROP COLUMN uid",
                                "ALTER TABLE answers DROP COLUMN host", "ALTER TABLE answers DROP COLUMN uid",
                                "UPDATE schema_version SET version = 1"})
            ASSERT_TRUE(QSqlQuery(older).exec(QString::fromLatin1(sql))) << sql;
        older.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    const QByteArray before = Bytes(File());
    const std::vector<QStringList> records = Exported();
    EXPECT_EQ(Column(records, 5), std::vector<QString>{QStringLiteral("7")});
    EXPECT_EQ(Bytes(File()), before);
}

// The record is read, never written, even while a game is in the middle of writing to it.
TEST_F(ExportTest, TheRecordIsOnlyReadEvenWhileAGameWrites) {
    Answer("Léa", "1", 1000);
    const QByteArray before = Bytes(File());
    const QDateTime modified = QFileInfo(File()).lastModified();
    record::Store game(File(), record::BusyTimeoutMs);
    QSqlDatabase writing = game.Database();
    ASSERT_TRUE(writing.transaction());
    const std::int64_t player = game.FindOrAddPlayer(QStringLiteral("Tom"), game::Settings{}, 2000).id;
    game.AddAnswer(game.AddGame(player, game::Settings{}, 2000), {game::Addition, 1, 1}, "2", game::Outcome::Wrong, 1,
                   2000);

    EXPECT_EQ(Column(Exported(), 5), (std::vector<QString>{"1"}));
    EXPECT_EQ(parents::ExportRecord(File(), Output(), QStringLiteral("Tom")),
              QStringLiteral("aucun joueur « Tom » dans le bilan"));
    ASSERT_TRUE(writing.commit());
    EXPECT_EQ(Column(Exported(), 5), (std::vector<QString>{"1", "2"}));
    EXPECT_EQ(Bytes(File()), before);  // the game's writes wait in its journal until it closes
    EXPECT_EQ(QFileInfo(File()).lastModified(), modified);
}

// A damaged record, wholly or after the header was written: told, and neither it nor the
// older export is touched, nor anything set aside.
TEST_F(ExportTest, ADamagedRecordIsToldAndLeftAsItIs) {
    for (const bool wholly : {true, false}) {
        SCOPED_TRACE(wholly ? "not a database" : "damaged pages");
        ASSERT_TRUE(QDir(folder).removeRecursively());
        if (wholly) {
            ASSERT_TRUE(QDir().mkpath(folder));
            Write(File(), QByteArray(8192, 'x'));
        } else {
            {
                record::Store store(File(), record::BusyTimeoutMs);
                const std::int64_t player = store.FindOrAddPlayer(QStringLiteral("Léa"), game::Settings{}, 0).id;
                const std::int64_t gameId = store.AddGame(player, game::Settings{}, 0);
                ASSERT_TRUE(store.Database().transaction());
                for (int i = 0; i < 600; ++i)
                    store.AddAnswer(gameId, {game::Addition, 1, 1}, std::string(500, '5'), game::Outcome::Wrong, 1, i);
                ASSERT_TRUE(store.Database().commit());
            }
            QByteArray bytes = Bytes(File());
            ASSERT_GT(bytes.size(), 200 * 1024);
            bytes.replace(bytes.size() / 2, bytes.size() / 2, QByteArray(bytes.size() / 2, '\x55'));
            Write(File(), bytes);
        }
        Write(Output(), OlderExport);
        const QByteArray damaged = Bytes(File());

        EXPECT_EQ(parents::ExportRecord(File(), Output(), std::nullopt),
                  QStringLiteral("le bilan « %1 » est endommagé").arg(File()));
        EXPECT_EQ(Bytes(File()), damaged);
        // Only SQLite's own journal files may be beside it, as after any reader.
        QStringList files = QDir(folder).entryList(QDir::Files);
        files.removeAll(QStringLiteral("vostrel.sqlite-wal"));
        files.removeAll(QStringLiteral("vostrel.sqlite-shm"));
        EXPECT_EQ(files, QStringList{"vostrel.sqlite"});
        EXPECT_EQ(Bytes(Output()), OlderExport);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bilan.csv"});
    }
}

// Where the export cannot go, it says so and writes nothing; an unknown player writes nothing.
TEST_F(ExportTest, FailuresAreToldInOneLineAndWriteNothing) {
    Answer("Léa", "1", 1000);
    const QByteArray record = Bytes(File());
    Write(Output(), OlderExport);

    EXPECT_EQ(parents::ExportRecord(File(), Output(), QStringLiteral("Max")),
              QStringLiteral("aucun joueur « Max » dans le bilan"));
    EXPECT_EQ(parents::ExportRecord(File(), Output(), QStringLiteral("Léo")),
              QStringLiteral("aucun joueur « Léo » dans le bilan"));
    EXPECT_EQ(Bytes(Output()), OlderExport);

    // Said in French, whatever the file system's own words.
    const std::pair<QString, QString> unwritable[] = {
        {dir.filePath(QStringLiteral("absent/bilan.csv")), QStringLiteral("son dossier n'existe pas")},
        {dir.path(), QStringLiteral("c'est un dossier")},
    };
    for (const auto& [output, cause] : unwritable)
        EXPECT_EQ(parents::ExportRecord(File(), output, std::nullopt),
                  QStringLiteral("« %1 » ne peut pas être écrit : %2").arg(output, cause));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("absent"))));

    // The record itself, under any of its names, is never replaced by an export.
    const QString link = dir.filePath(QStringLiteral("lien.csv"));
    ASSERT_TRUE(QFile::link(File(), link));
    for (const QString& output : {File(), link, folder + QStringLiteral("/../vostrel/vostrel.sqlite")})
        EXPECT_EQ(
            parents::ExportRecord(File(), output, std::nullopt),
            QStringLiteral("« %1 » est le bilan lui-même : il ne peut pas être remplacé par l'export").arg(output));
    EXPECT_EQ(Bytes(File()), record);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"bilan.csv", "lien.csv"}));
}

// An export from a connection that stays open (the window's, on a school's server) that fails
// halfway ends its read all the same: the changes made next through that connection are kept.
TEST_F(ExportTest, AFailedExportLeavesItsConnectionFreeForLaterChanges) {
    Answer("Léa", "1", 1000);
    record::Store store(File(), record::BusyTimeoutMs);
    {
        // Another program takes the answers away under the open connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(File());
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("ALTER TABLE answers RENAME TO answers_kept")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const std::optional<QString> problem = parents::ExportFrom(store, Output(), std::nullopt);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith(QStringLiteral("le bilan ne peut pas être lu : "))) << problem->toStdString();
    EXPECT_FALSE(problem->contains(QStringLiteral("answers"))) << "the driver's words stay in the log";
    EXPECT_FALSE(QFileInfo::exists(Output()));

    record::Roster(store).AddPlayer(QStringLiteral("Tom"), game::Settings{}, 2000);
    record::Store again(File(), record::BusyTimeoutMs);
    EXPECT_TRUE(again.FindPlayer(QStringLiteral("Tom")));
}

// A file-size limit (as managed accounts set) stops the export part way: it says so, and the
// older export stays, where a file cut short was once put in its place.
TEST_F(ExportTest, AFileSizeLimitIsAFailedExport) {
    for (int i = 0; i < 200; ++i) Answer("Léa", "1", 1000 + i);
    Write(Output(), OlderExport);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    record::IgnoreFileSizeSignal();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<QString> problem = parents::ExportRecord(File(), Output(), std::nullopt);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(problem, QStringLiteral("« %1 » ne peut pas être écrit en entier : disque plein ou taille de fichier "
                                      "limitée")
                           .arg(Output()));
    EXPECT_EQ(Bytes(Output()), OlderExport);
}

}  // namespace
