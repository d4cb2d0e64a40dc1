// A player's menu entry with every awkward name: a valid desktop entry, read back by our reader
// and by GLib's, and started by GLib as a desktop starts it, with exactly the player's argument.

#include "parents/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Text(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of the entry's key, as the file holds it.
QString RawValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1);
    return {};
}

// Runs a program to its end: its exit status (-1 when it did not end) and its output, both streams.
std::pair<int, QByteArray> RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) return {-1, process.readAll()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

class MenuEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The program's own path is awkward too: it is quoted and escaped like the name. (Not
        // with a per cent: GLib looks the program up before it reads "%%" as "%".)
        const QString programFolder = dir.filePath(QStringLiteral("mes jeux \"à\" $HOME \\ 'b' (1)"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        program = programFolder + QStringLiteral("/vostrel");
        // It prints its arguments, NUL-separated, its own name first.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        folder = dir.filePath(QStringLiteral("data/applications"));
    }

    QTemporaryDir dir;
    QString program;
    QString folder;  // not made
};

class AwkwardName : public MenuEntry, public ::testing::WithParamInterface<const char*> {};

TEST_P(AwkwardName, StartsExactlyThePlayersGame) {
    const QString name = QString::fromUtf8(GetParam());
    ASSERT_EQ(parents::WriteMenuEntry(folder, name, program), std::nullopt);
    const QString file = parents::MenuEntryFile(folder, name);
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(parents::HasMenuEntry(folder, name));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\Aio\\.github\\.vostrel\\.Vostrel\\.joueur-[0-9a-f]{16}\\.desktop\\z"))
            .match(QFileInfo(file).fileName())
            .hasMatch())
        << file.toStdString();

    // Its only remark is the one it makes on the game's own entry: two main categories.
    const auto [status, said] = RunToEnd(QStringLiteral("desktop-file-validate"), {file});
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_FALSE(said.contains("error") || said.contains("warning")) << said.toStdString() << Text(file).toStdString();

    const QString text = Text(file);
    EXPECT_EQ(parents::ExecArguments(RawValue(text, QStringLiteral("Exec"))),
              (QStringList{program, QStringLiteral("--joueur=") + name}))
        << text.toStdString();

    // GLib reads the Name, then starts the command: the program prints its arguments.
    const auto [launched, output] = RunToEnd(QStringLiteral(LAUNCH_ENTRY), {file});
    ASSERT_EQ(launched, 0) << output.toStdString();
    const QStringList read = QString::fromUtf8(output).split(QChar(0));
    EXPECT_EQ(read, (QStringList{QStringLiteral("VOSTREL – ") + name, program, QStringLiteral("--joueur=") + name,
                                 QString()}))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, AwkwardName,
                         ::testing::Values("Léa", "O'Brien \"100 %\"", "'", "\"", "%u", "%%u", "100%", "a\\",
                                           "\\s\\n\\\\", "a\\\"b", "-reverse", "--joueur=x", " Léa ",
                                           "$HOME `id` $(id) ;|&<>~*?#()", "=1+1", "🦊 Zoé 🦊",
                                           "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊"
                                           "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊",
                                           "Zoé\u2028Tom", "a=b;c=d"));

// Each name has a file of its own, the same every time, always in the folder.
TEST_F(MenuEntry, EachNameHasAFileOfItsOwnInTheFolder) {
    const QStringList names{"Léa", "Lea", "léa", "Léa ", "../../x", "/etc/passwd", "Le\u0301a"};
    QStringList files;
    for (const QString& name : names) {
        const QString file = parents::MenuEntryFile(folder, name);
        EXPECT_EQ(file, parents::MenuEntryFile(folder, name));
        EXPECT_EQ(QFileInfo(file).path(), folder);
        EXPECT_FALSE(files.contains(file)) << name.toStdString();
        files << file;
    }
}

// Writing again replaces the entry at once; a link in its place is replaced, not followed;
// removing takes the entry away.
TEST_F(MenuEntry, IsReplacedNeverFollowedAndRemoved) {
    const QString name = QStringLiteral("Léa");
    ASSERT_EQ(parents::WriteMenuEntry(folder, name, QStringLiteral("/usr/games/vostrel")), std::nullopt);
    ASSERT_EQ(parents::WriteMenuEntry(folder, name, program), std::nullopt);
    const QString file = parents::MenuEntryFile(folder, name);
    EXPECT_EQ(Text(file), parents::MenuEntryText(name, program));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});

    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.desktop"));
    QFile outside(elsewhere);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("kept");
    outside.close();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(elsewhere, file));
    ASSERT_EQ(parents::WriteMenuEntry(folder, name, program), std::nullopt);
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(Text(elsewhere), QStringLiteral("kept"));

    parents::RemoveMenuEntry(folder, name);
    EXPECT_FALSE(parents::HasMenuEntry(folder, name));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(MenuEntry, RefusesWhatCannotMakeAnEntry) {
    EXPECT_EQ(parents::WriteMenuEntry(folder, QStringLiteral("Léa\tTom"), program),
              QStringLiteral("le nom du joueur contient un caractère de contrôle"));
    EXPECT_EQ(parents::WriteMenuEntry(folder, QStringLiteral("Léa"), QStringLiteral("vostrel")),
              QStringLiteral("le programme « vostrel » n'est pas donné par son chemin complet"));
    const QString file = dir.filePath(QStringLiteral("a file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(parents::WriteMenuEntry(file + QStringLiteral("/applications"), QStringLiteral("Léa"), program),
              QStringLiteral("le dossier « %1/applications » ne peut pas être créé").arg(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// What a desktop would not accept, our reader does not either.
TEST(ExecArguments, RefusesWhatTheFormatDoesNotAllow) {
    EXPECT_EQ(parents::ExecArguments(QStringLiteral("/a/b %U --x \"%%y\" z%%")),
              (QStringList{"/a/b", "--x", "%y", "z%"}));
    EXPECT_EQ(parents::ExecArguments(QStringLiteral(R"("/a b" "c\\\\\\"\\$\\`d")")), (QStringList{"/a b", "c\\\"$`d"}));
    EXPECT_EQ(parents::ExecArguments(QStringLiteral(R"(a\sb)")), (QStringList{"a", "b"}));
    for (const char* wrong : {R"("/a b)", R"(/a b\)", R"(/a \q)", R"(/a "b\\c")", R"(/a "%u")", "/a b%u", "/a b%",
                              "/a $HOME", "/a it's", R"(/a "b"c)"})
        EXPECT_EQ(parents::ExecArguments(QString::fromUtf8(wrong)), QStringList()) << wrong;
}

TEST(ApplicationsFolder, IsTheUsersAbsoluteDataFolder) {
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/léa");
    qputenv("XDG_DATA_HOME", "/data");
    EXPECT_EQ(parents::ApplicationsFolder(), QStringLiteral("/data/applications"));
    qputenv("XDG_DATA_HOME", "data");
    EXPECT_EQ(parents::ApplicationsFolder(), QStringLiteral("/home/léa/.local/share/applications"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(parents::ApplicationsFolder(), QStringLiteral("/home/léa/.local/share/applications"));
    qputenv("HOME", home);
    if (!kept.isNull()) qputenv("XDG_DATA_HOME", kept);
}

}  // namespace
