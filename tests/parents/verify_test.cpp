// "vostrel-parents --verifier" on the tests' own PostgreSQL server: each setting a school may
// write, read, connected and checked as a class machine's game would, said line by line in
// French with what to mend. These tests fail, and never skip, when the server cannot be reached.

#include "server_fixture.h"

#include "parents/verify.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every test here goes through a real settings file, so the reading of the setting is exercised
// along with the connection and the checks made over it.
class Verifier : public ServerTest {
protected:
    // Truncate makes each call replace the setting of the call before, so one test can diagnose
    // many settings in turn. An empty setting still leaves a file with a bare "serveur=" line,
    // which is a different case from having no file at all.
    parents::Diagnosis Diagnose(const QString& setting) {
        const QString file = dir.filePath(QStringLiteral("vostrel.conf"));
        QFile conf(file);
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[bilan]\nserveur=" + setting.toUtf8() + "\n");
        // Closing flushes what QFile buffers; without it the diagnosis could read an empty or
        // partial file.
        conf.close();
        return parents::DiagnoseServer({file}, std::chrono::seconds(5));
    }
    // The text before `more` ends with a space, so `more` starts a new key; a caller appending
    // further keys to the result must bring its own leading space.
    QString Setting(const QString& role, const QString& more = QStringLiteral("sslmode=disable")) const {
        return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 ").arg(port).arg(database, role) + more;
    }
};

// Both texts must be in the same line: a part found under "ok : " does not satisfy a case that
// expects it under "à corriger : ".
bool HasLine(const parents::Diagnosis& d, const QString& start, const QString& part) {
    for (const QString& line : d.lines)
        if (line.startsWith(start) && line.contains(part)) return true;
    return false;
}

std::string Shown(const parents::Diagnosis& d) {
    return d.lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Verifier, SaysWhatWorksAndWhatToMendForEachSetting) {
    // A server that accepts no one: the kernel completes the connection for a listening socket,
    // but nothing here ever reads or answers, so a client waits until its own time limit. It must
    // stay open until the loop over the cases is done.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ASSERT_EQ(::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr), 1);
    // The address was zeroed, so its port is 0 and bind lets the kernel pick a free one;
    // getsockname then writes the chosen port back into the same structure.
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QString silentPort = QString::number(ntohs(address.sin_port));

    struct Case {
        QString setting;
        // Looked for in any order; lines the diagnosis adds beyond these are accepted.
        std::vector<std::pair<const char*, QString>> lines;  // a line's start and a part of it
    };
    const QString role = QStringLiteral("poste");
    // The school's script made the class's record at this program's version.
    const int version = Count(QStringLiteral("SELECT version FROM schema_version"));
    const std::vector<Case> cases = {
        {Setting(role),
         {{"ok : ", "le rôle poste a les droits d'un poste"},
          {"ok : ", QStringLiteral("version %1 du schéma").arg(version)},
          {"à corriger : ", "sslmode=verify-full"},
          {"ok : ", "mode 0600"}}},
        {Setting(QStringLiteral("enseignant")), {{"ok : ", "celui de l'enseignant"}, {"à savoir : ", "« Jouer »"}}},
        {Setting(role, QStringLiteral("sslmode=require")),
         {{"à savoir : ", "sslmode=require chiffre"}, {"à corriger : ", "ssl = on"}}},
        {QStringLiteral("host=127.0.0.2,127.0.0.2 port=%1 dbname=cm1 user=poste sslmode=verify-full").arg(silentPort),
         {{"ok : ", "certificat est vérifié"}, {"à corriger : ", "listen_addresses"}}},
        {Setting(QStringLiteral("intrus")), {{"à corriger : ", "ajoutez la ligne 127.0.0.1:"}}},
        {Setting(QStringLiteral("autre_poste")), {{"à corriger : ", "n'a pas le droit de se connecter"}}},
        {QStringLiteral("host=127.0.0.1 port=%1 dbname=nulle_part user=poste sslmode=disable").arg(port),
         {{"à corriger : ", "n'existe pas"}}},
        {Setting(role) + QStringLiteral(" password=Sesame42"), {{"à corriger : ", "mot de passe"}}},
        {Setting(role) + QStringLiteral(" hots=x"), {{"à corriger : ", "« hots »"}}},
        {QString(), {{"à corriger : ", "ce compte garde son bilan sur cette machine"}}},
    };
    for (const Case& c : cases) {
        const parents::Diagnosis d = Diagnose(c.setting);
        // Even a role with the right permissions is not all well here: the first case gets its "ok
        // : " lines, yet sslmode=disable still leaves something to mend.
        EXPECT_FALSE(d.allWell) << Shown(d);
        for (const auto& [start, part] : c.lines)
            EXPECT_TRUE(HasLine(d, QString::fromUtf8(start), part)) << start << part.toStdString() << "\n" << Shown(d);
        // Checked on every line of every case, not just the one with the password, so a leak or an
        // untranslated message shows wherever it appears.
        for (const QString& line : d.lines) {
            EXPECT_FALSE(line.contains(QLatin1String("Sesame42"))) << line.toStdString();
            // A sentence after a question begins with a capital.
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[?!] \\p{Ll}")))) << line.toStdString();
            // Nothing of libpq's or the server's English.
            for (const char* english : {"connection", "could not", "failed", "error", "denied", "timeout"})
                EXPECT_FALSE(line.contains(QLatin1String(english), Qt::CaseInsensitive)) << line.toStdString();
        }
    }
    ::close(silent);

    // Done after the loop, because the first case expects the version read at the start. If that
    // was 3, the record now says 4, and the line to mend must name 4.
    Superuser(database, {}, QStringLiteral("UPDATE schema_version SET version = %1;").arg(version + 1).toUtf8());
    const parents::Diagnosis d = Diagnose(Setting(role));
    EXPECT_TRUE(HasLine(d, QStringLiteral("à corriger : "), QStringLiteral("version %1 du schéma").arg(version + 1)))
        << Shown(d);
}

// Uses no fixture, so it runs without the PostgreSQL server.
TEST(VerifierWithoutSetting, SaysNoServerIsNamedAndWhere) {
    const parents::Diagnosis d = parents::DiagnoseServer({QStringLiteral("/nulle/part/vostrel.conf")});
    EXPECT_FALSE(d.allWell);
    // An ASSERT, since front() below needs a line to exist.
    ASSERT_EQ(d.lines.size(), 1);
    EXPECT_TRUE(d.lines.front().startsWith(QStringLiteral("à corriger : aucun serveur n'est nommé")))
        << d.lines.front().toStdString();
    EXPECT_TRUE(d.lines.front().contains(QStringLiteral("/nulle/part/vostrel.conf")));
}

}  // namespace
