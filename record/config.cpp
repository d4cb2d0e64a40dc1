#include "config.h"

#include "log.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace record {

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Puts a keyword where Qt's driver wants it: a field, or an option.
void Take(ServerAddress& server, const QString& keyword, const QString& value) {
    bool isNumber = false;
    const int port = value.toInt(&isNumber);
    if (keyword == QLatin1String("host"))
        server.host = value;
    else if (keyword == QLatin1String("dbname"))
        server.database = value;
    else if (keyword == QLatin1String("user"))
        server.user = value;
    else if (keyword == QLatin1String("port") && isNumber && port > 0 && port < 65536)
        server.port = port;
    else {
        // A later keyword overrides an earlier one, as libpq reads them.
        for (auto& [k, v] : server.options)
            if (k == keyword) {
                v = value;
                return;
            }
        server.options.emplace_back(keyword, value);
    }
}

bool IsKeyword(const QString& keyword) {
    if (keyword.isEmpty()) return false;
    for (const QChar c : keyword)
        if (!(c.isLower() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

std::variant<ServerAddress, QString> ParseKeywords(const QString& text) {
    ServerAddress server;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && IsBlank(text[i])) ++i;
        if (i == n) return server;
        QString keyword;
        while (i < n && text[i] != QLatin1Char('=') && !IsBlank(text[i])) keyword += text[i++];
        while (i < n && IsBlank(text[i])) ++i;
        if (i == n || text[i] != QLatin1Char('=') || !IsKeyword(keyword))
            return QStringLiteral("the connection string is not keyword=value pairs");
        ++i;
        while (i < n && IsBlank(text[i])) ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i == n) return QStringLiteral("a quoted value of the connection string is not closed");
                if (text[i] == QLatin1Char('\'')) break;
                if (text[i] == QLatin1Char('\\') && i + 1 < n) ++i;
                value += text[i++];
            }
            ++i;
        } else {
            while (i < n && !IsBlank(text[i])) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n) ++i;
                value += text[i++];
            }
        }
        Take(server, keyword, value);
    }
}

QString Decoded(const QString& part) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
}

// postgresql://[user[:password]@][host[:port][,...]][/dbname][?keyword=value&...]
std::variant<ServerAddress, QString> ParseUri(QString rest) {
    ServerAddress server;
    QString query;
    if (const qsizetype mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        authority = rest.left(slash);
        if (slash + 1 < rest.size()) Take(server, QStringLiteral("dbname"), Decoded(rest.mid(slash + 1)));
    }
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        const QString user = colon >= 0 ? userInfo.left(colon) : userInfo;
        if (!user.isEmpty()) Take(server, QStringLiteral("user"), Decoded(user));
        if (colon >= 0) Take(server, QStringLiteral("password"), Decoded(userInfo.mid(colon + 1)));
    }
    // Hosts, each with its port; an address in brackets may hold colons.
    QStringList hosts;
    QStringList ports;
    for (const QString& hostAndPort : authority.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString host = hostAndPort;
        QString port;
        const qsizetype close = hostAndPort.lastIndexOf(QLatin1Char(']'));
        const qsizetype colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
        if (colon > close) {
            host = hostAndPort.left(colon);
            port = hostAndPort.mid(colon + 1);
        }
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
        hosts << Decoded(host);
        ports << port;
    }
    if (!hosts.isEmpty()) Take(server, QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    ports.removeAll(QString());
    if (!ports.isEmpty()) Take(server, QStringLiteral("port"), ports.join(QLatin1Char(',')));
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString keyword = Decoded(pair.left(equals));
        if (equals < 0 || !IsKeyword(keyword))
            return QStringLiteral("a parameter of the server's address is not keyword=value");
        Take(server, keyword, Decoded(pair.mid(equals + 1)));
    }
    return server;
}

QString ConfigHome() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base;
}

}  // namespace

std::optional<QString> ServerAddress::Option(const QString& keyword) const {
    for (const auto& [k, v] : options)
        if (k == keyword) return v;
    return std::nullopt;
}

QString ServerAddress::Description() const {
    return QStringLiteral("host %1, database %2")
        .arg(host.isEmpty() ? QStringLiteral("(default)") : host,
             database.isEmpty() ? QStringLiteral("(default)") : database);
}

std::variant<ServerAddress, QString> ParseConnectionString(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (trimmed.startsWith(scheme)) return ParseUri(trimmed.mid(scheme.size()));
    return ParseKeywords(trimmed);
}

QStringList ConfigFiles() {
    QStringList folders{ConfigHome()};
    QStringList system = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    system.erase(
        std::remove_if(system.begin(), system.end(), [](const QString& f) { return !QDir::isAbsolutePath(f); }),
        system.end());
    if (system.isEmpty()) system << QStringLiteral("/etc/xdg");
    folders << system;
    QStringList files;
    for (const QString& folder : folders) files << folder + QStringLiteral("/vostrel/vostrel.conf");
    return files;
}

std::optional<QString> IniValue(const QString& file, const QString& group, const QString& key) {
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    std::optional<QString> value;
    QString current;
    // A settings file is a few lines: anything longer is not read past its first 64 KiB.
    const QStringList lines = QString::fromUtf8(ini.read(64 * 1024)).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current != group || line.left(equals).trimmed() != key) continue;
        value = line.mid(equals + 1).trimmed();
    }
    return value;
}

std::optional<ServerAddress> SchoolServer(const QStringList& files) {
    for (const QString& file : files) {
        const std::optional<QString> value = IniValue(file, QStringLiteral("bilan"), QStringLiteral("serveur"));
        if (!value) continue;
        if (value->isEmpty()) return std::nullopt;
        auto parsed = ParseConnectionString(*value);
        if (const QString* problem = std::get_if<QString>(&parsed)) {
            qCWarning(LogRecord, "the server named in %s is not used: %s", qUtf8Printable(file),
                      qUtf8Printable(*problem));
            return std::nullopt;
        }
        ServerAddress server = std::get<ServerAddress>(std::move(parsed));
        if (server.Option(QStringLiteral("password"))) {
            qCWarning(LogRecord,
                      "the server named in %s is not used: its setting holds a password, which belongs in"
                      " ~/.pgpass",
                      qUtf8Printable(file));
            return std::nullopt;
        }
        return server;
    }
    return std::nullopt;
}

}  // namespace record
