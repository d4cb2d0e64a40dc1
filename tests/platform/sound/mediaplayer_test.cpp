// The media player against SDL's "disk" audio driver, which writes the mixed output to a file
// at the pace of a real device, so a test can see what reached the output.

#include "platform/sound/mediaplayer.h"

#include "files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The largest single block SDL was asked for: a lying file must never reach SDL's reader.
std::atomic<std::size_t> LargestSdlAllocation{0};

void NoteAllocation(std::size_t size) {
    std::size_t seen = LargestSdlAllocation.load();
    while (size > seen && !LargestSdlAllocation.compare_exchange_weak(seen, size)) {
    }
}

void* CountingMalloc(std::size_t size) {
    NoteAllocation(size);
    return std::malloc(size);
}

void* CountingCalloc(std::size_t count, std::size_t size) {
    NoteAllocation(count * size);
    return std::calloc(count, size);
}

void* CountingRealloc(void* block, std::size_t size) {
    NoteAllocation(size);
    return std::realloc(block, size);
}

constexpr int Frequency = 22050;

WavShape Shape(const std::function<void(WavShape&)>& change) {
    WavShape shape;
    change(shape);
    return shape;
}

// A cue whose samples are all positive and a cue whose samples are all negative, neither ever
// silent, so each sample in the output tells which cue it came from.
std::vector<std::int16_t> Cue(std::size_t count, int sign) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = std::int16_t(sign * (1000 + int(i % 997)));
    }
    return samples;
}

std::vector<std::int16_t> NonSilentSamples(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto value = std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        if (value != 0) {
            samples.push_back(value);
        }
    }
    return samples;
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

const std::string NotFound =
    ("Le fichier spécifié est introuvable. Vérifiez que le chemin et le nom de fichier sont "
     "corrects.");
const std::string Unreadable =
    ("Impossible de lire le fichier spécifié. Vérifiez qu'il s'agit bien d'un fichier et que vous "
     "avez le droit de le lire.");
const std::string TooLarge = ("Le fichier spécifié est trop volumineux pour être lu par le périphérique audio.");
const std::string NotPlayable =
    ("Le fichier spécifié ne peut pas être lu par le périphérique audio. Il est peut-être "
     "endommagé ou dans un format non pris en charge.");

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bitmap")));
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(folder.path());
        UseDiskOutput(QStringLiteral("out.raw"));
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::unsetenv("SDL_DISKAUDIODELAY");  // the disk device keeps a real device's pace
    }

    void TearDown() override {
        player.Close();
        QDir::setCurrent(previousDirectory);
    }

    // The file the disk driver writes; read when a device opens.
    void UseDiskOutput(const QString& name) {
        ::setenv("SDL_DISKAUDIOFILE", folder.filePath(name).toLocal8Bit().constData(), 1);
    }

    void WriteFile(const QString& name, const QByteArray& bytes) { ::WriteFile(folder.filePath(name), bytes); }

    qint64 DiskOutputSize(const QString& name) const { return QFileInfo(folder.filePath(name)).size(); }

    QTemporaryDir folder;
    QString previousDirectory;
    platform::MediaPlayer player;
};

TEST_F(MediaPlayerTest, CueReachesTheOutputWholeWithoutWaiting) {
    const std::vector<std::int16_t> cue = Cue(Frequency / 5, +1);
    WriteFile(QStringLiteral("bitmap/cue.wav"), Wav(cue, Shape([](WavShape& s) { s.oddChunkBeforeData = true; })));

    player.FileName = QStringLiteral("bitmap\\cue.wav");
    player.Open();
    player.Play();
    EXPECT_FALSE(player.PlayRefused());
    // Play returned while the sound still goes on.
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(WaitUntil([&] { return !player.Playing(); }));
    player.Close();

    EXPECT_EQ(NonSilentSamples(folder.filePath(QStringLiteral("out.raw"))), cue);
}

TEST_F(MediaPlayerTest, NewCueCutsThePreviousOne) {
    const std::vector<std::int16_t> longCue = Cue(2 * Frequency, +1);
    const std::vector<std::int16_t> shortCue = Cue(Frequency / 10, -1);
    WriteFile(QStringLiteral("bitmap/long.wav"), Wav(longCue));

    // A cue of another format needs a device of its own, which the disk driver writes to the
    // file named when it opens.
    for (const std::uint32_t frequency : {std::uint32_t(Frequency), std::uint32_t(Frequency / 2)}) {
        SCOPED_TRACE(frequency);
        const QString first = QStringLiteral("%1-first.raw").arg(frequency);
        const QString second = QStringLiteral("%1-second.raw").arg(frequency);
        WriteFile(QStringLiteral("bitmap/short.wav"),
                  Wav(shortCue, Shape([&](WavShape& s) { s.frequency = frequency; })));

        UseDiskOutput(first);
        player.FileName = QStringLiteral("bitmap\\long.wav");
        player.Open();
        player.Play();
        // Let a good part of a second of the long cue reach the output file.
        const qint64 sizeAtPlay = DiskOutputSize(first);
        ASSERT_TRUE(WaitUntil([&] { return DiskOutputSize(first) >= sizeAtPlay + 10000; }));

        UseDiskOutput(second);
        player.FileName = QStringLiteral("bitmap\\short.wav");
        player.Open();
        const qint64 firstSizeAtSwitch = DiskOutputSize(first);
        player.Play();
        ASSERT_TRUE(WaitUntil([&] { return !player.Playing(); }));
        player.Close();

        std::vector<std::int16_t> heard = NonSilentSamples(folder.filePath(first));
        if (frequency != Frequency) {
            EXPECT_TRUE(QFileInfo::exists(folder.filePath(second)));
        }
        if (QFileInfo::exists(folder.filePath(second))) {
            // The first device was closed at the switch: nothing more went to its file.
            EXPECT_EQ(DiskOutputSize(first), firstSizeAtSwitch);
            const std::vector<std::int16_t> after = NonSilentSamples(folder.filePath(second));
            heard.insert(heard.end(), after.begin(), after.end());
        }
        // The long cue from its start up to the switch, then the short cue whole.
        ASSERT_GT(heard.size(), shortCue.size());
        const std::size_t cut = heard.size() - shortCue.size();
        EXPECT_LT(cut, longCue.size());
        EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + qsizetype(cut), longCue.begin()));
        EXPECT_TRUE(std::equal(heard.begin() + qsizetype(cut), heard.end(), shortCue.begin()));
    }
}

TEST_F(MediaPlayerTest, FileThatCannotBePlayedFailsAtOpen) {
    const std::vector<std::int16_t> samples = Cue(4, +1);
    const QByteArray hugeData = Wav(samples, Shape([](WavShape& s) { s.dataLength = 0x80000000u; }));
    struct Case {
        const char* what;
        std::optional<QByteArray> contents;  // none: the file does not exist
        std::string message;
        qint64 extendedTo = 0;  // the file grown to this size, without writing it all
    };
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, NotFound},
        {"empty file", QByteArray(), NotPlayable},
        {"text named .wav", QByteArray("Ceci n'est pas un son.\n"), NotPlayable},
        {"data chunk announcing 2 GB in 52 bytes", hugeData, NotPlayable},
        {"format chunk announcing 2 GB", Wav(samples, Shape([](WavShape& s) { s.formatLength = 0x80000000u; })),
         NotPlayable},
        {"cut short after its header", Wav(Cue(1000, +1)).left(100), NotPlayable},
        {"larger than 16 MB", Wav(samples), TooLarge, 17 << 20},
        {"twenty channels", Wav(Cue(40, +1), Shape([](WavShape& s) { s.channels = 20; })), NotPlayable},
    };
    ASSERT_EQ(hugeData.size(), 52);

    WriteFile(QStringLiteral("bitmap/good.wav"), Wav(Cue(Frequency / 10, +1)));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("bitmap/%1.wav").arg(QString::fromLatin1(c.what));
        if (c.contents) {
            WriteFile(name, *c.contents);
        }
        if (c.extendedTo > 0) {
            ASSERT_TRUE(QFile::resize(folder.filePath(name), c.extendedTo));
        }
        // A failed Open still closes the sound opened before it.
        player.FileName = QStringLiteral("bitmap\\good.wav");
        player.Open();
        LargestSdlAllocation = 0;
        player.FileName = QString(name).replace(QLatin1Char('/'), QLatin1Char('\\'));
        try {
            player.Open();
            ADD_FAILURE() << "Open did not throw";
        } catch (const platform::MediaError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_LT(LargestSdlAllocation.load(), std::size_t(1) << 20);
        player.Play();
        EXPECT_TRUE(player.PlayRefused());
    }

    // A folder is not a sound file either.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bitmap/folder.wav")));
    player.FileName = QStringLiteral("bitmap\\folder.wav");
    try {
        player.Open();
        ADD_FAILURE() << "Open did not throw";
    } catch (const platform::MediaError& error) {
        EXPECT_EQ(std::string(error.what()), Unreadable);
    }
}

TEST_F(MediaPlayerTest, NoAudioOutputIsASilentPlayButBadFilesStillFail) {
    ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    WriteFile(QStringLiteral("bitmap/cue.wav"), Wav(Cue(Frequency / 10, +1)));

    player.FileName = QStringLiteral("bitmap\\cue.wav");
    EXPECT_NO_THROW(player.Open());
    EXPECT_NO_THROW(player.Play());
    EXPECT_TRUE(player.PlayRefused());
    EXPECT_FALSE(player.Playing());

    player.FileName = QStringLiteral("bitmap\\absent.wav");
    try {
        player.Open();
        ADD_FAILURE() << "Open did not throw";
    } catch (const platform::MediaError& error) {
        EXPECT_EQ(std::string(error.what()), NotFound);
    }
}

// What the sound wing says under its logging category: nothing by default; with its messages
// switched on, a machine without sound output and a cue that fails are told apart.
TEST_F(MediaPlayerTest, ItsLogTellsNoSoundOutputFromAFailedCueAndIsQuietByDefault) {
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("vostrel.sound")) logged << text;
        });
    ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    WriteFile(QStringLiteral("bitmap/cue.wav"), Wav(Cue(Frequency / 10, +1)));
    const auto playBoth = [this] {
        player.FileName = QStringLiteral("bitmap\\cue.wav");
        player.Open();
        player.Close();
        player.FileName = QStringLiteral("bitmap\\absent.wav");
        EXPECT_THROW(player.Open(), platform::MediaError);
    };

    playBoth();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QLatin1Char('|')).toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("vostrel.sound.info=true"));
    playBoth();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_EQ(logged.size(), 2) << logged.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("no audio output:"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].startsWith(QStringLiteral("the cue \"bitmap\\\\absent.wav\" failed:")))
        << logged[1].toStdString();
}

TEST_F(MediaPlayerTest, CloseCutsTheSoundAndThePlayerOpensAgain) {
    const std::vector<std::int16_t> longCue = Cue(2 * Frequency, +1);
    WriteFile(QStringLiteral("bitmap/long.wav"), Wav(longCue));
    player.FileName = QStringLiteral("bitmap\\long.wav");
    player.Open();
    player.Play();
    player.Close();
    EXPECT_FALSE(player.Playing());
    EXPECT_LT(NonSilentSamples(folder.filePath("out.raw")).size(), longCue.size());

    // The audio system starts again for the next cue.
    UseDiskOutput(QStringLiteral("again.raw"));
    player.Open();
    player.Play();
    EXPECT_FALSE(player.PlayRefused());
    EXPECT_TRUE(player.Playing());
}

}  // namespace

int main(int argc, char** argv) {
    // Before SDL allocates anything, so every block it frees went through the same functions.
    SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, std::free);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
