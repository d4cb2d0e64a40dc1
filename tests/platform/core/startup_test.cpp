// What the program settles at start: the folder its data files are read from, and the window
// system it runs on.

#include "platform/core/startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The two places the program looks from its own folder: beside it (a build's run folder) and
// the data folder of an installation (<prefix>/games -> <prefix>/share/games/vostrel).
const QStringList Candidates = {QStringLiteral("."), QStringLiteral("../share/games/vostrel")};
// Two of the files the game reads, named as the game names them.
const QStringList DataFiles = {QStringLiteral("bitmap\\vostrel1.bmp"), QStringLiteral("bitmap\\wolf.jpg")};

// One layout of folders and files. The current, program and expected paths are relative to the
// root, like the entries made under it.
struct FolderCase {
    const char* name;
    std::vector<const char*> folders;  // made under a fresh root
    std::vector<const char*> files;    // likewise, empty
    const char* current;
    const char* program;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const FolderCase& row, std::ostream* os) {
    *os << row.name;
}

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

// The rows fix the order of the search: the current folder, then beside the program, then the
// shared data folder, and the current folder again when nothing is found. A folder counts when it
// holds a regular file under one of the listed names, in the same case: Wolf.JPG does not stand
// for wolf.jpg.
TEST_P(DataFolderTest, IsTheFirstFolderThatHoldsOneOfTheGamesFiles) {
    const FolderCase& row = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Folders come first because opening a file for writing does not create its parent folders.
    for (const char* folder : row.folders) ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(folder)));
    for (const char* file : row.files) {
        // Opening for writing is enough to create the file, which stays empty; the search goes by
        // names, not contents.
        QFile made(root.filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString found = platform::DataFolder(root.filePath(QString::fromUtf8(row.current)),
                                               root.filePath(QString::fromUtf8(row.program)), Candidates, DataFiles);
    // Both sides are cleaned because a candidate may contain "..". For the installed layout,
    // usr/games joined with ../share/games/vostrel becomes usr/share/games/vostrel.
    EXPECT_EQ(QDir::cleanPath(found).toStdString(),
              QDir::cleanPath(root.filePath(QString::fromUtf8(row.expected))).toStdString());
}

// One row per case.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderTest,
    ::testing::Values(
        FolderCase{"BuildStartedElsewhere", {"run/bitmap", "home"}, {"run/bitmap/vostrel1.bmp"}, "home", "run", "run"},
        FolderCase{"InstalledStartedElsewhere", {"usr/games", "usr/share/games/vostrel/bitmap", "home"},
                   {"usr/share/games/vostrel/bitmap/vostrel1.bmp"}, "home", "usr/games", "usr/share/games/vostrel"},
        FolderCase{"CurrentFolderWithItsOwnCopyIsKept", {"home/bitmap", "run/bitmap"},
                   {"home/bitmap/wolf.jpg", "run/bitmap/vostrel1.bmp"}, "home", "run", "home"},
        FolderCase{"AFileNamedBitmapIsNoData", {"home", "run/bitmap"}, {"home/bitmap", "run/bitmap/vostrel1.bmp"},
                   "home", "run", "run"},
        FolderCase{"AnEmptyBitmapFolderIsNoData", {"home/bitmap", "run/bitmap"}, {"run/bitmap/vostrel1.bmp"},
                   "home", "run", "run"},
        FolderCase{"AFolderOfOtherPicturesIsNoData", {"home/bitmap", "run/bitmap"},
                   {"home/bitmap/holiday.jpg", "home/bitmap/Wolf.JPG", "run/bitmap/vostrel1.bmp"}, "home", "run", "run"},
        FolderCase{"AFolderNamedAfterAGameFileIsNoData", {"home/bitmap/wolf.jpg", "run/bitmap"},
                   {"run/bitmap/vostrel1.bmp"}, "home", "run", "run"},
        FolderCase{"BesideTheProgramComesFirst", {"usr/games/bitmap", "usr/share/games/vostrel/bitmap", "home"},
                   {"usr/games/bitmap/wolf.jpg", "usr/share/games/vostrel/bitmap/vostrel1.bmp"}, "home", "usr/games",
                   "usr/games"},
        FolderCase{"NoDataAnywhereKeepsTheCurrentFolder", {"home/bitmap", "usr/games/bitmap"}, {}, "home",
                   "usr/games", "home"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(EnterDataFolder, MakesTheDataFolderTheCurrentFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/share/games/vostrel/bitmap")));
    QFile frame(root.filePath(QStringLiteral("usr/share/games/vostrel/bitmap/vostrel1.bmp")));
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/games")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // temporary root is removed.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.filePath(QStringLiteral("home"))));

    platform::EnterDataFolder(root.filePath(QStringLiteral("usr/games")), Candidates, DataFiles);
    // The result is taken before the old folder is restored, and compared afterwards.
    const QString after = QDir::currentPath();
    QDir::setCurrent(before);

    // The system may report the current folder with symbolic links resolved, so the expected path
    // is resolved too; otherwise a temporary folder reached through a link would not match.
    EXPECT_EQ(after.toStdString(),
              QDir(root.filePath(QStringLiteral("usr/share/games/vostrel"))).canonicalPath().toStdString());
}

// The environment of the window system, and the platform the program asks Qt for.
struct PlatformCase {
    // Also becomes the last part of the test's name, so it must be unique among the rows and made
    // of letters, digits or underscores.
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM before, null when unset
    const char* waylandDisplay;
    const char* sessionType;
    const char* display;   // DISPLAY: the X server, XWayland on a Wayland desktop
    const char* expected;  // QT_QPA_PLATFORM after, null when unset
};

void PrintTo(const PlatformCase& row, std::ostream* os) {
    *os << row.name;
}

// Changes the environment of the test process through Set and puts it back after each row, so that
// no row sees the variables of another.
class PreferX11Test : public ::testing::TestWithParam<PlatformCase> {
protected:
    // Clears the four variables first, then restores those that had a value, so one that was unset
    // before the test ends up unset again. A new variable used with Set must be added to this
    // list.
    void TearDown() override {
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"}) {
            qunsetenv(name);
        }
        for (const auto& [name, value] : saved) {
            if (value) qputenv(name, *value);
        }
    }
    // Records the old value before changing it; a null value unsets the variable. Call it once per
    // name in a test: TearDown restores in the order of the calls, so the value saved by a second
    // call would win.
    void Set(const char* name, const char* value) {
        // The optional keeps a variable that was unset apart from one that was set to an empty
        // text.
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// All four variables are set or cleared for every row, so the session the tests run in has no
// influence on the result.
TEST_P(PreferX11Test, AsksForX11OnWaylandUnlessTheUserChose) {
    const PlatformCase& row = GetParam();
    Set("QT_QPA_PLATFORM", row.platform);
    Set("WAYLAND_DISPLAY", row.waylandDisplay);
    Set("XDG_SESSION_TYPE", row.sessionType);
    Set("DISPLAY", row.display);

    // Qt tries the platforms of a list in order, so "xcb;wayland" asks for X11 first and falls
    // back to Wayland. The rows expect it when either Wayland variable tells of such a session,
    // DISPLAY is set and no platform was chosen; without DISPLAY the choice is left to Qt.
    platform::PreferX11OnWayland();

    // A null expectation means the variable must stay unset, which an empty value would not
    // satisfy.
    if (row.expected) {
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM").toStdString(), row.expected);
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PreferX11Test,
    ::testing::Values(PlatformCase{"X11Session", nullptr, nullptr, "x11", ":0", nullptr},
                      PlatformCase{"WaylandDisplay", nullptr, "wayland-0", nullptr, ":0", "xcb;wayland"},
                      PlatformCase{"WaylandSessionType", nullptr, nullptr, "wayland", ":1", "xcb;wayland"},
                      PlatformCase{"WaylandWithoutXWayland", nullptr, "wayland-0", "wayland", nullptr, nullptr},
                      PlatformCase{"UserChoseWayland", "wayland", "wayland-0", "wayland", ":0", "wayland"},
                      PlatformCase{"UserChoseOffscreen", "offscreen", nullptr, nullptr, nullptr, "offscreen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
