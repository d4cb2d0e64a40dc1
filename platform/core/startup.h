#pragma once
// What the program settles at start, before its windows exist: the window system it runs on,
// and the folder its relative file names are read from.

#include <QString>
#include <QStringList>

namespace platform {

// The game places its windows at fixed spots on the screen, which a Wayland client cannot do.
// On a Wayland desktop with XWayland (DISPLAY set) the program therefore runs as an X11 client,
// unless the user chose a platform with QT_QPA_PLATFORM; without XWayland, or when its server
// cannot be reached, it runs as a Wayland client. To be called before the application object
// is made.
void PreferX11OnWayland();

// The folder the game's relative names ("bitmap\..." and "vostrel.hlp") are read from: the
// current folder when it holds a "bitmap" folder (a copy of the data kept there by a parent
// is used as it is); otherwise the first of candidates, each relative to the program's folder
// ("." being that folder itself), that holds one; otherwise the current folder, where the game
// then reports the files it cannot find.
QString DataFolder(const QString& current, const QString& programFolder, const QStringList& candidates);

// Makes that folder the current folder, as a launcher's working folder would. Called once at
// start; nothing else changes the current folder.
void EnterDataFolder(const QString& programFolder, const QStringList& candidates);

}  // namespace platform
