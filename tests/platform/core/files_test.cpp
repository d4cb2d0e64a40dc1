// Names a parent may give that do not lead to a regular file: a pipe, a device behind a link,
// a folder. Every reader of the game refuses them at once with its own message, never blocking
// and never reading without end.

#include "platform/core/files.h"
#include "app/units.h"
#include "platform/core/error.h"
#include "platform/help/helpfile.h"
#include "platform/pictures/glyph.h"
#include "platform/pictures/picture.h"
#include "platform/sound/mediaplayer.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <functional>

namespace {

// Puts one entry of each odd kind in a fresh temporary folder and makes that folder current, so
// the relative names in the tests resolve inside it.
class OddFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        app::InitializeUnits();
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("bitmap/folder.jpg")));
        // Opening a pipe for reading normally blocks until a writer appears, and none does here,
        // so a reader that simply opens the name would hang the test.
        ASSERT_EQ(::mkfifo("bitmap/pipe.jpg", 0600), 0);
        // The device gives zeros without end, so a reader that waits for the end of the file would
        // not return.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("bitmap/zero.jpg")));
    }
    // Leaves the temporary folder before the fixture's destructor removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir folder;
    QString previous;
};

}  // namespace

TEST_F(OddFiles, AreRefusedAtOnceByEveryReader) {
    const QString unreadableSound = QStringLiteral(
        "Impossible de lire le fichier spécifié. Vérifiez qu'il s'agit bien d'un fichier et que "
        "vous avez le droit de le lire.");
    for (const char* odd : {"pipe", "zero", "folder"}) {
        // The entries were made with a slash but are asked for with a backslash, so the readers
        // have to translate the separator to reach them at all.
        const QString name = QStringLiteral("bitmap\\%1.jpg").arg(QLatin1String(odd));
        SCOPED_TRACE(name.toStdString());
        const QString cannotOpen = QStringLiteral("Impossible d'ouvrir le fichier ") + name;

        platform::Picture picture;
        EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(name); }), cannotOpen);
        EXPECT_EQ(MessageOf([&] { platform::LoadGlyphFile(name); }), cannotOpen);

        platform::MediaPlayer player;
        player.FileName = name;
        EXPECT_EQ(MessageOf([&] { player.Open(); }), unreadableSound);

        EXPECT_EQ(platform::ReadHelpFile(name).status, platform::HelpFileStatus::CannotOpen);
        EXPECT_EQ(platform::ReadFileBytes(name, 1024).status, platform::FileStatus::NotAFile);
    }
}

TEST_F(OddFiles, ReadingStopsOneByteAfterTheBound) {
    QFile file(QStringLiteral("bitmap/long.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'x'));
    file.close();
    const struct {
        // The file holds 1000 bytes. A bound of 1000 takes it whole; 999 stops after 1000 bytes
        // and 10 after 11, the extra byte being the proof that more was there.
        qint64 bound;
        platform::FileStatus status;
        qsizetype bytes;
    } cases[] = {
        {1000, platform::FileStatus::Read, 1000},
        {999, platform::FileStatus::TooLarge, 1000},
        {10, platform::FileStatus::TooLarge, 11},
    };
    for (const auto& c : cases) {
        const platform::FileBytes read = platform::ReadFileBytes(QStringLiteral("bitmap\\long.bmp"), c.bound);
        EXPECT_EQ(read.status, c.status) << c.bound;
        EXPECT_EQ(read.bytes.size(), c.bytes) << c.bound;
    }
    EXPECT_EQ(platform::ReadFileBytes(QStringLiteral("bitmap\\none.bmp"), 10).status, platform::FileStatus::Missing);
    // A null name counts as a missing file, not as the current folder.
    EXPECT_EQ(platform::ReadFileBytes(QString(), 10).status, platform::FileStatus::Missing);
}
