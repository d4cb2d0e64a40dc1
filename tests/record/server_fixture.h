#pragma once
// A class's database on the PostgreSQL server of the tests' own (tests/record/postgres-server,
// started once for all the tests that need it): made afresh for each test by the school's
// script, for the roles "poste" (the machines) and "enseignant" (the teacher), with what the
// tests do there as the server's superuser, as either role, and stopping and starting the
// server. A test fails, and never skips, when the server cannot be reached.

#include "record_fixture.h"

#include "record/config.h"
#include "record/roster.h"
#include "record/store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

inline QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Polls `done` until it holds or 30 seconds have gone by.
inline bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class ServerTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        folderOfServer = ReadText(QStringLiteral(POSTGRES_STATE));
        ASSERT_FALSE(folderOfServer.isEmpty()) << "the tests' PostgreSQL server was not started (" POSTGRES_STATE ")";
        port = ReadText(folderOfServer + QStringLiteral("/port")).toInt();
        ASSERT_GT(port, 0);
        qputenv("PGPASSFILE", (folderOfServer + QStringLiteral("/pgpass")).toUtf8());
        static int count = 0;
        database = QStringLiteral("classe_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        MakeClass(database, QStringLiteral("poste"), QStringLiteral("enseignant"));
    }

    void TearDown() override {
        // A test that stopped the server leaves it running for the next.
        if (stopped) Server(QStringLiteral("start"));
    }

    // psql as the server's superuser, with the script `sql` on its input or the file `file`.
    void Superuser(const QString& db, const QStringList& arguments, const QByteArray& input = {}) {
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                               QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                               folderOfServer + QStringLiteral("/socket"), QStringLiteral("-p"), QString::number(port),
                               QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), db} +
                       arguments);
        ASSERT_TRUE(psql.waitForStarted());
        psql.write(input);
        psql.closeWriteChannel();
        ASSERT_TRUE(psql.waitForFinished(60000));
        ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    }

    // A new database with the school's script run on it for the two roles.
    void MakeClass(const QString& db, const QString& machines, const QString& teacher) {
        Superuser(QStringLiteral("postgres"), {}, "CREATE DATABASE \"" + db.toUtf8() + "\";");
        Superuser(db, {QStringLiteral("-v"), QStringLiteral("poste=") + machines, QStringLiteral("-v"),
                       QStringLiteral("enseignant=") + teacher, QStringLiteral("-f"), QStringLiteral(CLASSE_SQL)});
    }

    void Server(const QString& command) {
        QProcess script;
        script.start(QStringLiteral(POSTGRES_SERVER), {command, QStringLiteral(POSTGRES_STATE)});
        ASSERT_TRUE(script.waitForFinished(60000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        stopped = command == QLatin1String("stop");
    }

    record::ServerAddress As(const QString& role, const QString& db = {}) const {
        return record::ServerAddress{QStringLiteral("127.0.0.1"), port, db.isEmpty() ? database : db, role, {}};
    }
    record::ServerAddress Machine() const { return As(QStringLiteral("poste")); }

    // Runs `sql` as `role`: none when it ran, or the server's error.
    std::optional<QString> Try(const QString& role, const QString& sql, const QString& db = {}) {
        std::optional<QString> error;
        const QString name = QStringLiteral("test-server");
        {
            QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            const record::ServerAddress address = As(role, db);
            connection.setHostName(address.host);
            connection.setPort(address.port);
            connection.setDatabaseName(address.database);
            connection.setUserName(address.user);
            if (!connection.open()) {
                error = connection.lastError().text();
            } else {
                QSqlQuery query(connection);
                if (!query.exec(sql)) error = query.lastError().text();
                while (query.next()) {
                    QStringList row;
                    for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
                    rows.push_back(row);
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

    // The teacher puts these pupils on the class's list, with the default settings: a machine
    // plays only for a pupil of the list.
    void Enrol(const QStringList& names) {
        record::Store teacher(As(QStringLiteral("enseignant")));
        for (const QString& name : names) record::Roster(teacher).AddPlayer(name, game::Settings{}, 1);
    }

    // What the teacher reads.
    std::vector<QStringList> Read(const QString& sql) {
        rows.clear();
        const auto error = Try(QStringLiteral("enseignant"), sql);
        EXPECT_EQ(error, std::nullopt) << sql.toStdString();
        return rows;
    }
    int Count(const QString& sql) {
        const auto read = Read(sql);
        return read.empty() ? -1 : read.front().front().toInt();
    }

    QString folderOfServer;
    int port = 0;
    QString database;
    bool stopped = false;
    std::vector<QStringList> rows;
};
