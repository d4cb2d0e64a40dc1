#pragma once
// A player's own menu entry, "VOSTREL – NOM", in the user's applications folder: a desktop
// entry whose command starts exactly that player's game, whatever characters the name holds
// (quotes, per cents, backslashes, a leading dash), as the desktop entry specification quotes
// and escapes them.

#include <QString>
#include <QStringList>

#include <optional>

namespace parents {

// $XDG_DATA_HOME/applications, or ~/.local/share/applications when XDG_DATA_HOME is unset,
// empty or not an absolute path.
QString ApplicationsFolder();

// The file of the player's entry in `folder`: "io.github.vostrel.Vostrel.joueur-<16 hex digits of
// the SHA-256 of the name in UTF-8>.desktop", so the same name always gives the same file, two
// names never share one, and no name can lead out of `folder`.
QString MenuEntryFile(const QString& folder, const QString& name);

// The desktop entry's text for the player, starting `program` (an absolute path) with the one
// argument "--joueur=NAME" (a name that begins with a dash stays a name). Name
// "VOSTREL – NAME", the game's icon, categories and window class.
QString MenuEntryText(const QString& name, const QString& program);

// The command's arguments as a desktop would read them back from an Exec value as the file
// holds it (what follows "Exec="): the string value's escapes undone, then the command's
// quoting, field codes left out and "%%" read as "%". What the entry really starts; empty
// for a value that the desktop entry format does not allow (an unknown escape, an unclosed
// quote, a reserved character outside quotes, a field code inside them).
QStringList ExecArguments(const QString& execValue);

// Writes the entry, making `folder` when missing, replacing an older entry of the player at
// once (a link in its place is replaced, never followed), and returns none, or what went wrong
// (French): a name that the name rule refuses, a program not given by its full path, a folder
// or a file that cannot be written.
std::optional<QString> WriteMenuEntry(const QString& folder, const QString& name, const QString& program);
// Removes the player's entry, if there is one.
void RemoveMenuEntry(const QString& folder, const QString& name);
bool HasMenuEntry(const QString& folder, const QString& name);

}  // namespace parents
