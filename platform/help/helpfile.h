#pragma once
// The game's help file "vostrel.hlp": its format and its reader, which needs no window.
//
// The help file is UTF-8 text made of topics:
//
//     VOSTREL-AIDE 1                      first line, exactly (a byte order mark is allowed)
//     free text up to the first topic     ignored: notes for whoever edits the file
//     @sujet jouer                        a topic starts: its name, [a-z0-9-], 1 to 64 characters
//     @titre Comment jouer                its title in the contents (required, once)
//     @index Entrée; bouton vert          index keywords, separated by ";" (any number of lines)
//     Markdown text...                    the body, every other line up to the next "@sujet"
//
// A body links to another topic with [text](#name). A body line that must begin with "@"
// is written with "@@". Lines may end with CR LF. Nothing else begins with "@".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct HelpTopic {
    QString id;
    QString title;
    QStringList keywords;
    QString body;  // Markdown
};

enum class HelpFileStatus {
    Read,        // topics holds every topic of the file, in file order
    CannotOpen,  // missing, not a plain file, or not readable
    Unreadable,  // opened but not a help file of this game; detail says why (in French)
};

struct HelpBook {
    HelpFileStatus status = HelpFileStatus::Read;
    QList<HelpTopic> topics;
    QString detail;
};

// Largest help file accepted; anything larger is refused, never read whole.
inline constexpr qint64 MaxHelpFileBytes = 1024 * 1024;

// Reads the help text. Never throws; a malformed text gives Unreadable with no topics.
HelpBook ParseHelpText(const QByteArray& bytes);

// Reads the help file named as the game names files ("\" separates folders), relative to the
// current folder. Never throws.
HelpBook ReadHelpFile(const QString& name);

// The French sentence the viewer shows when a help file cannot be shown, e.g.
// "Impossible d'ouvrir le fichier d'aide vostrel.hlp.". Empty for a file that was read.
QString HelpProblemMessage(const QString& name, const HelpBook& book);

}  // namespace platform
