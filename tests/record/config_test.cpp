// The school's setting: vostrel.conf in the XDG configuration folders, the user's own over the
// system's, read as a libpq connection string; a setting holding a password is refused and the
// password never logged.

#include "record/config.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

using record::ServerAddress;

// Sets an environment variable for the test's length (unset for a null value).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : name(name), saved(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }

private:
    const char* name;
    QByteArray saved;
};

void WriteFile(const QString& path, const char* text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The messages logged while `work` runs, as "category: text".
QStringList Logged(const std::function<void()>& work) {
    static QStringList* messages = nullptr;
    QStringList caught;
    messages = &caught;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            *messages << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
        });
    work();
    qInstallMessageHandler(previous);
    messages = nullptr;
    return caught;
}

TEST(ConfigFiles, FollowTheXdgFolders) {
    const ScopedVariable home("HOME", "/home/léa");
    struct Case {
        QByteArray configHome;
        QByteArray configDirs;
        QStringList files;
    };
    const std::vector<Case> cases = {
        {{}, {}, {"/home/léa/.config/vostrel/vostrel.conf", "/etc/xdg/vostrel/vostrel.conf"}},
        {"", "", {"/home/léa/.config/vostrel/vostrel.conf", "/etc/xdg/vostrel/vostrel.conf"}},
        {"/srv/conf",
         "/opt/a:/opt/b",
         {"/srv/conf/vostrel/vostrel.conf", "/opt/a/vostrel/vostrel.conf", "/opt/b/vostrel/vostrel.conf"}},
        // Relative folders are not folders of the specification's.
        {"relative", "relative:/opt/b", {"/home/léa/.config/vostrel/vostrel.conf", "/opt/b/vostrel/vostrel.conf"}},
    };
    for (const Case& c : cases) {
        const ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        const ScopedVariable configDirs("XDG_CONFIG_DIRS", c.configDirs);
        EXPECT_EQ(record::ConfigFiles(), c.files) << c.configHome.constData() << " " << c.configDirs.constData();
    }
}

// The first file that sets the key decides: the user's, then each system folder in order.
TEST(SchoolServer, TheUsersFileOverridesTheSystemsAndNoSettingMeansTheFile) {
    struct Case {
        const char* name;
        const char* user;
        const char* first;
        const char* second;
        std::optional<QString> host;
    };
    const std::vector<Case> cases = {
        {"no file", nullptr, nullptr, nullptr, std::nullopt},
        {"the system's", nullptr, nullptr, "[bilan]\nserveur=host=ecole dbname=classe\n", "ecole"},
        {"the first system folder first", nullptr, "[bilan]\nserveur=host=a\n", "[bilan]\nserveur=host=b\n", "a"},
        {"the user's over the system's", "[bilan]\nserveur=host=u\n", "[bilan]\nserveur=host=a\n", nullptr, "u"},
        {"the user's without the key", "[autre]\nserveur=host=u\n[bilan]\n", "[bilan]\nserveur=host=a\n", nullptr, "a"},
        {"the user's empty: no server", "[bilan]\nserveur=\n", "[bilan]\nserveur=host=a\n", nullptr, std::nullopt},
        {"comments and blanks", nullptr, "# la classe\n[bilan]\n; ici\n  serveur =  host=ecole  \n", nullptr, "ecole"},
        {"another group's key", nullptr, "[autre]\nserveur=host=x\n", nullptr, std::nullopt},
        {"a later line wins", nullptr, "[bilan]\nserveur=host=x\nserveur=host=y\n", nullptr, "y"},
        {"an editor's byte order mark", nullptr, "\xEF\xBB\xBF[bilan]\r\nserveur=host=ecole\r\n", nullptr, "ecole"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QStringList files = {dir.filePath("home/vostrel/vostrel.conf"), dir.filePath("a/vostrel/vostrel.conf"),
                                   dir.filePath("b/vostrel/vostrel.conf")};
        const char* texts[] = {c.user, c.first, c.second};
        for (int i = 0; i < 3; ++i)
            if (texts[i]) WriteFile(files[i], texts[i]);
        const std::optional<ServerAddress> server = record::SchoolServer(files);
        EXPECT_EQ(server.has_value(), c.host.has_value()) << c.name;
        if (server && c.host) {
            EXPECT_EQ(server->host, *c.host) << c.name;
        }
    }
}

// Espace parents reads a class on the server only when the account's own file names it: the
// system's setting is the class machines', whose role reads no answer.
TEST(SchoolServer, EspaceParentsTakesOnlyTheAccountsOwnSetting) {
    QTemporaryDir dir;
    const QStringList files = {dir.filePath("home/vostrel/vostrel.conf"), dir.filePath("etc/vostrel/vostrel.conf")};
    WriteFile(files[1], "[bilan]\nserveur=host=ecole user=poste\n");
    EXPECT_EQ(record::SchoolServer(files)->user, QStringLiteral("poste"));
    EXPECT_EQ(record::TeachersServer(files), std::nullopt);
    WriteFile(files[0], "[bilan]\nserveur=host=ecole user=enseignant\n");
    EXPECT_EQ(record::TeachersServer(files)->user, QStringLiteral("enseignant"));
}

// A server is told to the log in English, to a person in French, never with its options.
TEST(ServerAddress, IsToldToTheLogAndToAPerson) {
    const ServerAddress full{"ecole", 5433, "cm1", "poste", {{"sslmode", "require"}}};
    EXPECT_EQ(full.Description(), QStringLiteral("host ecole, database cm1, role poste"));
    EXPECT_EQ(full.Shown(), QStringLiteral("serveur ecole, base cm1, rôle poste"));
    EXPECT_EQ(ServerAddress{}.Shown(),
              QStringLiteral("serveur de cette machine, base du nom du rôle, rôle du nom du compte"));
}

// A FIFO, or a folder, where the setting's file should be is no setting, and holds nothing up.
TEST(SchoolServer, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(dir.filePath("folder.conf"));
    const QString file = dir.filePath("vostrel.conf");
    WriteFile(file, "[bilan]\nserveur=host=ecole\n");
    EXPECT_EQ(record::SchoolServer({fifo, dir.filePath("folder.conf"), file})->host, QStringLiteral("ecole"));
}

TEST(SchoolServer, IsReadFromTheEnvironmentsFolders) {
    QTemporaryDir dir;
    const ScopedVariable configHome("XDG_CONFIG_HOME", dir.filePath("home").toUtf8());
    const ScopedVariable configDirs("XDG_CONFIG_DIRS", dir.filePath("etc").toUtf8());
    EXPECT_EQ(record::SchoolServer(), std::nullopt);
    WriteFile(dir.filePath("etc/vostrel/vostrel.conf"), "[bilan]\nserveur=host=ecole dbname=cm1 user=poste\n");
    EXPECT_EQ(record::SchoolServer(), (ServerAddress{"ecole", -1, "cm1", "poste", {}}));
    WriteFile(dir.filePath("home/vostrel/vostrel.conf"), "[bilan]\nserveur=postgresql://maison/ce2\n");
    EXPECT_EQ(record::SchoolServer(), (ServerAddress{"maison", -1, "ce2", "", {}}));
}

// A password in the setting, in either form, is not used, and neither it nor the connection
// string appears in the log; the warning names the file.
TEST(SchoolServer, ASettingWithAPasswordIsRefusedWithoutLoggingIt) {
    const std::vector<const char*> settings = {
        "[bilan]\nserveur=host=ecole dbname=cm1 user=poste password=Sesame42\n",
        "[bilan]\nserveur=host=ecole password='Sesame42 bis' dbname=cm1\n",
        "[bilan]\nserveur=password= host=ecole\n",
        "[bilan]\nserveur=postgresql://poste:Sesame42@ecole/cm1\n",
        "[bilan]\nserveur=postgresql://ecole/cm1?password=Sesame42\n",
        // libpq reads a password "Sesame42?y=z", and the address after the last "@".
        "[bilan]\nserveur=postgresql://poste_cm1:Sesame42?y=z@ecole.lan/cm1\n",
        "[bilan]\nserveur=postgresql://poste:Sesame42:ecole@ecole/cm1\n",
    };
    for (const char* setting : settings) {
        QTemporaryDir dir;
        const QString file = dir.filePath("vostrel.conf");
        WriteFile(file, setting);
        std::optional<ServerAddress> server;
        const QStringList logged = Logged([&] { server = record::SchoolServer({file}); });
        EXPECT_EQ(server, std::nullopt) << setting;
        ASSERT_EQ(logged.size(), 1) << setting;
        EXPECT_TRUE(logged.front().startsWith(QStringLiteral("vostrel.record: "))) << logged.front().toStdString();
        EXPECT_TRUE(logged.front().contains(file)) << logged.front().toStdString();
        EXPECT_TRUE(logged.front().contains(QStringLiteral("password"))) << logged.front().toStdString();
        for (const char* secret : {"Sesame42", "ecole", "cm1"})
            EXPECT_FALSE(logged.front().contains(QLatin1String(secret))) << logged.front().toStdString();
    }
}

// Where a reader of its own once differed from libpq: several "@" or ":", a trailing backslash.
TEST(ConnectionString, KeywordsAndAddressesAreReadAsLibpqReadsThem) {
    using Options = std::vector<std::pair<QString, QString>>;
    struct Case {
        const char* text;
        ServerAddress expected;
    };
    const std::vector<Case> cases = {
        {"host=ecole port=5433 dbname=classe user=poste", {"ecole", 5433, "classe", "poste", {}}},
        {"  host = ecole\tdbname='ma classe' user='o\\'brien' sslmode=verify-full ",
         {"ecole", -1, "ma classe", "o'brien", Options{{"sslmode", "verify-full"}}}},
        {"dbname=a\\ b\\\\c user=''", {"", -1, "a b\\c", "", {}}},
        {"dbname='é;è' connect_timeout=10 sslmode=require sslmode=disable",
         {"", -1, "é;è", "", Options{{"connect_timeout", "10"}, {"sslmode", "disable"}}}},
        {"host=ecole dbname=cm1\\", {"ecole", -1, "cm1", "", {}}},
        {"postgresql://poste@b@ecole/cm1", {"b@ecole", -1, "cm1", "poste", {}}},
        {"postgresql://ecole:5432:5433/cm1", {"ecole", -1, "cm1", "", Options{{"port", "5432:5433"}}}},
        {"postgresql://poste%40b@ecole/cm1", {"ecole", -1, "cm1", "poste@b", {}}},
        {"port=5432,5433 host=a,b", {"a,b", -1, "", "", Options{{"port", "5432,5433"}}}},
        {"postgresql://poste@ecole:5433/classe?sslmode=require&connect_timeout=3",
         {"ecole", 5433, "classe", "poste", Options{{"connect_timeout", "3"}, {"sslmode", "require"}}}},
        {"postgresql://[::1]:5433/cl%C3%A9%20b", {"::1", 5433, "clé b", "", {}}},
        {"postgres://h1:5432,h2:5433/db", {"h1,h2", -1, "db", "", Options{{"port", "5432,5433"}}}},
        {"postgresql://", {"", -1, "", "", {}}},
        {"postgresql:///cm1?host=/run/postgresql", {"/run/postgresql", -1, "cm1", "", {}}},
    };
    for (const Case& c : cases) {
        const auto parsed = record::ParseConnectionString(QString::fromUtf8(c.text));
        ASSERT_TRUE(std::holds_alternative<ServerAddress>(parsed))
            << c.text << ": " << std::get<QString>(parsed).toStdString();
        EXPECT_EQ(std::get<ServerAddress>(parsed), c.expected) << c.text;
    }
}

// What libpq refuses, or holds a NUL, is refused with a French line that names the keyword at
// fault when it is one of libpq's shape, and never quotes a value.
TEST(ConnectionString, WhatLibpqRefusesIsRefusedNamingTheKeyWithoutQuotingIt) {
    struct Case {
        QString text;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"ecole", nullptr},
        {"host=ecole dbname='classe", nullptr},
        {"=ecole", nullptr},
        {"Host=ecole", nullptr},
        {"host ecole", nullptr},
        {"host=ecole hots=ecole", "« hots »"},
        {"host=ecole sesame=ecole", "« sesame »"},
        {"postgresql://ecole/cm1?sslmode", nullptr},
        {"postgresql://ecole/cm1?sslmode=require&hots=ecole", "« hots »"},
        {QStringLiteral("host=ecole") + QChar(0) + QStringLiteral("password=ecole"), "nul"},
    };
    for (const Case& c : cases) {
        const auto parsed = record::ParseConnectionString(c.text);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.text.toStdString();
        const QString said = std::get<QString>(parsed);
        EXPECT_FALSE(said.contains(QLatin1String("ecole"))) << said.toStdString();
        EXPECT_TRUE(said.startsWith(QStringLiteral("le réglage")) || said.startsWith(QLatin1String("l'adresse")) ||
                    said.startsWith(QLatin1String("un des mots")))
            << said.toStdString();
        if (c.named) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.named))) << said.toStdString();
        }
    }
}

}  // namespace
