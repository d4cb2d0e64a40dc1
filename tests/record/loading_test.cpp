// PostgreSQL's client library (libpq, and the twenty libraries it brings) is loaded only once a
// school's server is named: a family's game, recording in its own file, never maps it. A
// program of its own, so that no other test has loaded it before.

#include "record/config.h"
#include "record/recorder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(ServerClient, IsLoadedOnlyOnceASettingNamesAServer) {
    QTemporaryDir dir;
    {
        record::Recorder recorder(dir.filePath(QStringLiteral("vostrel.sqlite")), QStringLiteral("Léa"));
        ASSERT_TRUE(recorder.PlayerSettings(std::chrono::seconds(10)));
        recorder.GameStarted(game::Settings{}, 1000);
        recorder.AnswerJudged({game::Addition, 1, 2}, "3", game::Outcome::Right, 900, 2000);
        recorder.GameEnded(game::Ending::Won, 3000);
        recorder.Flush();
    }
    EXPECT_EQ(record::SchoolServer({dir.filePath(QStringLiteral("none.conf"))}), std::nullopt);
    EXPECT_FALSE(Mapped("libpq.so"));

    QFile conf(dir.filePath(QStringLiteral("vostrel.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[bilan]\nserveur=host=ecole dbname=cm1 user=poste\n");
    conf.close();
    ASSERT_TRUE(record::SchoolServer({conf.fileName()}));
    EXPECT_TRUE(Mapped("libpq.so"));
}

}  // namespace
