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

// Watches the making of the application object. Where there is no screen to show the program
// on (no display set, or one that cannot be reached), Qt would print its own English lines and
// abort; instead the program's own line, `noScreen` (French, naming the program), is said on
// standard error and the process ends with status 1. What Qt says while starting on a screen it
// can use is passed on once the start has succeeded.
class ScreenCheck {
public:
    explicit ScreenCheck(const QString& noScreen);
    ~ScreenCheck();
    ScreenCheck(const ScreenCheck&) = delete;
    ScreenCheck& operator=(const ScreenCheck&) = delete;
    // The application object exists: the messages held back go out as usual.
    void Passed();
};

// The game keeps nothing between runs and reads no setting: Qt's own settings (the file
// dialog's history, its last folder and its sidebar) are neither read from the user's or the
// system's configuration nor written under the user's home. To be called before any window.
void KeepNoSettings();

// Outside a desktop session (no session bus named in the environment) the D-Bus library would
// start a bus of its own for the game, which writes under the user's home and outlives the
// game. The game asks for none: it then simply has no session bus, as such a session has not.
// A screen reader still finds the game through the accessibility bus the X server names. To be
// called before the application object is made.
void StartNoSessionBus();

// The folder the game's relative names ("bitmap\\..." and "vostrel.hlp") are read from: the
// current folder when it holds data, that is at least one of dataFiles (names as the game gives
// them, relative to the folder): a copy of the data kept there by a parent is used as it is,
// whole or not, while a "bitmap" folder of the user's own that holds none of them is not the
// game's. Otherwise the first of candidates, each relative to the program's folder ("." being
// that folder itself), that holds data; otherwise the current folder, where the game then
// reports the files it cannot find.
QString DataFolder(const QString& current, const QString& programFolder, const QStringList& candidates,
                   const QStringList& dataFiles);

// Makes that folder the current folder, as a launcher's working folder would. Called once at
// start; nothing else changes the current folder.
void EnterDataFolder(const QString& programFolder, const QStringList& candidates, const QStringList& dataFiles);

}  // namespace platform
