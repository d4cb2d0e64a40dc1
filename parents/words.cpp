/*
 * Holds the French wording of the parents' window and of its command line, and turns counts,
 * dates, durations, arithmetic facts and database errors into it. Small formatters such as
 * Counted, Fact, Percent and Seconds give the pieces from which the longer sentences are put
 * together. Cause and WriteCause return lower-case fragments without a full stop, which frames
 * such as CannotOpen or CannotWrite set after a colon. The fixed texts are constants built at
 * program start in the order they are written, so a text joined from another has to stand below
 * it. The functions share no changing state; ReadsBefore alone keeps an object, its collator, from
 * one call to the next.
 */
#include "words.h"

#include "log.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// With QtWarningMsg as the threshold, the info messages that both LogFailure functions write stay
// silent by default. A logging rule such as vostrel.parents.info=true turns them on.
Q_LOGGING_CATEGORY(parents::LogParents, "vostrel.parents", QtWarningMsg)

namespace parents {

// Writes the technical side of a failure, the store's own message and code, which the parent's
// sentence from Cause leaves out. The message is read as UTF-8 so that accents survive, and an
// empty code is written as "none" so that the line shows there was none.
void LogFailure(const char* doing, const record::StoreError& error) {
    qCInfo(LogParents).noquote() << doing << "failed:" << QString::fromUtf8(error.what()) << "(code"
                                 << (error.code.isEmpty() ? QStringLiteral("none") : error.code) << ")";
}

// For failures that do not come from the record's store and so have no code: the detail is written
// as given.
void LogFailure(const char* doing, const QString& detail) {
    qCInfo(LogParents).noquote() << doing << "failed:" << detail;
}

namespace words {

namespace {

// The locale is fixed rather than taken from the system, so that decimal commas in Seconds and the
// order of names in ReadsBefore agree with the French texts on a machine set to another language.
QLocale French() {
    return QLocale(QLocale::French, QLocale::France);
}

// SQLite's primary result codes that a parent can be told something useful about.
enum SqliteCode {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    NoMem = 7,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    Constraint = 19,
    Auth = 23,
    NotADb = 26,
};

// Gives the cause as a fragment to put after a colon or in parentheses. A code that has no
// sentence here gives an empty string, which Cause replaces with a general one.
QString SqliteCause(int code) {
    // SQLite's extended codes keep the primary code in their low byte, and the mask brings them
    // back to it. For example 1555, a primary key constraint, is 6 * 256 + 19, so it is handled as
    // 19, Constraint. Without the mask, extended codes would miss their case.
    switch (code & 0xff) {
    case Busy:
    case Locked:
        return QStringLiteral("un autre programme s'en sert en ce moment ; réessayez dans un instant");
    case ReadOnly:
        return QStringLiteral("le fichier ou son dossier est en lecture seule");
    case Perm:
    case Auth:
        return QStringLiteral("l'accès au fichier est refusé");
    case IoErr:
        return QStringLiteral("le disque ne peut pas être lu ou écrit");
    case Full:
        return QStringLiteral("le disque est plein");
    case CantOpen:
        return QStringLiteral("le fichier ou son dossier ne peut pas être ouvert");
    case NoMem:
        return QStringLiteral("la mémoire manque");
    case Corrupt:
    case NotADb:
        return QStringLiteral("le fichier est endommagé");
    case Constraint:
        return QStringLiteral("le bilan refuse ce changement");
    }
    // Reached by codes without a case above; the caller tests for empty, so this must not become a
    // text.
    return {};
}

// PostgreSQL's SQLSTATE, by class and by the few codes that tell more.
QString ServerCause(const QString& state) {
    // The two codes compared whole name one precise condition. The tests further down compare the
    // first two characters, which are the SQLSTATE class, and so cover a family of conditions with
    // one sentence: "57P01" starts with "57" and reads as a server that has stopped.
    if (state == QLatin1String("42501"))
        return QStringLiteral("ce compte n'en a pas le droit sur le serveur de l'école");
    if (state == QLatin1String("3D000")) return QStringLiteral("la base de la classe n'existe pas sur le serveur");
    if (state.startsWith(QLatin1String("08"))) return QStringLiteral("le serveur de l'école ne répond pas");
    if (state.startsWith(QLatin1String("28")))
        return QStringLiteral("le serveur de l'école refuse ce compte (nom ou mot de passe)");
    if (state.startsWith(QLatin1String("53"))) return QStringLiteral("le serveur de l'école manque de place");
    if (state.startsWith(QLatin1String("57"))) return QStringLiteral("le serveur de l'école s'est arrêté");
    if (state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")))
        return QStringLiteral("le serveur de l'école refuse ce changement");
    // Empty for a state without a sentence, and for an empty state too, as in SqliteCause.
    return {};
}

}  // namespace

// French takes the plural from 2 on, so 0 and 1 are singular: 0 gives "0 jour", 1 gives "1 jour",
// 2 gives "2 jours". Negative counts follow the same rule by size. The no-break space keeps the
// number and its word on one line.
QString Counted(std::int64_t count, const QString& one, const QString& many) {
    return QStringLiteral("%1\u00a0%2").arg(count).arg(count >= 2 || count <= -2 ? many : one);
}

// The ending for a participle that agrees with a count, such as "gagnée" in Totals. Its threshold
// has to stay the same as that of Counted, or a sentence would join a plural noun to a singular
// participle.
QString PluralS(std::int64_t count) {
    return count >= 2 || count <= -2 ? QStringLiteral("s") : QString();
}

// The short form with signs, for lists and tables: a multiplication of 7 and 8 gives "7 × 8". The
// signs are the typographic ones, so the minus is U+2212 and not a hyphen; code that compares or
// searches these texts must use the same characters. An operation that is none of the first three
// gets the plus sign.
QString Fact(std::int32_t operation, std::int32_t a, std::int32_t b) {
    const QString sign = operation == game::Subtraction      ? QStringLiteral("\u2212")
                         : operation == game::Multiplication ? QStringLiteral("\u00d7")
                         : operation == game::Division       ? QStringLiteral("\u00f7")
                                                             : QStringLiteral("+");
    return QStringLiteral("%1 %2 %3").arg(a).arg(sign).arg(b);
}

// The same choice as Fact with words in place of signs, "7 fois 8", used in the descriptions of
// the cells of the facts table. An operation added to one of the two functions has to be added to
// the other.
QString SaidFact(std::int32_t operation, std::int32_t a, std::int32_t b) {
    const QString said = operation == game::Subtraction      ? QStringLiteral("moins")
                         : operation == game::Multiplication ? QStringLiteral("fois")
                         : operation == game::Division       ? QStringLiteral("divisé par")
                                                             : QStringLiteral("plus");
    return QStringLiteral("%1 %2 %3").arg(a).arg(said).arg(b);
}

// The switch has no default, so a compiler that checks enumerations can point out a state added
// later and not named here.
QString StateName(game::FactState state) {
    switch (state) {
    case game::FactState::New:
        return QStringLiteral("nouveau");
    case game::FactState::Learning:
        return QStringLiteral("en cours");
    case game::FactState::Known:
        return QStringLiteral("acquis");
    }
    // Reached only by a value outside the three named states, which is then shown as a new fact.
    return QStringLiteral("nouveau");
}

// The mark is a second sign of the state beside its name. A new fact has none, hence the empty
// string. FactsLabelOf and FactsDescription explain these two characters to the reader with the
// characters written out again, so a change here must be made there as well.
QString StateMark(game::FactState state) {
    switch (state) {
    case game::FactState::Known:
        return QStringLiteral("\u2713");
    case game::FactState::Learning:
        return QStringLiteral("\u2022");
    case game::FactState::New:
        break;
    }
    return {};
}

// The order is day, month, year whatever the system's setting. An invalid date gives an empty
// string, so callers check first when the date stands in a sentence, as FactDescription does for
// the next review.
QString Date(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// Takes a share from 0 to 1 and rounds to the nearest whole percent: 0.875 becomes 87.5 and shows
// as "88 %". Because of the rounding, 0.996 already shows as "100 %". The last percent sign of the
// pattern has no digit after it, so arg leaves it as text.
QString Percent(double share) {
    return QStringLiteral("%1\u00a0%").arg(qRound(share * 100.0));
}

// Takes milliseconds and shows seconds with one decimal and a comma: 2340 gives "2,3 s".
// QString::arg with a plain number would give a point, so the French locale does the formatting.
QString Seconds(double milliseconds) {
    return French().toString(milliseconds / 1000.0, 'f', 1) + QStringLiteral("\u00a0s");
}

// Whole minutes only, cut and not rounded: 59 999 ms is still less than a minute, and 119 999 ms
// shows as "1 min".
QString Played(std::int64_t milliseconds) {
    const std::int64_t minutes = milliseconds / 60000;
    if (minutes < 1) return QStringLiteral("moins d'une minute");
    if (minutes < 60) return QStringLiteral("%1\u00a0min").arg(minutes);
    // The minutes are padded to two digits: 3 900 000 ms is 65 minutes, which gives 1 hour and 5
    // minutes, shown as "1 h 05 min".
    return QStringLiteral("%1\u00a0h\u00a0%2\u00a0min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The moment is shown in the machine's local time, so the same stored value reads differently in
// another time zone. The quotes in the pattern mark "à" as literal text for the date formatter.
QString DateTime(std::int64_t msecsSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"));
}

// The lower-case name of an operation, without the shortcut marks that the settings page's labels
// carry. It also opens the description of the facts table. Where Fact falls back on a plus sign,
// this function keeps an unknown value visible as its number.
QString OperationName(std::int32_t operation) {
    switch (operation) {
    case game::Addition:
        return QStringLiteral("addition");
    case game::Subtraction:
        return QStringLiteral("soustraction");
    case game::Multiplication:
        return QStringLiteral("multiplication");
    case game::Division:
        return QStringLiteral("division");
    }
    // The game records no other; a record changed by hand still exports what it holds.
    return QString::number(operation);
}

QString OutcomeName(game::Outcome outcome) {
    switch (outcome) {
    case game::Outcome::Right:
        return QStringLiteral("juste");
    case game::Outcome::Wrong:
        return QStringLiteral("faux");
    case game::Outcome::NotANumber:
        return QStringLiteral("pas un nombre");
    }
    // Reached only by a value outside the three named outcomes, which then counts as a wrong
    // answer.
    return QStringLiteral("faux");
}

// An ordering that fits sorting functions: two names are equivalent only when they are the same
// string.
bool ReadsBefore(const QString& a, const QString& b) {
    // The collator is built at the first call and kept, since a sort calls this function for many
    // pairs. Numeric mode compares runs of digits as numbers, so "Joueur 2" comes before "Joueur
    // 10", and case is ignored.
    static const QCollator collator = [] {
        QCollator french(French());
        french.setCaseSensitivity(Qt::CaseInsensitive);
        french.setNumericMode(true);
        return french;
    }();
    // With case ignored, "Zoé" and "zoé" compare as 0. The plain comparison then decides, here in
    // favour of the capital, so the result does not depend on the order in which a sort happens to
    // meet them.
    const int order = collator.compare(a, b);
    // Names a reader cannot tell apart keep one order all the same.
    return order != 0 ? order < 0 : a < b;
}

// Puts a no-break space where French typography wants one, so that a line never breaks between a
// word and its mark. Text that already has no-break spaces is left as it is, so running it twice
// does no harm. Callers pass the pattern before the names are put in, which keeps a player's name
// exactly as it was typed.
QString Typeset(QString text) {
    // Each mark is written with an ordinary space in front, and the inner replace changes that
    // first character alone. A mark added to the list must keep the leading space, or the mark
    // itself would be overwritten. Reading the list as UTF-8 matters for the closing guillemet,
    // which is not ASCII.
    for (const char* mark : {" :", " ;", " ?", " !", " »"})
        text.replace(QString::fromUtf8(mark), QString::fromUtf8(mark).replace(0, 1, QChar(0x00a0)));
    // The opening guillemet has its space after it, not before, so it does not fit the loop.
    text.replace(QStringLiteral("« "), QStringLiteral("«\u00a0"));
    return text;
}

// Turns a fragment such as those from Cause into a sentence that can stand alone: "le disque est
// plein" becomes "Le disque est plein." A full stop already there is not doubled. An empty text
// gives a lone full stop, so callers should have something to say.
QString Sentence(const QString& text) {
    QString sentence = text.left(1).toUpper() + text.mid(1);
    if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
    return sentence;
}

// The error's kind is looked at before its code, because these three kinds already tell the parent
// what is wrong and need no code.
QString Cause(const record::StoreError& error) {
    if (error.kind == record::StoreError::Kind::Damaged) return QStringLiteral("le fichier est endommagé");
    if (error.kind == record::StoreError::Kind::Folder) return QStringLiteral("c'est un dossier");
    if (error.kind == record::StoreError::Kind::NotAFile) return QStringLiteral("ce n'est pas un fichier ordinaire");
    bool isNumber = false;
    const int code = error.code.toInt(&isNumber);
    QString cause = isNumber ? SqliteCause(code) : ServerCause(error.code);
    // Both tables answer an unknown code with an empty string, and so does an empty code. This
    // general sentence makes sure that the frames which insert the cause never end in a bare colon
    // or empty parentheses.
    if (cause.isEmpty()) cause = QStringLiteral("la base de données a refusé l'opération");
    return cause;
}

// Finds the cause by looking at the file system after the failure, from the most precise finding
// to the least. It describes the state at the time of the call, so it should be called soon after
// the write failed.
QString WriteCause(const QString& file, QFileDevice::FileError error) {
    const QFileInfo info(file);
    // The absolute path gives a relative name such as "bilan.csv" a folder to test, the current
    // one.
    const QFileInfo folder(info.absolutePath());
    if (info.isDir()) return QStringLiteral("c'est un dossier");
    // Existence is tested before isDir, because a path that does not exist is not a folder either
    // and would get the sentence of the next line.
    if (!folder.exists()) return QStringLiteral("son dossier n'existe pas");
    if (!folder.isDir()) return QStringLiteral("son dossier n'en est pas un");
    // A folder that cannot be written is reason enough, even when the file itself exists and is
    // writable. The file's own permission counts only when it exists, since a new file has none
    // yet.
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return QStringLiteral("l'écriture y est refusée");
    // These two errors come after the checks of the path, when nothing there explains the failure.
    // A full disk is likely but not proved, so the sentence asks about it and does not state it.
    if (error == QFileDevice::WriteError || error == QFileDevice::ResourceError)
        return QStringLiteral("l'écriture n'a pas abouti (disque plein ?)");
    return QStringLiteral("le fichier ne peut pas être ouvert");
}

// --- The school's verifier ---

const QString VerifiedOk = QStringLiteral("ok : ");
// Like the other two verdict prefixes, it ends with a space so that a message can follow directly.
// The messages below therefore begin in lower case.
const QString VerifiedMend = QStringLiteral("à corriger : ");
const QString VerifiedKnow = QStringLiteral("à savoir : ");
// These three texts describe what libpq uses when a setting leaves out the host, the role or the
// database: the local machine, the account's own name, and a database named like the role. The
// parentheses keep them apart from a real name in ServerNamed.
const QString ThisMachine = QStringLiteral("(la machine même)");
const QString ThisAccountsName = QStringLiteral("(le nom de ce compte)");
const QString RolesOwnDatabase = QStringLiteral("(celle du nom du rôle)");

// The files are joined with ", ni ", which continues the negation of the sentence: two files read
// "dans A, ni B".
QString NoServerNamed(const QStringList& files) {
    return QStringLiteral(
               "aucun serveur n'est nommé (clé serveur du groupe [bilan] dans %1) : le bilan reste"
               " sur cette machine")
        .arg(files.join(QStringLiteral(", ni ")));
}

QString ServerSettingEmpty(const QString& file) {
    return QStringLiteral(
               "%1 dit « serveur= » sans valeur : ce compte garde son bilan sur cette machine,"
               " quel que soit le réglage du système")
        .arg(file);
}

// Both values go to one arg call, which fills the places in a single pass. With two calls in a
// row, a path containing "%2" would have that part taken for the next place. Texts here that
// insert several names or paths use this form, and additions should too.
QString ServerNotUsed(const QString& file, const QString& problem) {
    return QStringLiteral("le serveur nommé dans %1 n'est pas utilisé : %2").arg(file, problem);
}

QString ServerNamed(const QString& file, const QString& host, const QString& database, const QString& role) {
    return QStringLiteral("%1 nomme le serveur %2, la base %3, le rôle %4").arg(file, host, database, role);
}

const QString NoRoleNamed =
    QStringLiteral("le réglage ne nomme pas de rôle (user=) : chaque compte se connecte sous son propre nom");
const QString SystemsSetting = QStringLiteral(
    "ce réglage est celui du système, pour les parties : Espace parents de ce compte montre le bilan de ce compte ;"
    " celui de la classe se lit depuis le compte de l'enseignant, dont le fichier ~/.config/vostrel/vostrel.conf"
    " nomme le rôle de l'enseignant");

// This text and the next three grade the setting from strongest to weakest: verify-full checks the
// certificate and the host name, verify-ca the certificate alone, require neither, and the modes
// given to NotEncrypted do not insist on encryption at all.
const QString VerifiedFull = QStringLiteral(
    "le réglage demande une connexion chiffrée, à un serveur dont le certificat est vérifié (sslmode=verify-full)");
const QString VerifiedAuthority = QStringLiteral(
    "sslmode=verify-ca chiffre et vérifie le certificat, mais pas qu'il est celui de ce nom de serveur :"
    " verify-full le vérifie aussi");
const QString EncryptedUnverified = QStringLiteral(
    "sslmode=require chiffre la connexion (nul sur le réseau ne lit les réponses ni le mot de passe) mais ne"
    " vérifie pas le serveur : une machine qui se ferait passer pour lui recevrait le mot de passe ; verify-full"
    " le vérifie");

// An empty mode means that the setting does not name one; libpq then uses prefer, which accepts a
// plain connection when encryption cannot be had. The name is shown so that the reader learns
// which mode applies.
QString NotEncrypted(const QString& mode) {
    return QStringLiteral(
               "le réglage ne demande pas de chiffrement (sslmode=%1) : ajoutez sslmode=verify-full"
               " (ou au moins sslmode=require)")
        .arg(mode.isEmpty() ? QStringLiteral("prefer, par défaut") : mode);
}

QString NoPasswordFile(const QString& file) {
    return QStringLiteral(
               "il n'y a pas de fichier de mots de passe %1 : le serveur doit alors n'en demander"
               " aucun à ce compte")
        .arg(file);
}

QString PasswordFileNotAFile(const QString& file) {
    return QStringLiteral("%1 n'est pas un fichier ordinaire : libpq ne le lit pas").arg(file);
}

// The same place appears twice in the text, and one arg call fills both, so the command shown
// names the very file found readable by others.
QString PasswordFileOpen(const QString& file) {
    return QStringLiteral(
               "%1 est lisible par d'autres que son propriétaire : libpq ne le lit pas ; faites"
               " « chmod 600 %1 »")
        .arg(file);
}

QString PasswordFilePrivate(const QString& file) {
    return QStringLiteral("le fichier de mots de passe %1 est privé (mode 0600)").arg(file);
}

const QString NoLibpq = QStringLiteral("la bibliothèque de PostgreSQL ne se charge pas : installez le paquet libpq5");

QString UnknownHost(const QString& host) {
    return QStringLiteral("le nom %1 ne correspond à aucune machine : vérifiez le nom dans le réglage, ou le DNS")
        .arg(host);
}

QString ServerSilent(const QString& host, const QString& port) {
    return QStringLiteral(
               "le serveur ne répond pas (%1, port %2) : le serveur tourne-t-il ? Écoute-t-il sur le réseau de la"
               " classe (listen_addresses dans postgresql.conf) ? Un pare-feu bloque-t-il le port ?")
        .arg(host, port);
}

const QString NoSslOnServer = QStringLiteral(
    "le serveur n'accepte pas le chiffrement que le réglage demande : mettez ssl = on dans postgresql.conf avec"
    " son certificat (ssl_cert_file, ssl_key_file)");
const QString NoRootCertificate = QStringLiteral(
    "le certificat de l'autorité qui a signé celui du serveur manque : copiez-le dans ~/.postgresql/root.crt de"
    " ce compte, ou nommez-le par sslrootcert= dans le réglage");

QString CertificateFails(const QString& host) {
    return QStringLiteral(
               "le certificat du serveur ne se vérifie pas : il doit être signé par l'autorité que nomme"
               " sslrootcert (ou ~/.postgresql/root.crt) et porter le nom %1")
        .arg(host);
}

// The line to add follows the field order of libpq's password file: host, port, database, role,
// password. The first four arguments have to stay in that order for the line to match the
// connection. The password is left as a word to replace.
QString NoPassword(const QString& host, const QString& port, const QString& database, const QString& role,
                   const QString& passwordFile) {
    return QStringLiteral(
               "le serveur demande un mot de passe et ce compte n'en a pas : ajoutez la ligne"
               " %1:%2:%3:%4:MOT_DE_PASSE à %5 (mode 0600)")
        .arg(host, port, database, role, passwordFile);
}

QString PasswordRefused(const QString& role, const QString& passwordFile) {
    return QStringLiteral("le mot de passe du rôle %1 est refusé : corrigez-le dans %2").arg(role, passwordFile);
}

// A line of pg_hba.conf has the database before the role, while this function takes the role
// first. That is why the suggested line has %2 before %1; swapping them would give a rule for the
// wrong database and role.
QString HostRefusesRole(const QString& role, const QString& database) {
    return QStringLiteral(
               "le serveur n'accepte pas le rôle %1 sur la base %2 depuis cette machine : ajoutez une ligne à"
               " pg_hba.conf pour le réseau de la classe (hostssl %2 %1 ADRESSE/MASQUE scram-sha-256), puis"
               " rechargez le serveur")
        .arg(role, database);
}

QString NoSuchDatabaseOrRole(const QString& database, const QString& role) {
    return QStringLiteral("la base %1 ou le rôle %2 n'existe pas sur ce serveur : vérifiez le réglage")
        .arg(database, role);
}

QString NoConnectRight(const QString& role, const QString& database) {
    return QStringLiteral(
               "le rôle %1 n'a pas le droit de se connecter à la base %2 : passez classe.sql avec ce rôle"
               " (-v poste=%1)")
        .arg(role, database);
}

QString EncryptionFails(const QString& host) {
    return QStringLiteral(
               "le chiffrement de la connexion échoue (%1) : vérifiez ssl = on sur le serveur et son certificat")
        .arg(host);
}

// The general text for a refusal whose cause is not known on this side, so it sends the reader to
// the server's log and suggests no change.
QString ConnectionRefused(const QString& role, const QString& database) {
    return QStringLiteral("le serveur refuse la connexion du rôle %1 à la base %2 : son journal dit pourquoi")
        .arg(role, database);
}

QString Connected(const QString& role, bool encrypted) {
    return encrypted ? QStringLiteral("le serveur répond et accepte le rôle %1, connexion chiffrée").arg(role)
                     : QStringLiteral("le serveur répond et accepte le rôle %1, connexion non chiffrée").arg(role);
}

// The server's schema is ahead, so the remedy is on this machine: install the newer game.
// SchemaOlder is the opposite case, with the remedy on the database. Both values are numbers, so
// the two arg calls in a row cannot disturb each other.
QString SchemaNewer(int found, int expected) {
    return QStringLiteral(
               "le bilan du serveur est de la version %1 du schéma, plus récente que celle de ce programme (%2) :"
               " installez sur cette machine la version du jeu du serveur")
        .arg(found)
        .arg(expected);
}

QString SchemaOlder(int found, int expected) {
    return QStringLiteral(
               "le bilan du serveur est de la version %1 du schéma, ce programme écrit la %2 : passez sur la base"
               " le script de mise à jour de la nouvelle version du jeu")
        .arg(found)
        .arg(expected);
}

QString SchemaSame(int found) {
    return QStringLiteral("le bilan du serveur est de la version %1 du schéma, celle de ce programme").arg(found);
}

QString NoRecordOnServer(const QString& database, const QString& role) {
    return QStringLiteral(
               "la base %1 n'a pas le bilan de VOSTREL, ou le rôle %2 ne peut pas le lire : passez classe.sql sur"
               " cette base")
        .arg(database, role);
}

// An empty host means a connection to the local machine, which has no name to show, and empty
// parentheses would tell the reader nothing.
QString ServerGone(const QString& host) {
    return QStringLiteral("le serveur ne répond plus (%1)").arg(host.isEmpty() ? QStringLiteral("local") : host);
}

// These four are infinitives so that they can complete "ne peut pas" in MachineRoleLacks. With the
// first two in the list, the text reads "ne peut pas lire les joueurs, ni ajouter une partie".
const QString NeedReadPlayers = QStringLiteral("lire les joueurs");
const QString NeedAddGame = QStringLiteral("ajouter une partie");
const QString NeedEndGame = QStringLiteral("finir une partie");
const QString NeedAddAnswer = QStringLiteral("ajouter une réponse");

QString RoleIsSuperuser(const QString& role) {
    return QStringLiteral(
               "le rôle %1 est superutilisateur du serveur : donnez aux postes et à l'enseignant les"
               " rôles ordinaires de classe.sql")
        .arg(role);
}

QString TeachersRole(const QString& role) {
    return QStringLiteral(
               "le rôle %1 est celui de l'enseignant : Espace parents lit toute la classe et tient sa"
               " liste de joueurs")
        .arg(role);
}

QString CannotKeepList(const QString& role) {
    return QStringLiteral(
               "le rôle %1 ne peut pas tenir la liste des joueurs : passez classe.sql avec"
               " -v enseignant=%1")
        .arg(role);
}

const QString TeachersGamesStayHere = QStringLiteral(
    "une partie jouée sur ce compte (« Jouer ») reste sur cette machine : le serveur ne prend parties et réponses"
    " que du rôle des postes");

// The list must hold at least one lack, or the sentence has no verb after "ne peut pas". The role
// stands in three places, two of them in commands to copy, and one argument fills all three.
QString MachineRoleLacks(const QString& role, const QStringList& lacks) {
    return QStringLiteral(
               "le rôle %1 ne peut pas %2 : passez classe.sql avec -v poste=%1 pour un poste, ou"
               " -v enseignant=%1 pour l'enseignant")
        .arg(role, lacks.join(QStringLiteral(", ni ")));
}

QString MachinesRole(const QString& role) {
    return QStringLiteral(
               "le rôle %1 a les droits d'un poste : il lit la liste de la classe, envoie les parties et"
               " les réponses de ses élèves, et ne lit aucune réponse")
        .arg(role);
}

// --- The window ---

const QString WindowTitle = QStringLiteral("Espace parents");
const QString RecordState = QStringLiteral("État du bilan");
const QString HelpButton = QStringLiteral("A&ide");
const QString HelpTip = QStringLiteral("L'aide d'Espace parents (F1)");

// The place is a fragment made by OnServer or InFile, which supplies its own parentheses, and the
// cause is one from Cause. With a file and a full disk, the text reads "Le bilan (FICHIER) ne peut
// pas être ouvert : le disque est plein." and then names the key to try again.
QString CannotOpen(const QString& where, const QString& cause) {
    return QStringLiteral("Le bilan %1 ne peut pas être ouvert : %2. F5 essaie à nouveau.").arg(where, cause);
}

QString OnServer(const QString& description) {
    return QStringLiteral("sur le serveur de l'école (%1)").arg(description);
}

QString InFile(const QString& file) {
    return QStringLiteral("(%1)").arg(file);
}

QString CannotRead(const QString& cause) {
    return QStringLiteral("Le bilan ne peut pas être lu : %1. F5 essaie à nouveau.").arg(cause);
}

QString NotesUnreadable(const QString& cause) {
    return QStringLiteral("Les notes du bilan ne peuvent pas être lues : %1.").arg(cause);
}

// Begins with what was being done, so the parent can tell which change was lost; the cause goes in
// parentheses.
QString CannotChange(const QString& what, const QString& cause) {
    return QStringLiteral("%1 : le bilan ne peut pas être modifié (%2).").arg(what, cause);
}

// Two kinds of note are told apart: "damaged", whose detail names the file set aside, and anything
// else, which is read as answers that could not be kept. A new kind of note needs its own branch
// before the second part, or it would be told as lost answers.
QString Note(const record::RecordNote& note) {
    if (note.kind == QLatin1String("damaged"))
        return QStringLiteral(
                   "Le %1, le fichier du bilan était endommagé : il a été mis de côté (%2) et un "
                   "nouveau bilan a commencé. Ce qui a été joué avant manque ici.")
            .arg(DateTime(note.notedAt), note.detail);
    // The verb and the participle change with the noun, "réponse n'a pas pu être enregistrée"
    // against "réponses n'ont pas pu être enregistrées", so the whole phrase is chosen and neither
    // Counted nor PluralS would do.
    const QString lost = note.lostAnswers >= 2
                             ? QStringLiteral("%1 réponses n'ont pas pu être enregistrées").arg(note.lostAnswers)
                             : QStringLiteral("%1 réponse n'a pas pu être enregistrée").arg(note.lostAnswers);
    // The first date stands in the text twice: the start of the period is also the moment since
    // which the record is incomplete.
    return QStringLiteral("Du %1 au %2, %3 : le bilan est incomplet depuis le %1.")
        .arg(DateTime(note.incompleteSince), DateTime(note.notedAt), lost);
}

// The labels carry the shortcut letter after an ampersand, and the texts ending in Name repeat the
// words without it, for uses where the sign would appear or be read out. The letters J, A, N, S, E
// and M used here and B, R and T of the tabs must not be used again on a page. Two different pages
// may share a letter, as the export button and the number of errors do with X.
const QString PlayersLabel = QStringLiteral("&Joueurs");
const QString PlayersName = QStringLiteral("Joueurs");
const QString NoPlayer =
    QStringLiteral("Aucun joueur pour l'instant : « Ajouter… » en crée un, avec les réglages du début du jeu.");
const QString AddButton = QStringLiteral("&Ajouter…");
const QString RenameButton = QStringLiteral("Re&nommer…");
const QString RemoveButton = QStringLiteral("&Supprimer…");
const QString PlayButton = QStringLiteral("Jou&er");
const QString MenuButton = QStringLiteral("Dans le &menu");

const QString ReportTab = QStringLiteral("&Bilan");
const QString SettingsTab = QStringLiteral("&Réglages");
const QString ClassTab = QStringLiteral("&Tous les joueurs");

const QString OperationLabel = QStringLiteral("&Opération :");
const QString OperationChoice = QStringLiteral("Opération du bilan");
const QString ExportButton = QStringLiteral("E&xporter…");
const QString EraseButton = QStringLiteral("Effa&cer le bilan…");
const QString TotalsName = QStringLiteral("Totaux");
const QString FactsLabel = QStringLiteral("&Faits (premier nombre en ligne, second en colonne) :");

// The heading has to match how a fact is stored and shown: in a division the first number is the
// dividend, which labels the rows, and the second is the divisor. The two marks are those of
// StateMark.
QString FactsLabelOf(std::int32_t operation) {
    return operation == game::Division
               ? QStringLiteral("&Faits (dividende en ligne, diviseur en colonne ; \u2713 acquis, \u2022 en cours) :")
               : QStringLiteral(
                     "&Faits (premier nombre en ligne, second en colonne ; \u2713 acquis, \u2022 en cours) :");
}
const QString FactsName = QStringLiteral("Table des faits");
const QString ReviewLabel = QStringLiteral("À re&voir");
const QString ReviewName = QStringLiteral("À revoir");
const QString NothingToReview = QStringLiteral("Rien à revoir pour l'instant.");
const QString ChartLabel = QStringLiteral("Les &30 derniers jours");
const QString ChartName = QStringLiteral("Les 30 derniers jours");
const QString ScaleName = QStringLiteral("Échelle des couleurs");
// Describes the colours in words for a reader who cannot see them, so it has to change together
// with the colours that are drawn.
const QString ScaleDescription = QStringLiteral("Du bleu foncé, 0 % juste du premier coup, au jaune, 100 %");
const QString ProblemsPerDay = QStringLiteral("problèmes par jour");
const QString ShareRightFirstTime = QStringLiteral("part juste du premier coup");
const QString KnownPerDay = QStringLiteral("faits acquis");
const QString KnownName = QStringLiteral("Faits acquis");
const QString DueLabel = QStringLiteral("Révisions &dues");
const QString DueName = QStringLiteral("Révisions dues");
const QString NothingDue = QStringLiteral("Aucune révision due.");

QString Totals(const record::Totals& totals) {
    // Lost games are the sum of the two ways to lose, so the text cannot show a total that
    // disagrees with its parts: 2 on errors and 1 on time give "3 perdues (2 sur les erreurs, 1 au
    // temps)".
    const int lost = totals.lostOnErrors + totals.lostOnTime;
    // Each arg call fills the lowest place still open, so the calls must follow the numbers from 1
    // to 10. Places 4, 6 and 10 touch the word before them and take an "s" or nothing: with one
    // game won the text reads "1 partie gagnée", with three "3 parties gagnées". Games left
    // unfinished are counted apart from the lost ones.
    return QStringLiteral(
               "Temps de jeu : %1 · %2 · %3 gagnée%4 · %5\u00a0perdue%6 (%7\u00a0sur les erreurs, %8\u00a0au "
               "temps) · %9\u00a0abandonnée%10")
        .arg(Played(totals.playedMs))
        .arg(Counted(totals.problems, QStringLiteral("problème"), QStringLiteral("problèmes")))
        .arg(Counted(totals.won, QStringLiteral("partie"), QStringLiteral("parties")))
        .arg(PluralS(totals.won))
        .arg(lost)
        .arg(PluralS(lost))
        .arg(totals.lostOnErrors)
        .arg(totals.lostOnTime)
        .arg(totals.left)
        .arg(PluralS(totals.left));
}

// Describes the whole table once, with the meaning of its rows, columns and marks and the keys
// that move in it, so that the descriptions of the cells can be kept to their own fact.
QString FactsDescription(std::int32_t operation) {
    const QString sides = operation == game::Division ? QStringLiteral("dividende en ligne, diviseur en colonne")
                                                      : QStringLiteral("premier nombre en ligne, second en colonne");
    return QStringLiteral(
               "%1 : %2, part juste du premier coup dans chaque case, marquée \u2713 quand le fait est "
               "acquis et \u2022 quand il est en cours ; les flèches vont d'une case à l'autre, Tab passe "
               "à la suite")
        .arg(OperationName(operation), sides);
}

// The full account of one cell: the fact in words, its state, the first tries and the mean time,
// for instance "7 fois 8 : acquis ; 9 justes du premier coup sur 10 (90 %), temps moyen 2,3 s".
// The dates are added after it when they exist. A fact without any try has its own text in
// UnplayedDescription.
QString FactDescription(std::int32_t operation, const record::FactStats& fact) {
    QString text = QStringLiteral("%1 : %2 ; %3 juste%4 du premier coup sur %5 (%6), temps moyen %7")
                       .arg(SaidFact(operation, fact.a, fact.b), StateName(fact.state))
                       .arg(fact.rightFirstTime)
                       .arg(PluralS(fact.rightFirstTime))
                       .arg(fact.firstTries)
                       .arg(Percent(fact.ShareRight()))
                       .arg(Seconds(fact.MeanMs()));
    // A negative time means that the event has not been recorded. Both are needed, because the
    // sentence gives the date the fact was known and the delay since it was first tried.
    if (fact.firstKnown >= 0 && fact.firstSeen >= 0) {
        // The delay is counted between calendar days and not in hours: a fact first tried at 23:50
        // and known at 00:10 the next day took "1 jour", and one known the same day "0 jour". Both
        // moments are turned into local dates first.
        const QDate seen = QDateTime::fromMSecsSinceEpoch(fact.firstSeen).date();
        const QDate known = QDateTime::fromMSecsSinceEpoch(fact.firstKnown).date();
        text += QStringLiteral(" ; acquis le %1, %2 après le premier essai")
                    .arg(Date(known), Counted(seen.daysTo(known), QStringLiteral("jour"), QStringLiteral("jours")));
    }
    // A review date is said for known facts alone, and the check for a valid date avoids a
    // sentence that ends without one.
    if (fact.state == game::FactState::Known && fact.nextReview.isValid())
        text += QStringLiteral(" ; prochaine révision le %1").arg(Date(fact.nextReview));
    return text;
}

QString UnplayedDescription(std::int32_t operation, std::int32_t a, std::int32_t b) {
    return QStringLiteral("%1 : nouveau, pas encore joué").arg(SaidFact(operation, a, b));
}

// The number of errors is given by the caller and set against the first tries of the fact: 3
// missed out of 10 reads "7 × 8 : 3 erreurs sur 10, 4,2 s en moyenne".
QString MissedReview(std::int32_t operation, const record::FactStats& fact, int missed) {
    return QStringLiteral("%1 : %2 sur %3, %4 en moyenne")
        .arg(Fact(operation, fact.a, fact.b))
        .arg(Counted(missed, QStringLiteral("erreur"), QStringLiteral("erreurs")))
        .arg(fact.firstTries)
        .arg(Seconds(fact.MeanMs()));
}

QString SlowReview(std::int32_t operation, const record::FactStats& fact) {
    return QStringLiteral("%1 : juste, mais lent (%2 en moyenne)")
        .arg(Fact(operation, fact.a, fact.b))
        .arg(Seconds(fact.MeanMs()));
}

// Expects a fact whose review is due. The first test also takes in later dates, so a review still
// to come would be announced for today; the choice of facts belongs to the caller.
QString DueReview(std::int32_t operation, const record::FactStats& fact, const QDate& today) {
    if (fact.nextReview >= today)
        return QStringLiteral("%1 : acquis, à réviser aujourd'hui").arg(Fact(operation, fact.a, fact.b));
    // The year is left out to keep the line short, since the date is a recent one in ordinary use.
    return QStringLiteral("%1 : acquis, à réviser depuis le %2")
        .arg(Fact(operation, fact.a, fact.b), fact.nextReview.toString(QStringLiteral("dd/MM")));
}

QString KnownInRange(int known, int inRange) {
    return QStringLiteral("Acquis : %1 sur %2").arg(known).arg(inRange);
}

QString Day(const record::DayStats& day) {
    const QString date = day.day.toString(QStringLiteral("dd/MM"));
    // Leaves before the share is computed: with no problem that day, the division below would be
    // by zero.
    if (day.problems == 0) return QStringLiteral("%1 : pas de jeu").arg(date);
    // The conversion to double comes before the division, which would otherwise drop the fraction:
    // 7 right out of 8 must give 0.875, shown as "88 %", and not 0.
    return QStringLiteral("%1 : %2, %3 justes du premier coup, %4")
        .arg(date, Counted(day.problems, QStringLiteral("problème"), QStringLiteral("problèmes")),
             Percent(double(day.right) / day.problems),
             Counted(day.known, QStringLiteral("fait acquis"), QStringLiteral("faits acquis")));
}

// Puts the chart into words: first the period as a whole, then the line of each day, as made by
// Day. A period without any play has a shorter text in NoDayPlayed.
QString DaysSummary(int played, int days, int problems, double shareRight, int knownFirst, int knownLast,
                    const QStringList& dayLines) {
    // The places are filled in the pattern alone, and the day lines are joined on afterwards, so
    // the percent signs in them are never searched for places. The sign that Percent inserts at
    // place 4 is followed by a space and a letter, so the later calls do not take it for a place
    // either.
    return QStringLiteral(
               "%1 de jeu sur %2, %3, %4 justes du premier coup ; faits acquis : %5 le premier jour, "
               "%6 le dernier. ")
               .arg(Counted(played, QStringLiteral("jour"), QStringLiteral("jours")))
               .arg(days)
               .arg(Counted(problems, QStringLiteral("problème"), QStringLiteral("problèmes")))
               .arg(Percent(shareRight))
               .arg(knownFirst)
               .arg(knownLast) +
           dayLines.join(QStringLiteral(" ; ")) + QLatin1Char('.');
}

// Still gives the number of known facts, because it can be above zero when nothing was played in
// the period.
QString NoDayPlayed(int days, int known) {
    return QStringLiteral("Aucun jeu ces %1 derniers jours ; %2.")
        .arg(days)
        .arg(Counted(known, QStringLiteral("fait acquis"), QStringLiteral("faits acquis")));
}

const QString OperationGroup = QStringLiteral("Opération");
const QString Addition = QStringLiteral("a&ddition");
const QString Subtraction = QStringLiteral("s&oustraction");
const QString Multiplication = QStringLiteral("mu&ltiplication");
// Every letter of the word already reaches another control of the page or of the window:
// division is reached from the other operations by the arrows.
const QString Division = QStringLiteral("division");
const QString MaxNumberLabel = QStringLiteral("nombre max &utilisé");
const QString MaxNumberName = QStringLiteral("nombre max utilisé");
// The limit itself is not used: with 10, the numbers go from 0 to 9. The limit for divisions in
// DivisionNeedsLargest follows from this.
const QString MaxNumberMeaning = QStringLiteral("les nombres vont de 0 à ce nombre moins 1");
const QString MaxErrorsLabel = QStringLiteral("nombre d'erreurs ma&x");
const QString MaxErrorsName = QStringLiteral("nombre d'erreurs max");
// The number counts the error that ends the game, not those allowed before it: with 3, the third
// error loses.
const QString MaxErrorsMeaning = QStringLiteral("la partie est perdue à cette erreur-là");
const QString ToWinLabel = QStringLiteral("nombre d'o&pérations");
const QString ToWinName = QStringLiteral("nombre d'opérations");
const QString ToWinMeaning = QStringLiteral("bonnes réponses pour gagner");
const QString ConstantLabel = QStringLiteral("opération par un nombre &constant");
const QString ConstantName = QStringLiteral("nombre constant");
const QString ConstantMeaning = QStringLiteral("premier nombre de chaque opération, si la case est cochée");
const QString ClockLabel = QStringLiteral("&horloge");
const QString TimeLimitName = QStringLiteral("temps limite");
const QString TimeLimitMeaning = QStringLiteral("temps limite (secondes) pour toute la partie, si la case est cochée");
const QString SoundLabel = QStringLiteral("a&vec le son");
const QString PracticeLabel = QStringLiteral("Entraînement");
const QString PracticeRandom = QStringLiteral("au hasard");
const QString PracticeTargeted = QStringLiteral("ciblé");
const QString PracticeMeaning = QStringLiteral(
    "au hasard : chaque problème est tiré au hasard, comme dans le jeu ; ciblé : chaque problème est choisi "
    "d'après le bilan du joueur (un calcul manqué revient peu après, un calcul su revient les jours suivants)");
const QString ThresholdLabel = QStringLiteral("Seuil");

// Uses Counted, so a choice of one second would be written in the singular.
QString ThresholdChoice(std::int32_t seconds) {
    return Counted(seconds, QStringLiteral("seconde"), QStringLiteral("secondes"));
}

const QString ThresholdNone = QStringLiteral("aucun");
const QString ThresholdMeaning =
    QStringLiteral("une bonne réponse donnée dans ce temps compte comme sue ; « aucun » : seule la justesse compte");
const QString LockedLabel = QStringLiteral("Réglages verrouillés");
const QString LockedMeaning = QStringLiteral(
    "dans le jeu du joueur, « Paramètres du jeu » est grisé : seul l'Espace parents change ces réglages");
// The divisor starts at 1 because 0 cannot divide. With a limit of 2 the range 1 to 1 holds one
// divisor; with a limit of 1 it would be 1 to 0, which is empty, so no problem could be made.
const QString DivisionNeedsLargest =
    QStringLiteral("une division demande un nombre max utilisé d'au moins 2 (le diviseur va de 1 à ce nombre moins 1)");
// The same reason applied to a fixed number: as the divisor it cannot be 0.
const QString DivisionNeedsDivisor =
    QStringLiteral("une division demande un nombre constant d'au moins 1 : il est le diviseur");
const QString SettingsHint = QStringLiteral(
    "Ces réglages sont ceux de la prochaine partie du joueur, comme si vous aviez choisi les premiers dans "
    "« Paramètres du jeu » avant le premier problème. Une case vide ne change pas son réglage.");
const QString SaveButton = QStringLiteral("Enre&gistrer les réglages");

const QString ClassHint = QStringLiteral(
    "Chaque joueur, sa semaine depuis lundi et les calculs qu'il y a manqués le plus souvent. Entrée ou un double "
    "clic ouvre son bilan.");
const QString ClassName = QStringLiteral("Tous les joueurs");
const QString PupilColumn = QStringLiteral("Joueur");
const QString ProblemsColumn = QStringLiteral("Problèmes cette semaine");
const QString RightColumn = QStringLiteral("Justes du premier coup");
const QString MissedColumn = QStringLiteral("Les plus manqués");
const QString Nothing = QStringLiteral("–");

// For the column of most missed facts: "7 × 8 (3 erreurs)". The fact carries its own operation,
// since one cell can mix several.
QString MissedFact(const record::MissedFact& fact) {
    return QStringLiteral("%1 (%2)").arg(Fact(fact.operation, fact.a, fact.b),
                                         Counted(fact.missed, QStringLiteral("erreur"), QStringLiteral("erreurs")));
}

const QString AddCaption = QStringLiteral("Nouveau joueur");
const QString AddQuestion = QStringLiteral("Nom du joueur :");
const QString RenameCaption = QStringLiteral("Renommer");
const QString RemoveCaption = QStringLiteral("Supprimer un joueur");
const QString SaveCaption = QStringLiteral("Enregistrer les réglages");
const QString EraseCaption = QStringLiteral("Effacer le bilan");
const QString ExportCaption = QStringLiteral("Exporter le bilan");
// The file dialog reads the pattern in the parentheses to choose the files it lists, so it must
// survive any change of the words. The ending is the one ExportSuggested gives.
const QString ExportFilter = QStringLiteral("Fichiers CSV (*.csv)");

QString RenameQuestion(const QString& name) {
    return QStringLiteral("Nouveau nom de « %1 » :").arg(name);
}

QString SaveQuestion(const QString& name) {
    return QStringLiteral("Les réglages de « %1 » ont été changés sans être enregistrés. Les enregistrer ?").arg(name);
}

// Tells the parent everything that goes with the player: the games, the answers and the menu
// entry. It has to stay true to what the removal does, as the answer is given on the strength of
// it.
QString RemoveQuestion(const QString& name) {
    return QStringLiteral(
               "Supprimer « %1 » ? Son bilan, toutes ses parties et ses réponses, sera effacé aussi, et son entrée de "
               "menu retirée.")
        .arg(name);
}

QString EraseQuestion(const QString& name) {
    return QStringLiteral(
               "Effacer tout le bilan de « %1 » ? Ses parties et ses réponses seront perdues ; le joueur et ses "
               "réglages restent.")
        .arg(name);
}

// Works on a copy, since replace changes the string it is called on. A player named "Léa/Tom"
// gives "bilan-Léa-Tom.csv".
QString ExportSuggested(const QString& name) {
    // A "/" would make the name a path: the file is suggested in the dialog's own folder.
    return QStringLiteral("bilan-%1.csv").arg(QString(name).replace(QLatin1Char('/'), QLatin1Char('-')));
}

QString CannotStart(const QString& program) {
    return QStringLiteral("Le jeu (%1) ne peut pas être lancé.").arg(program);
}

// Typeset runs on the pattern and arg comes after it, here and in the messages that follow. In the
// other order, a name containing an ordinary space before a mark would be shown altered.
QString Added(const QString& name) {
    return Typeset(QStringLiteral("Nouveau joueur : « %1 », avec les réglages du début du jeu.")).arg(name);
}

QString Renamed(const QString& from, const QString& to) {
    return Typeset(QStringLiteral("« %1 » s'appelle maintenant « %2 ».")).arg(from, to);
}

QString Removed(const QString& name) {
    return Typeset(QStringLiteral("Joueur « %1 » supprimé, avec son bilan.")).arg(name);
}

QString Saved(const QString& name) {
    return Typeset(QStringLiteral("Les réglages de « %1 » sont enregistrés pour sa prochaine partie.")).arg(name);
}

// The player's name and the path are free text, so they go in with one call: a player called "%2"
// is shown by that name and does not receive the path.
QString Exported(const QString& name, const QString& file) {
    return Typeset(QStringLiteral("Le bilan de « %1 » est exporté dans « %2 ».")).arg(name, file);
}

QString Erased(const QString& name) {
    return Typeset(QStringLiteral("Le bilan de « %1 » est effacé ; le joueur et ses réglages restent.")).arg(name);
}

QString Started(const QString& name) {
    return Typeset(QStringLiteral("Le jeu de « %1 » est lancé.")).arg(name);
}

QString MenuEntryMade(const QString& name) {
    return Typeset(QStringLiteral("« %1 » a maintenant son entrée dans le menu des applications.")).arg(name);
}

QString MenuEntryRemoved(const QString& name) {
    return Typeset(QStringLiteral("L'entrée de menu de « %1 » est retirée.")).arg(name);
}

// The parents' code.

const QString CodeAskIntro = QStringLiteral("Un code parents protège Espace parents. Tapez-le pour entrer.");
const QString CodeAskLabel = QStringLiteral("&Code parents :");
const QString CodeAskEditName = QStringLiteral("Code parents");
const QString CodeAskOpen = QStringLiteral("&Entrer");
const QString CodeAskForgotten =
    QStringLiteral("Code oublié ? L'aide du jeu dit comment l'enlever (sujet « Le code parents »).");

// Anything from 1 down reads "Encore 1 essai", 0 included. When no try is left, the caller has to
// turn to CodeWaiting.
QString CodeWrong(int triesLeft) {
    return triesLeft > 1 ? QStringLiteral("Code incorrect. Encore %1 essais.").arg(triesLeft)
                         : QStringLiteral("Code incorrect. Encore 1 essai.");
}

// Zero seconds would also read "1 seconde", so the caller says CodeWaitOver once the wait has
// ended.
QString CodeWaiting(int seconds) {
    return seconds > 1 ? QStringLiteral("Trop d'essais : attendez encore %1 secondes.").arg(seconds)
                       : QStringLiteral("Trop d'essais : attendez encore 1 seconde.");
}

const QString CodeWaitOver = QStringLiteral("Vous pouvez essayer à nouveau.");

// Unlike CannotRead, the text adds no full stop after the cause, so it ends the way the cause
// passed in ends.
QString CodeUnreadable(const QString& cause) {
    return QStringLiteral("Le code parents ne peut pas être lu dans le bilan : %1").arg(cause);
}

const QString CodeSettingsTitle = QStringLiteral("Code parents");
const QString CodeStateNone = QStringLiteral("Aucun code parents : Espace parents s'ouvre sans code.");
const QString CodeStateSet =
    QStringLiteral("Un code parents protège Espace parents : il est demandé à chaque ouverture.");
const QString CodeStateServer = QStringLiteral(
    "Sur le serveur de l'école, Espace parents n'a pas de code parents : le mot de passe de l'enseignant le "
    "protège.");
const QString CodeWhatItIs = QStringLiteral(
    "Le code tient un enfant à l'écart d'Espace parents ; ce n'est pas un mot de passe du bilan, que toute "
    "personne ayant accès aux fichiers de ce compte peut lire.");
const QString CodeChooseButton = QStringLiteral("Dé&finir un code parents…");
// Shares the letter F with the button for a first code. The two suit opposite states, a code set
// or none, and must not be offered together, or Alt+F would be ambiguous.
const QString CodeChangeButton = QStringLiteral("Modi&fier le code parents…");
// Every letter of "Enlever le code parents" is taken on the settings page or by the window: Tab
// reaches the button from the one before it.
const QString CodeRemoveButton = QStringLiteral("Enlever le code parents…");
const QString CodeNewCaption = QStringLiteral("Code parents");
// The length is written again in CodePromptNew for the terminal, and both have to agree with the
// rule that checks the code.
const QString CodeNewIntro = QStringLiteral("Choisissez un code de 4 à 8 chiffres, et tapez-le deux fois.");
const QString CodeNewLabel = QStringLiteral("&Nouveau code :");
const QString CodeNewEditName = QStringLiteral("Nouveau code");
const QString CodeAgainLabel = QStringLiteral("&Le même, encore :");
const QString CodeAgainEditName = QStringLiteral("Le même code, encore");
const QString CodeNotTheSame = QStringLiteral("Les deux codes tapés ne sont pas les mêmes.");
const QString CodeRemoveQuestion =
    QStringLiteral("Enlever le code parents ? Espace parents s'ouvrira alors sans code.");

QString CodeNotKept(const QString& cause) {
    return QStringLiteral("Le changement du code parents n'a pas pu être enregistré : %1").arg(cause);
}

// The prompts end with a space and no line break, so that the answer is typed on the same line.
const QString CodePromptCurrent = QStringLiteral("Code parents : ");
const QString CodePromptNew = QStringLiteral("Nouveau code parents (4 à 8 chiffres) : ");
const QString CodePromptAgain = QStringLiteral("Le même code, encore : ");
const QString CodePromptForget = QStringLiteral(
    "Oublier le code parents de ce compte ? Espace parents s'ouvrira sans code. Tapez « oui » pour "
    "confirmer : ");
// The answer that CodePromptForget asks for. The word is also written out in that prompt and in
// CodeLineNotForgotten, so a change has to reach all three.
const QString CodeYes = QStringLiteral("oui");

// The terminal's version of CodeWrong, in lower case and without a full stop so that it can follow
// the program's name. It treats the last try in the same way.
QString CodeLineWrong(int triesLeft) {
    return triesLeft > 1 ? QStringLiteral("code parents incorrect (encore %1 essais)").arg(triesLeft)
                         : QStringLiteral("code parents incorrect (encore 1 essai)");
}

QString CodeLineWaiting(int seconds) {
    return seconds > 1 ? QStringLiteral("trop d'essais du code parents : attendez encore %1 secondes").arg(seconds)
                       : QStringLiteral("trop d'essais du code parents : attendez encore 1 seconde");
}

const QString CodeLineNoInput = QStringLiteral("le code parents est attendu sur l'entrée standard");
const QString CodeLineNotTheSame = QStringLiteral("les deux codes parents tapés ne sont pas les mêmes");
const QString CodeLineNotForgotten = QStringLiteral("le code parents est gardé : la réponse n'était pas « oui »");
const QString CodeLineServer = QStringLiteral("sur le serveur de l'école, Espace parents n'a pas de code parents");

const QString Program = QStringLiteral("vostrel-parents : ");
// Joined at program start from Program, which is why it must stay below it: constants in one
// source file are built from top to bottom.
const QString NoScreen = Program + QStringLiteral(
                                       "aucun écran pour afficher Espace parents (DISPLAY ou WAYLAND_DISPLAY à "
                                       "vérifier) ; lancez-le depuis une session de bureau.");

namespace {

// Appended to the messages about a badly formed command line. It begins with a space to follow the
// message and has to stay above the constants that add it, or they would be built from a string
// that does not exist yet. A new option must be listed here by hand.
const QString Usage = QStringLiteral(
    " (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --faits FICHIER --joueur NOM | --verifier |"
    " --ajouter NOM | --joueur NOM --regler CLE=VALEUR... | --code-parents | --sans-code-parents |"
    " --oublier-code-parents])");

}  // namespace

const QString ExportNeedsFile = QStringLiteral("--exporter attend le nom du fichier") + Usage;
const QString PlayerNeedsName = QStringLiteral("--joueur attend le nom du joueur") + Usage;
const QString PlayerOnlyWithExport = QStringLiteral("--joueur ne va qu'avec --exporter, --faits ou --regler") + Usage;
const QString VerifyNotWithExport = QStringLiteral("--verifier ne va pas avec --exporter") + Usage;
const QString FactsNeedsFile = QStringLiteral("--faits attend le nom du fichier") + Usage;
const QString FactsNeedsPlayer = QStringLiteral("--faits attend --joueur NOM") + Usage;
const QString FactsNotWithExport = QStringLiteral("--faits ne va pas avec --exporter") + Usage;
const QString VerifyNotWithFacts = QStringLiteral("--verifier ne va pas avec --faits") + Usage;
// Arguments can be seen in the system's list of processes and stay in the shell's history, unlike
// what is read from standard input. The usage text is not added, nor to the messages below about a
// file or player name, since the form of the command is not what they are about.
const QString CodeNotOnCommandLine =
    QStringLiteral("le code parents se lit sur l'entrée standard, jamais sur la ligne de commande");
const QString FileNameNotUtf8 = QStringLiteral("le nom du fichier n'est pas un texte UTF-8 valide");
const QString FileNameEmpty = QStringLiteral("le nom du fichier est vide");
const QString PlayerNameNotUtf8 = QStringLiteral("le nom du joueur n'est pas un texte UTF-8 valide");
const QString AddNeedsName = QStringLiteral("--ajouter attend le nom du joueur") + Usage;
const QString AddAlone = QStringLiteral("--ajouter ne va avec aucune autre option") + Usage;
const QString SettingNeedsValue = QStringLiteral("--regler attend CLE=VALEUR") + Usage;
const QString SettingsNeedPlayer = QStringLiteral("--regler attend --joueur NOM, le joueur à régler") + Usage;
const QString SettingsOnlyWithPlayer = QStringLiteral("--regler ne va qu'avec --joueur") + Usage;

QString SettingTwice(const QString& key) {
    return QStringLiteral("--regler : la clé « %1 » est donnée deux fois").arg(key);
}

QString SettingNotAssignment(const QString& argument) {
    return QStringLiteral("--regler attend CLE=VALEUR, pas %1").arg(argument);
}

// The keys are spelled out in the message, so a key added to or removed from those accepted has to
// be changed here too.
QString UnknownSettingKey(const QString& key) {
    return QStringLiteral(
               "--regler : clé inconnue %1 (operation, nombre_max, constante, horloge, erreurs_max, pour_gagner, son, "
               "entrainement, seuil ou verrouille)")
        .arg(key);
}

// Takes the whole argument as typed, so the parent sees which assignment is meant, and one of the
// Expected texts below, which are worded to complete "la valeur attendue est".
QString BadSettingValue(const QString& argument, const QString& expected) {
    return QStringLiteral("--regler %1 : la valeur attendue est %2").arg(argument, expected);
}

const QString ExpectedOperation = QStringLiteral("addition, soustraction, multiplication ou division");
const QString ExpectedNumber = QStringLiteral("un nombre entier");
const QString ExpectedNumberOrNo = QStringLiteral("un nombre entier ou non");
const QString ExpectedSecondsOrNo = QStringLiteral("un nombre de secondes ou non");
const QString ExpectedYesOrNo = QStringLiteral("oui ou non");
const QString ExpectedPractice = QStringLiteral("hasard ou cible");
// The accepted numbers are written into the text and have to match the thresholds that are really
// offered. The word "aucun" is the one the window shows in ThresholdNone.
const QString ExpectedThreshold = QStringLiteral("2, 3, 6, 12 (secondes) ou aucun");

// The option is put in first and the usage added after, so arg searches the short pattern alone.
// The next three functions are built the same way.
QString OnlyOnce(const QString& option) {
    return QStringLiteral("%1 ne peut être donné qu'une fois").arg(option) + Usage;
}

QString Alone(const QString& option) {
    return QStringLiteral("%1 ne va avec aucune autre option").arg(option) + Usage;
}

QString UnknownOption(const QString& option) {
    return QStringLiteral("option inconnue %1").arg(option) + Usage;
}

QString UnexpectedArgument(const QString& argument) {
    return QStringLiteral("argument inattendu %1").arg(argument) + Usage;
}

QString UnknownPlayer(const QString& name) {
    return QStringLiteral("aucun joueur « %1 » dans le bilan").arg(name);
}

QString IsTheRecord(const QString& output) {
    return QStringLiteral("« %1 » est le bilan lui-même : il ne peut pas être remplacé par l'export").arg(output);
}

QString NotWrittenWhole(const QString& file) {
    return QStringLiteral("« %1 » ne peut pas être écrit en entier : disque plein ou taille de fichier limitée")
        .arg(file);
}

QString CannotWrite(const QString& file, const QString& cause) {
    return QStringLiteral("« %1 » ne peut pas être écrit : %2").arg(file, cause);
}

QString RecordDamaged(const QString& file) {
    return QStringLiteral("le bilan « %1 » est endommagé").arg(file);
}

QString RecordUnreadable(const QString& file, const QString& cause) {
    return QStringLiteral("le bilan « %1 » ne peut pas être lu : %2").arg(file, cause);
}

// The server's counterpart of RecordUnreadable: it has no file path to quote, so a description of
// the connection takes its place. RecordUnchanged and ServerUnchanged form the same pair for
// writing.
QString ServerUnreadable(const QString& description, const QString& cause) {
    return QStringLiteral("le bilan du serveur de l'école (%1) ne peut pas être lu : %2").arg(description, cause);
}

QString RecordUnchanged(const QString& file, const QString& cause) {
    return QStringLiteral("le bilan « %1 » ne peut pas être modifié : %2").arg(file, cause);
}

QString ServerUnchanged(const QString& description, const QString& cause) {
    return QStringLiteral("le bilan du serveur de l'école (%1) ne peut pas être modifié : %2").arg(description, cause);
}

QString WindowRecordUnreadable(const QString& cause) {
    return QStringLiteral("le bilan ne peut pas être lu : %1").arg(cause);
}

QString ProgramNotAbsolute(const QString& program) {
    return QStringLiteral("le programme « %1 » n'est pas donné par son chemin complet").arg(program);
}

QString FolderCannotBeMade(const QString& folder) {
    return QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(folder);
}

QString MenuEntryCannotBeWritten(const QString& file, const QString& cause) {
    return QStringLiteral("l'entrée de menu « %1 » ne peut pas être écrite : %2").arg(file, cause);
}

// The name goes in as it stands. Nothing is escaped here, so whatever the menu entry's file format
// requires is left to the code that writes it; the same holds for MenuEntryComment.
QString MenuEntryName(const QString& name) {
    return QStringLiteral("VOSTREL – ") + name;
}

QString MenuEntryComment(const QString& name) {
    return QStringLiteral("Les parties de calcul de %1, avec ses réglages").arg(name);
}

}  // namespace words

}  // namespace parents
