/*
 * Finds the class server's connection string in the INI files and turns it into a ServerAddress or
 * a reason for refusing it. ConfigFiles gives the order of search, IniValue reads one file,
 * SchoolSetting stops at the first that has the key, and Read passes the text to libpq through
 * Parse. A refusal carries two wordings: ParseConnectionString returns the French one,
 * SchoolServer logs the English one. No result is kept between calls, so each call reads the files
 * again.
 */
#include "config.h"

#include "libpq.h"
#include "log.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

// Why a setting is not used: in French for the person who reads it (the verifier, Espace
// parents), in English for the log. Neither quotes the setting: it may hold a secret.
struct Problem {
    QString french;
    QString english;
};

// A keyword the setting names, as it may be shown: a word of libpq's shape, never a text that
// might be something else pasted there.
bool IsShowable(const QString& keyword) {
    // At most forty lower-case letters and underscores: "connect_timeout" passes, while "Host",
    // "ssl2" and an empty word do not.
    if (keyword.isEmpty() || keyword.size() > 40) return false;
    for (const QChar c : keyword)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_'))) return false;
    return true;
}

// The keywords of a "keyword=value ..." text, or of a postgresql:// address's parameters, as
// far as they can be told apart: for naming the one libpq does not know.
QStringList Keywords(const QString& text) {
    QStringList keywords;
    const qsizetype query = text.indexOf(QLatin1Char('?'));
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        if (query < 0) return keywords;
        // The pairs are split before the percent signs are decoded, so an encoded "&" or "="
        // inside a name does not cut it in two. "?sslmode=require&foo=1" gives "sslmode" and
        // "foo".
        for (const QString& pair : text.mid(query + 1).split(QLatin1Char('&')))
            keywords << QString::fromUtf8(
                QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 0, 0).toUtf8()));
        return keywords;
    }
    // Collects a name up to "=", then skips the value up to the first blank outside quotes; a
    // backslash steps over the character after it, so an escaped apostrophe opens or closes
    // nothing. "host=a port = 5" gives "host" and "port". Words with no "=" between them stay
    // joined, as "foo port", which IsShowable turns down for its blank.
    bool inQuote = false;
    bool inValue = false;
    QString word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inValue) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('\''))
                inQuote = !inQuote;
            else if (!inQuote && c.isSpace())
                inValue = false;
        } else if (c == QLatin1Char('=')) {
            keywords << word.trimmed();
            word.clear();
            inValue = true;
            // Blanks after "=" belong to no value.
            while (i + 1 < text.size() && text[i + 1].isSpace()) ++i;
        } else {
            word += c;
        }
    }
    // A last word with no "=" after it is not in the list, so a text without any "=" gives an
    // empty one.
    return keywords;
}

// libpq's reading of `text`, or why it refuses it.
std::variant<PQconninfoOption*, Problem> Parse(const PqLibrary& pq, const QString& text) {
    // On success the caller owns the returned array and must give it back with PQconninfoFree.
    char* error = nullptr;
    PQconninfoOption* options = pq.PQconninfoParse(text.toUtf8().constData(), &error);
    // libpq's message may quote the text, and is in the language of the machine: not used.
    if (error) pq.PQfreemem(error);
    if (options) return options;
    // Each name is tried alone with an empty value. The parser does not judge values, so a refusal
    // here points at the name: for "hostt=db", the text "hostt=''" is refused and "hostt" is the
    // word reported. The first unknown name ends the search.
    for (const QString& keyword : Keywords(text)) {
        char* alone = nullptr;
        PQconninfoOption* known = pq.PQconninfoParse((keyword.toUtf8() + "=''").constData(), &alone);
        if (alone) pq.PQfreemem(alone);
        if (known) {
            pq.PQconninfoFree(known);
            continue;
        }
        if (IsShowable(keyword))
            return Problem{QStringLiteral("le réglage « %1 » n'est pas un réglage de libpq").arg(keyword),
                           QStringLiteral("libpq knows no keyword \"%1\"").arg(keyword)};
        return Problem{QStringLiteral("un des mots du réglage n'est pas un réglage de libpq"),
                       QStringLiteral("a keyword is not one of libpq's")};
    }
    // Every name found was known to libpq, or none was found, so what is left to blame is the
    // shape of the text.
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")))
        return Problem{QStringLiteral("l'adresse postgresql:// est mal formée (voyez la documentation de libpq)"),
                       QStringLiteral("the postgresql:// address is malformed")};
    return Problem{QStringLiteral("le réglage n'est pas une suite de « mot=valeur » (un « = » manque, ou une apostrophe"
                                  " n'est pas fermée)"),
                   QStringLiteral("the connection string is not keyword=value pairs")};
}

std::variant<ServerAddress, Problem> Read(const QString& value) {
    const QString text = value.trimmed();
    // Tested before libpq sees the text: it takes a C string and would read only the part before
    // the NUL.
    if (text.contains(QChar(0)))
        return Problem{QStringLiteral("le réglage contient un caractère nul"),
                       QStringLiteral("the connection string holds a NUL character")};
    const PqLibrary* pq = Pq();
    if (!pq)
        return Problem{
            QStringLiteral("la bibliothèque de PostgreSQL (libpq.so.5, paquet libpq5) ne peut pas être chargée"),
            QStringLiteral("libpq (libpq.so.5) cannot be loaded")};
    auto parsed = Parse(*pq, text);
    if (Problem* problem = std::get_if<Problem>(&parsed)) return std::move(*problem);
    PQconninfoOption* const options = std::get<PQconninfoOption*>(parsed);
    ServerAddress server;
    bool password = false;
    // The array has an entry for every keyword libpq knows and ends with one whose keyword is
    // null. A null val means the text did not set that keyword; an empty val means it was set to
    // nothing, which still counts as set, for a password too.
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const QString keyword = QString::fromUtf8(o->keyword);
        const QString v = QString::fromUtf8(o->val);
        // One number from 1 to 65535 fills the port field. "5432,5433" is no number and "70000" is
        // out of range, so both fall to the last branch and stay in options as text.
        bool isNumber = false;
        const int port = v.toInt(&isNumber);
        if (keyword == QLatin1String("password"))
            password = true;
        else if (keyword == QLatin1String("host"))
            server.host = v;
        else if (keyword == QLatin1String("dbname"))
            server.database = v;
        else if (keyword == QLatin1String("user"))
            server.user = v;
        else if (keyword == QLatin1String("port") && isNumber && port > 0 && port < 65536)
            server.port = port;
        else
            server.options.emplace_back(keyword, v);
    }
    // Freed before the password test so that both ways out release the array; the server's strings
    // are copies and outlive it.
    pq->PQconninfoFree(options);
    if (password)
        return Problem{
            QStringLiteral("le réglage contient un mot de passe (« password », ou après « : » dans une adresse"
                           " postgresql://) : il va dans le fichier ~/.pgpass du compte"),
            QStringLiteral("its setting holds a password (keyword password), which belongs in ~/.pgpass")};
    return server;
}

QString ConfigHome() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base;
}

}  // namespace

// In an address made by Read, this finds what has no field of its own, and a port that did not fit
// its field. A keyword set to nothing gives an empty string, not none.
std::optional<QString> ServerAddress::Option(const QString& keyword) const {
    for (const auto& [k, v] : options)
        if (k == keyword) return v;
    return std::nullopt;
}

// The three values go in through one call to arg, so a "%2" inside a host name is not taken for a
// place to fill.
QString ServerAddress::Description() const {
    return QStringLiteral("host %1, database %2, role %3")
        .arg(host.isEmpty() ? QStringLiteral("(default)") : host,
             database.isEmpty() ? QStringLiteral("(default)") : database,
             user.isEmpty() ? QStringLiteral("(the account's name)") : user);
}

QString ServerAddress::Shown() const {
    return QStringLiteral("serveur %1, base %2, rôle %3")
        .arg(host.isEmpty() ? QStringLiteral("de cette machine") : host,
             database.isEmpty() ? QStringLiteral("du nom du rôle") : database,
             user.isEmpty() ? QStringLiteral("du nom du compte") : user);
}

std::variant<ServerAddress, QString> ParseConnectionString(const QString& text) {
    auto read = Read(text);
    if (Problem* problem = std::get_if<Problem>(&read)) return problem->french;
    return std::get<ServerAddress>(std::move(read));
}

QStringList ConfigFiles() {
    QStringList folders{ConfigHome()};
    QStringList system = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    system.erase(
        std::remove_if(system.begin(), system.end(), [](const QString& f) { return !QDir::isAbsolutePath(f); }),
        system.end());
    // Also reached when every folder named was relative: "etc:conf" ends up the same as an unset
    // variable.
    if (system.isEmpty()) system << QStringLiteral("/etc/xdg");
    folders << system;
    QStringList files;
    for (const QString& folder : folders) files << folder + QStringLiteral("/vostrel/vostrel.conf");
    return files;
}

std::optional<QString> IniValue(const QString& file, const QString& group, const QString& key) {
    // Only a regular file: opening a FIFO put there would wait for a writer for ever, and the
    // game with it.
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    QFile ini;
    // The type is asked of the open descriptor, not of the path, so the file tested is the file
    // read. Until ini has opened it the descriptor must be closed by hand; after that
    // AutoCloseHandle leaves it to ini.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !ini.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::optional<QString> value;
    QString current;
    // A settings file is a few lines: anything longer is not read past its first 64 KiB. An
    // editor's byte order mark before the first line is no part of it.
    QString text = QString::fromUtf8(ini.read(64 * 1024));
    if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Trimming also removes the carriage return of a file with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Cut at the first "=" because the value has its own: "serveur = host=db port=5433" gives
        // the key "serveur" and the value "host=db port=5433".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current != group || line.left(equals).trimmed() != key) continue;
        // The loop goes on after a match, so when a key is repeated in its group the last line
        // wins.
        value = line.mid(equals + 1).trimmed();
    }
    return value;
}

std::optional<QString> SchoolSetting(const QStringList& files, QString* from) {
    for (const QString& file : files) {
        std::optional<QString> value = IniValue(file, QStringLiteral("bilan"), QStringLiteral("serveur"));
        // A file that is absent or cannot be read is passed over like one that lacks the key.
        if (!value) continue;
        if (from) *from = file;
        // An empty value ends the search instead of moving on, and from already names the file
        // that decided it.
        if (value->isEmpty()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<ServerAddress> SchoolServer(const QStringList& files) {
    QString file;
    const std::optional<QString> value = SchoolSetting(files, &file);
    if (!value) return std::nullopt;
    auto read = Read(*value);
    if (const Problem* problem = std::get_if<Problem>(&read)) {
        qCWarning(LogRecord, "the server named in %s is not used: %s", qUtf8Printable(file),
                  qUtf8Printable(problem->english));
        return std::nullopt;
    }
    return std::get<ServerAddress>(std::move(read));
}

std::optional<ServerAddress> TeachersServer(const QStringList& files) {
    // With an empty list, mid gives an empty list again and the answer is none.
    return SchoolServer(files.mid(0, 1));
}

}  // namespace record
