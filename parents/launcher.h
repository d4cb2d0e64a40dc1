#pragma once
// A player's own menu entry, "VOSTREL – NOM", in the user's applications folder: a desktop
// entry whose command starts exactly that player's game, whatever characters the name holds
// (quotes, per cents, backslashes, a leading dash), as the desktop entry specification quotes
// and escapes them.

#include <QString>
#include <QStringList>

#include <optional>

namespace parents {

// $XDG_DATA_HOME/applications, or ~/.local/share/applications.
QString ApplicationsFolder();

// The file of the player's entry in `folder`; the same name always gives the same file, and
// two names never share one.
QString MenuEntryFile(const QString& folder, const QString& name);

// The desktop entry's text for the player, starting `program` (an absolute path).
QString MenuEntryText(const QString& name, const QString& program);

// The command's arguments as a desktop would read them back from an Exec value (the
// specification's unquoting, field codes left out): what the entry really starts.
QStringList ExecArguments(const QString& execValue);

// Writes the entry (replacing it atomically) and returns none, or what went wrong (French).
std::optional<QString> WriteMenuEntry(const QString& folder, const QString& name, const QString& program);
// Removes the player's entry, if there is one.
void RemoveMenuEntry(const QString& folder, const QString& name);
bool HasMenuEntry(const QString& folder, const QString& name);

}  // namespace parents
