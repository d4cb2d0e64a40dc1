/*
 * Checks the school server's setting step by step, from the file that names it to the role's
 * rights, and gathers one line for each finding. DiagnoseServer leads: it finds and parses the
 * setting, judges encryption and the password file before connecting, then opens the link and
 * reads the schema version and the rights through it. A step that the next ones depend on ends the
 * diagnosis when it fails, while other findings are noted and the checks go on. The checks share
 * one Lines, which remembers whether something has to be mended, and RunVerifier turns that into
 * the exit status.
 */
#include "verify.h"

#include "words.h"

#include "record/server_link.h"
#include "record/store.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace parents {

namespace {

using record::LinkStage;

// Gathers the findings in the order they are made. Only Mend counts against the result: a Know
// line tells something worth knowing and leaves allWell true.
class Lines {
public:
    void Ok(const QString& text) { diagnosis.lines << words::VerifiedOk + text; }
    void Mend(const QString& text) {
        diagnosis.lines << words::VerifiedMend + text;
        mend = true;
    }
    void Know(const QString& text) { diagnosis.lines << words::VerifiedKnow + text; }
    Diagnosis Done() {
        diagnosis.allWell = !mend;
        return diagnosis;
    }

private:
    Diagnosis diagnosis;
    bool mend = false;
};

QString Or(const QString& value, const QString& otherwise) {
    return value.isEmpty() ? otherwise : value;
}

// The password file libpq reads, as it finds it.
QString PasswordFile(const record::ServerAddress& server) {
    // The connection string comes before the environment, and the environment before the home
    // directory, as in libpq. A variable set to nothing counts as unset.
    if (const auto given = server.Option(QStringLiteral("passfile"))) return *given;
    const QString variable = qEnvironmentVariable("PGPASSFILE");
    if (!variable.isEmpty()) return variable;
    return QDir::homePath() + QStringLiteral("/.pgpass");
}

// Judges the mode written in the setting, not the link itself, whose state is told once connected.
// Only verify-full checks both the authority and the host name; verify-ca leaves out the name, and
// require asks for encryption without needing a known authority. Another mode, or none, does not
// insist on encryption and has to be mended.
void CheckEncryption(Lines& lines, const record::ServerAddress& server) {
    const QString mode = server.Option(QStringLiteral("sslmode")).value_or(QString());
    if (mode == QLatin1String("verify-full"))
        lines.Ok(words::VerifiedFull);
    else if (mode == QLatin1String("verify-ca"))
        lines.Know(words::VerifiedAuthority);
    else if (mode == QLatin1String("require"))
        lines.Know(words::EncryptedUnverified);
    else
        lines.Mend(words::NotEncrypted(mode));
}

// Returns whether libpq will read the file (a file open to others it warns about, in English,
// on standard error, and does not read).
bool CheckPasswordFile(Lines& lines, const record::ServerAddress& server) {
    const QString file = PasswordFile(server);
    struct stat status {};
    // No file is only worth knowing, since a server may ask for no password. True here means that
    // the path can be left to libpq as it is.
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        lines.Know(words::NoPasswordFile(file));
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        lines.Mend(words::PasswordFileNotAFile(file));
        return false;
    }
    // The test libpq makes: no right at all for group or others. Mode 0600 passes; 0640 does not,
    // for the group's read bit alone.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        lines.Mend(words::PasswordFileOpen(file));
        return false;
    }
    lines.Ok(words::PasswordFilePrivate(file));
    return true;
}

bool Says(const QString& message, std::initializer_list<const char*> fragments) {
    for (const char* fragment : fragments)
        if (message.contains(QString::fromUtf8(fragment), Qt::CaseInsensitive)) return true;
    return false;
}

// What to mend for a connection that failed, from how far it got and what libpq and the
// server said (in English, or in the server's language: neither is shown).
QString WhyNotConnected(const record::LinkError& error, const record::ServerAddress& server,
                        const QString& passwordFile) {
    const QString message = QString::fromUtf8(error.what());
    const QString host = Or(server.host, words::ThisMachine);
    const QString port = server.port > 0 ? QString::number(server.port)
                                         : server.Option(QStringLiteral("port")).value_or(QStringLiteral("5432"));
    const QString role = Or(server.user, words::ThisAccountsName);
    const QString database = Or(server.database, role);
    // The stage settles what it can before the text is searched: with no library or no server
    // reached, nothing the server said can matter. The other stages go on to the fragments below.
    switch (error.stage) {
    case LinkStage::NoLibrary:
        return words::NoLibpq;
    case LinkStage::Unreached:
        if (Says(message, {"could not translate host name", "Name or service not known", "nom d'hôte"}))
            return words::UnknownHost(host);
        return words::ServerSilent(host, port);
    case LinkStage::Security:
    case LinkStage::Refused:
    case LinkStage::Connected:
        break;
    }
    // The order counts, as the first match wins: a missing root certificate file would also match
    // the bare "certificate" of the next test, and be told as a certificate that fails for the
    // host.
    if (Says(message, {"server does not support SSL"})) return words::NoSslOnServer;
    if (Says(message, {"root certificate file"})) return words::NoRootCertificate;
    if (Says(message, {"does not match host name", "certificate verify failed", "certificate"}))
        return words::CertificateFails(host);
    if (Says(message, {"no password supplied"})) return words::NoPassword(host, port, database, role, passwordFile);
    if (Says(message, {"password authentication failed", "authentification par mot de passe"}))
        return words::PasswordRefused(role, passwordFile);
    if (Says(message, {"pg_hba.conf"})) return words::HostRefusesRole(role, database);
    if (Says(message, {"does not exist", "n'existe pas"})) return words::NoSuchDatabaseOrRole(database, role);
    if (Says(message, {"permission denied", "droit refusé"})) return words::NoConnectRight(role, database);
    // No fragment matched, as may happen with a server in another language: the stage alone then
    // chooses between a failure of encryption and a plain refusal.
    if (error.stage == LinkStage::Security) return words::EncryptionFails(host);
    return words::ConnectionRefused(role, database);
}

// What the role may do: readsAnswers marks a teacher's role, keepsList is the right to delete
// players, and machineLacks holds the wording of each right a game machine needs and the role has
// not.
struct Rights {
    bool super = false;
    bool readsAnswers = false;
    bool keepsList = false;
    QStringList machineLacks;
};

Rights ReadRights(record::ServerLink& link) {
    const std::vector<QStringList> rows = link.Exec(
        "SELECT r.rolsuper, has_table_privilege('answers', 'SELECT'), has_table_privilege('players', 'DELETE'),"
        " has_table_privilege('players', 'SELECT'), has_any_column_privilege('players', 'INSERT'),"
        " has_any_column_privilege('players', 'UPDATE'), has_any_column_privilege('games', 'SELECT'),"
        " has_any_column_privilege('games', 'INSERT'), has_any_column_privilege('games', 'UPDATE'),"
        " has_any_column_privilege('answers', 'INSERT')"
        " FROM pg_roles r WHERE r.rolname = current_user",
        {}, "reading the role's rights");
    Rights rights;
    if (rows.empty()) return rights;
    const QStringList& row = rows.front();
    // PostgreSQL writes a true boolean as "t" in its text form.
    const auto yes = [&](int i) { return row.value(i) == QLatin1String("t"); };
    rights.super = yes(0);
    rights.readsAnswers = yes(1);
    rights.keepsList = yes(2);
    // In the order of the columns read.
    const QString* const needs[] = {&words::NeedReadPlayers, &words::NeedAddPlayer, &words::NeedKeepSettings,
                                    &words::NeedFindGame,    &words::NeedAddGame,   &words::NeedEndGame,
                                    &words::NeedAddAnswer};
    // The machine's rights start at column 3, after the three read above: i = 4 reads column 7,
    // INSERT on games, and goes with NeedAddGame. A column added to the query has to keep this
    // step and the order of needs.
    for (int i = 0; i < 7; ++i)
        if (!yes(3 + i)) rights.machineLacks << *needs[i];
    return rights;
}

void CheckRights(Lines& lines, record::ServerLink& link, const record::ServerAddress& server) {
    const Rights rights = ReadRights(link);
    const QString role = Or(server.user, words::ThisAccountsName);
    // Asked first, because a superuser passes every privilege test and would otherwise be taken
    // for a teacher's role.
    if (rights.super) {
        lines.Mend(words::RoleIsSuperuser(role));
        return;
    }
    // Reading the answers is what tells a teacher's role from a machine's. Rights to record games
    // that it lacks are then only worth knowing, where a machine's role has to have them all.
    if (rights.readsAnswers) {
        lines.Ok(words::TeachersRole(role));
        if (!rights.keepsList) lines.Mend(words::CannotKeepList(role));
        if (!rights.machineLacks.isEmpty()) lines.Know(words::TeachersGamesStayHere);
        return;
    }
    if (!rights.machineLacks.isEmpty()) {
        lines.Mend(words::MachineRoleLacks(role, rights.machineLacks));
        return;
    }
    lines.Ok(words::MachinesRole(role));
}

}  // namespace

Diagnosis DiagnoseServer(const QStringList& files, std::chrono::milliseconds wait) {
    Lines lines;
    QString file;
    const std::optional<QString> value = record::SchoolSetting(files, &file);
    if (!value) {
        // With no value, the file's name tells the two cases apart: empty when no file names a
        // server, filled when one does but gives it nothing.
        if (file.isEmpty())
            lines.Mend(words::NoServerNamed(files));
        else
            lines.Mend(words::ServerSettingEmpty(file));
        return lines.Done();
    }
    auto parsed = record::ParseConnectionString(*value);
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        lines.Mend(words::ServerNotUsed(file, *problem));
        return lines.Done();
    }
    record::ServerAddress server = std::get<record::ServerAddress>(std::move(parsed));
    const QString role = Or(server.user, words::ThisAccountsName);
    lines.Ok(words::ServerNamed(file, Or(server.host, words::ThisMachine), Or(server.database, words::RolesOwnDatabase),
                                role));
    if (server.user.isEmpty()) lines.Know(words::NoRoleNamed);
    // The first file in the list is the expected place; a setting found in a later one is pointed
    // out.
    if (file != files.value(0)) lines.Know(words::SystemsSetting);
    CheckEncryption(lines, server);
    // A file libpq would not read is not shown to it, which would warn in English on the terminal:
    // it is given a file that does not exist.
    const QString passwordFile = PasswordFile(server);
    // Lives until the function returns, so the path given below stays inside a directory of our
    // own where no file is made. passwordFile is taken before that change, so that messages name
    // the real file.
    const QTemporaryDir empty;
    if (!CheckPasswordFile(lines, server))
        server.options.emplace_back(QStringLiteral("passfile"), empty.filePath(QStringLiteral("pgpass")));

    std::optional<record::ServerLink> link;
    try {
        link.emplace(server, record::ServerLink::Clock::now() + wait);
    } catch (const record::LinkError& error) {
        lines.Mend(WhyNotConnected(error, server, passwordFile));
        return lines.Done();
    }
    lines.Ok(words::Connected(role, link->Encrypted()));
    try {
        const std::vector<QStringList> version =
            link->Exec("SELECT version FROM schema_version", {}, "reading the server's schema version");
        // A table with no row reads as version 0. On a mismatch the rights are not checked, as
        // their query names tables and rights of the expected schema.
        const int found = version.empty() ? 0 : version.front().value(0).toInt();
        const int expected = record::ExpectedSchemaVersion();
        if (found != expected) {
            lines.Mend(found > expected ? words::SchemaNewer(found, expected) : words::SchemaOlder(found, expected));
            return lines.Done();
        }
        lines.Ok(words::SchemaSame(found));
        CheckRights(lines, *link, server);
    } catch (const record::LinkError& error) {
        // PostgreSQL's codes for a table that does not exist and for a right that is missing: the
        // link works, but the record is not there for this role. Another error is told as a server
        // lost on the way.
        if (error.code == QLatin1String("42P01") || error.code == QLatin1String("42501"))
            lines.Mend(words::NoRecordOnServer(Or(server.database, role), role));
        else
            lines.Mend(words::ServerGone(server.host));
    }
    return lines.Done();
}

int RunVerifier() {
    const Diagnosis diagnosis = DiagnoseServer();
    for (const QString& line : diagnosis.lines) std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // 0 when nothing has to be mended, even with Know lines printed; 2 otherwise, for a script to
    // test.
    return diagnosis.allWell ? 0 : 2;
}

}  // namespace parents
