#pragma once
// The school's setting: the PostgreSQL server that keeps a class's record, named by the key
// "serveur" of the group [bilan] in vostrel.conf, a system-wide file of the XDG configuration
// folders (/etc/xdg/vostrel/vostrel.conf), which the user's own ($XDG_CONFIG_HOME, by default
// ~/.config) overrides. Its value is a libpq connection string naming the server, the database
// and the role; the password is never in it but in libpq's own ~/.pgpass (or $PGPASSFILE).
// Without the setting the record is the SQLite file of the user's data folder.
//
// Only a player's game and the parents' program read it. What is logged of a server is its host
// and database, never the whole connection string.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace record {

// A PostgreSQL server, as a connection string's keywords: those Qt's driver takes as fields,
// and every other one as it was given.
struct ServerAddress {
    QString host;  // a host name, an address or a socket folder; several, comma-separated
    int port = -1;
    QString database;
    QString user;
    // Every other keyword with its value, in the order given (sslmode, connect_timeout...).
    std::vector<std::pair<QString, QString>> options;

    // The option's value, or none.
    std::optional<QString> Option(const QString& keyword) const;
    // What may be logged: "host H, database D, role R".
    QString Description() const;
    // The same for a person to read, in French: "serveur H, base D, rôle R".
    QString Shown() const;
    bool operator==(const ServerAddress&) const = default;
};

// The keywords of a libpq connection string ("keyword=value ..." or a postgresql:// address),
// read by libpq itself (PQconninfoParse: what it reads is what connects), loaded for it. Or, in
// French, the one line that says why it cannot be used, naming the keyword at fault but never
// quoting a value: libpq refuses it (an unknown keyword, a quote not closed, a malformed
// address), it holds a NUL, or it holds a password (the keyword, or one in the address).
std::variant<ServerAddress, QString> ParseConnectionString(const QString& text);

// The configuration files, most important first: the user's folder ($XDG_CONFIG_HOME, or
// ~/.config when unset, empty or relative), then each folder of $XDG_CONFIG_DIRS (or /etc/xdg).
QStringList ConfigFiles();

// The value of `key` in `group` of an INI file: none when the file (a regular file: nothing
// else is opened), the group or the key is missing. Lines starting with '#' or ';' are
// comments; blanks around the key and the value go, and a byte order mark at the start.
std::optional<QString> IniValue(const QString& file, const QString& group, const QString& key);

// The value of [bilan] serveur in the first of `files` that sets it, and that file in `from`:
// none when none sets it, or when that file sets it empty.
std::optional<QString> SchoolSetting(const QStringList& files = ConfigFiles(), QString* from = nullptr);

// The server named by the first of `files` that sets [bilan] serveur: none when none sets it,
// when that file sets it empty (the user's own record, whatever the system says), and when it
// cannot be used (unreadable, or holding a password): then a warning says why, without the value.
std::optional<ServerAddress> SchoolServer(const QStringList& files = ConfigFiles());

// The server Espace parents reads a class from: the one the user's own file (the first of
// `files`) names, the teacher's. The system's setting names the class machines' role, which
// may read no answer: an account that has only that one (a parent's, or a teacher's own on a
// class machine) sees its own file, where its games are recorded too.
std::optional<ServerAddress> TeachersServer(const QStringList& files = ConfigFiles());

}  // namespace record
