#include "verify.h"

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

class Lines {
public:
    void Ok(const QString& text) { diagnosis.lines << QStringLiteral("ok : ") + text; }
    void Mend(const QString& text) {
        diagnosis.lines << QStringLiteral("à corriger : ") + text;
        mend = true;
    }
    void Know(const QString& text) { diagnosis.lines << QStringLiteral("à savoir : ") + text; }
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
    if (const auto given = server.Option(QStringLiteral("passfile"))) return *given;
    const QString variable = qEnvironmentVariable("PGPASSFILE");
    if (!variable.isEmpty()) return variable;
    return QDir::homePath() + QStringLiteral("/.pgpass");
}

void CheckEncryption(Lines& lines, const record::ServerAddress& server) {
    const QString mode = server.Option(QStringLiteral("sslmode")).value_or(QString());
    if (mode == QLatin1String("verify-full"))
        lines.Ok(
            QStringLiteral("le réglage demande une connexion chiffrée, à un serveur dont le certificat est vérifié"
                           " (sslmode=verify-full)"));
    else if (mode == QLatin1String("verify-ca"))
        lines.Know(
            QStringLiteral("sslmode=verify-ca chiffre et vérifie le certificat, mais pas qu'il est celui de ce nom"
                           " de serveur : verify-full le vérifie aussi"));
    else if (mode == QLatin1String("require"))
        lines.Know(
            QStringLiteral("sslmode=require chiffre la connexion (nul sur le réseau ne lit les réponses ni le mot"
                           " de passe) mais ne vérifie pas le serveur : une machine qui se ferait passer pour"
                           " lui recevrait le mot de passe ; verify-full le vérifie"));
    else
        lines.Mend(QStringLiteral("le réglage ne demande pas de chiffrement (sslmode=%1) : ajoutez sslmode=verify-full"
                                  " (ou au moins sslmode=require)")
                       .arg(Or(mode, QStringLiteral("prefer, par défaut"))));
}

// Returns whether libpq will read the file (a file open to others it warns about, in English,
// on standard error, and does not read).
bool CheckPasswordFile(Lines& lines, const record::ServerAddress& server) {
    const QString file = PasswordFile(server);
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        lines.Know(QStringLiteral("il n'y a pas de fichier de mots de passe %1 : le serveur doit alors n'en demander"
                                  " aucun à ce compte")
                       .arg(file));
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        lines.Mend(QStringLiteral("%1 n'est pas un fichier ordinaire : libpq ne le lit pas").arg(file));
        return false;
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        lines.Mend(QStringLiteral("%1 est lisible par d'autres que son propriétaire : libpq ne le lit pas ; faites"
                                  " « chmod 600 %1 »")
                       .arg(file));
        return false;
    }
    lines.Ok(QStringLiteral("le fichier de mots de passe %1 est privé (mode 0600)").arg(file));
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
    const QString host = Or(server.host, QStringLiteral("(la machine même)"));
    const QString port = server.port > 0 ? QString::number(server.port)
                                         : server.Option(QStringLiteral("port")).value_or(QStringLiteral("5432"));
    const QString role = Or(server.user, QStringLiteral("(le nom de ce compte)"));
    const QString database = Or(server.database, role);
    switch (error.stage) {
    case LinkStage::NoLibrary:
        return QStringLiteral("la bibliothèque de PostgreSQL ne se charge pas : installez le paquet libpq5");
    case LinkStage::Unreached:
        if (Says(message, {"could not translate host name", "Name or service not known", "nom d'hôte"}))
            return QStringLiteral(
                       "le nom %1 ne correspond à aucune machine : vérifiez le nom dans le réglage, ou le DNS")
                .arg(host);
        return QStringLiteral(
                   "le serveur ne répond pas (%1, port %2) : le serveur tourne-t-il ? écoute-t-il sur le"
                   " réseau de la classe (listen_addresses dans postgresql.conf) ? un pare-feu bloque-t-il"
                   " le port ?")
            .arg(host, port);
    case LinkStage::Security:
    case LinkStage::Refused:
    case LinkStage::Connected:
        break;
    }
    if (Says(message, {"server does not support SSL"}))
        return QStringLiteral(
            "le serveur n'accepte pas le chiffrement que le réglage demande : mettez ssl = on dans"
            " postgresql.conf avec son certificat (ssl_cert_file, ssl_key_file)");
    if (Says(message, {"root certificate file"}))
        return QStringLiteral(
            "le certificat de l'autorité qui a signé celui du serveur manque : copiez-le dans"
            " ~/.postgresql/root.crt de ce compte, ou nommez-le par sslrootcert= dans le réglage");
    if (Says(message, {"does not match host name", "certificate verify failed", "certificate"}))
        return QStringLiteral(
                   "le certificat du serveur ne se vérifie pas : il doit être signé par l'autorité que nomme"
                   " sslrootcert (ou ~/.postgresql/root.crt) et porter le nom %1")
            .arg(host);
    if (Says(message, {"no password supplied"}))
        return QStringLiteral(
                   "le serveur demande un mot de passe et ce compte n'en a pas : ajoutez la ligne"
                   " %1:%2:%3:%4:MOT_DE_PASSE à %5 (mode 0600)")
            .arg(host, port, database, role, passwordFile);
    if (Says(message, {"password authentication failed", "authentification par mot de passe"}))
        return QStringLiteral("le mot de passe du rôle %1 est refusé : corrigez-le dans %2").arg(role, passwordFile);
    if (Says(message, {"pg_hba.conf"}))
        return QStringLiteral(
                   "le serveur n'accepte pas le rôle %1 sur la base %2 depuis cette machine : ajoutez une"
                   " ligne à pg_hba.conf pour le réseau de la classe (hostssl %2 %1 ADRESSE/MASQUE"
                   " scram-sha-256), puis rechargez le serveur")
            .arg(role, database);
    if (Says(message, {"does not exist", "n'existe pas"}))
        return QStringLiteral("la base %1 ou le rôle %2 n'existe pas sur ce serveur : vérifiez le réglage")
            .arg(database, role);
    if (Says(message, {"permission denied", "droit refusé"}))
        return QStringLiteral(
                   "le rôle %1 n'a pas le droit de se connecter à la base %2 : passez classe.sql avec ce"
                   " rôle (-v poste=%1)")
            .arg(role, database);
    if (error.stage == LinkStage::Security)
        return QStringLiteral(
                   "le chiffrement de la connexion échoue (%1) : vérifiez ssl = on sur le serveur et son"
                   " certificat")
            .arg(host);
    return QStringLiteral("le serveur refuse la connexion du rôle %1 à la base %2 : son journal dit pourquoi")
        .arg(role, database);
}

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
    const auto yes = [&](int i) { return row.value(i) == QLatin1String("t"); };
    rights.super = yes(0);
    rights.readsAnswers = yes(1);
    rights.keepsList = yes(2);
    const char* const needs[] = {"lire les joueurs",     "ajouter un joueur",  "garder les réglages d'un joueur",
                                 "retrouver une partie", "ajouter une partie", "finir une partie",
                                 "ajouter une réponse"};
    for (int i = 0; i < 7; ++i)
        if (!yes(3 + i)) rights.machineLacks << QString::fromUtf8(needs[i]);
    return rights;
}

void CheckRights(Lines& lines, record::ServerLink& link, const record::ServerAddress& server) {
    const Rights rights = ReadRights(link);
    const QString role = Or(server.user, QStringLiteral("(le nom de ce compte)"));
    if (rights.super) {
        lines.Mend(QStringLiteral("le rôle %1 est superutilisateur du serveur : donnez aux postes et à l'enseignant"
                                  " les rôles ordinaires de classe.sql")
                       .arg(role));
        return;
    }
    if (rights.readsAnswers) {
        lines.Ok(QStringLiteral("le rôle %1 est celui de l'enseignant : Espace parents lit toute la classe et tient sa"
                                " liste de joueurs")
                     .arg(role));
        if (!rights.keepsList)
            lines.Mend(QStringLiteral("le rôle %1 ne peut pas tenir la liste des joueurs : passez classe.sql avec"
                                      " -v enseignant=%1")
                           .arg(role));
        if (!rights.machineLacks.isEmpty())
            lines.Know(
                QStringLiteral("une partie jouée sur ce compte (« Jouer ») reste sur cette machine : le serveur ne"
                               " prend parties et réponses que du rôle des postes"));
        return;
    }
    if (!rights.machineLacks.isEmpty()) {
        lines.Mend(QStringLiteral("le rôle %1 ne peut pas %2 : passez classe.sql avec -v poste=%1 pour un poste, ou"
                                  " -v enseignant=%1 pour l'enseignant")
                       .arg(role, rights.machineLacks.join(QStringLiteral(", ni "))));
        return;
    }
    lines.Ok(QStringLiteral("le rôle %1 a les droits d'un poste : il envoie joueurs, parties et réponses, et ne lit"
                            " aucune réponse")
                 .arg(role));
}

}  // namespace

Diagnosis DiagnoseServer(const QStringList& files, std::chrono::milliseconds wait) {
    Lines lines;
    QString file;
    const std::optional<QString> value = record::SchoolSetting(files, &file);
    if (!value) {
        if (file.isEmpty())
            lines.Mend(
                QStringLiteral("aucun serveur n'est nommé (clé serveur du groupe [bilan] dans %1) : le bilan reste"
                               " sur cette machine")
                    .arg(files.join(QStringLiteral(", ni "))));
        else
            lines.Mend(QStringLiteral("%1 dit « serveur= » sans valeur : ce compte garde son bilan sur cette machine,"
                                      " quel que soit le réglage du système")
                           .arg(file));
        return lines.Done();
    }
    auto parsed = record::ParseConnectionString(*value);
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        lines.Mend(QStringLiteral("le serveur nommé dans %1 n'est pas utilisé : %2").arg(file, *problem));
        return lines.Done();
    }
    record::ServerAddress server = std::get<record::ServerAddress>(std::move(parsed));
    const QString role = Or(server.user, QStringLiteral("(le nom de ce compte)"));
    lines.Ok(QStringLiteral("%1 nomme le serveur %2, la base %3, le rôle %4")
                 .arg(file, Or(server.host, QStringLiteral("(la machine même)")),
                      Or(server.database, QStringLiteral("(celle du nom du rôle)")), role));
    if (server.user.isEmpty())
        lines.Know(
            QStringLiteral("le réglage ne nomme pas de rôle (user=) : chaque compte se connecte sous son propre"
                           " nom"));
    if (file != files.value(0))
        lines.Know(
            QStringLiteral("ce réglage est celui du système, pour les parties : Espace parents de ce compte montre"
                           " le bilan de ce compte ; celui de la classe se lit depuis le compte de l'enseignant,"
                           " dont le fichier %1 nomme le rôle de l'enseignant")
                .arg(QStringLiteral("~/.config/vostrel/vostrel.conf")));
    CheckEncryption(lines, server);
    // A file libpq would not read is not shown to it, which would warn in English on the terminal:
    // it is given a file that does not exist.
    const QString passwordFile = PasswordFile(server);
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
    lines.Ok(link->Encrypted()
                 ? QStringLiteral("le serveur répond et accepte le rôle %1, connexion chiffrée").arg(role)
                 : QStringLiteral("le serveur répond et accepte le rôle %1, connexion non chiffrée").arg(role));
    try {
        const std::vector<QStringList> version =
            link->Exec("SELECT version FROM schema_version", {}, "reading the server's schema version");
        const int found = version.empty() ? 0 : version.front().value(0).toInt();
        const int expected = record::ExpectedSchemaVersion();
        if (found != expected) {
            if (found > expected)
                lines.Mend(
                    QStringLiteral("le bilan du serveur est de la version %1 du schéma, plus récente que celle de ce"
                                   " programme (%2) : installez sur cette machine la version du jeu du serveur")
                        .arg(found)
                        .arg(expected));
            else
                lines.Mend(
                    QStringLiteral("le bilan du serveur est de la version %1 du schéma, ce programme écrit la %2 :"
                                   " passez sur la base le script de mise à jour de la nouvelle version du jeu")
                        .arg(found)
                        .arg(expected));
            return lines.Done();
        }
        lines.Ok(
            QStringLiteral("le bilan du serveur est de la version %1 du schéma, celle de ce programme").arg(found));
        CheckRights(lines, *link, server);
    } catch (const record::LinkError& error) {
        if (error.code == QLatin1String("42P01") || error.code == QLatin1String("42501"))
            lines.Mend(
                QStringLiteral("la base %1 n'a pas le bilan de VOSTREL, ou le rôle %2 ne peut pas le lire : passez"
                               " classe.sql sur cette base")
                    .arg(Or(server.database, role), role));
        else
            lines.Mend(QStringLiteral("le serveur ne répond plus (%1)").arg(Or(server.host, QStringLiteral("local"))));
    }
    return lines.Done();
}

int RunVerifier() {
    const Diagnosis diagnosis = DiagnoseServer();
    for (const QString& line : diagnosis.lines) std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return diagnosis.allWell ? 0 : 2;
}

}  // namespace parents
