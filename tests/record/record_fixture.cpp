/*
 * Reads the record file back for the tests and starts the helper that writes it from another
 * process. Rows opens a read-only SQLite connection for one query and drops it before returning;
 * IntegrityOf goes through it too. File and StartHelper build on the folder path that SetUp sets.
 */
#include "record_fixture.h"

#include "record/store.h"

#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

std::vector<QStringList> Rows(const QString& file, const QString& sql) {
    std::vector<QStringList> rows;
    const QString name = QStringLiteral("test-reader");
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase, which otherwise warns that the connection is still in use. The timeout
        // lets a query wait up to 5 seconds for a writer's lock.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList row;
            // A NULL column becomes an empty text here.
            for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QString IntegrityOf(const QString& file) {
    const std::vector<QStringList> rows = Rows(file, QStringLiteral("PRAGMA integrity_check"));
    // A damaged file can give several rows; the first is enough to differ from "ok", and no row at
    // all gives an empty text.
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
    const QStringList command =
        QStringList{QStringLiteral(RECORD_HELPER), File(), player, QString::number(answers)} + extra;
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
    // A failed ASSERT leaves this function but not the calling test.
    ASSERT_TRUE(helper.waitForStarted());
}
