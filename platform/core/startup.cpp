#include "startup.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

bool HoldsData(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("bitmap"))).isDir();
}

}  // namespace

void PreferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // Without XWayland there is no X server to ask for, and Qt's own choice stands. Qt tries the
    // platforms of the list in their order: Wayland still serves when the X server is gone.
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

QString DataFolder(const QString& current, const QString& programFolder, const QStringList& candidates) {
    if (HoldsData(current)) return current;
    for (const QString& candidate : candidates) {
        const QString folder = QDir::cleanPath(QDir(programFolder).filePath(candidate));
        if (HoldsData(folder)) return folder;
    }
    return current;
}

void EnterDataFolder(const QString& programFolder, const QStringList& candidates) {
    const QString current = QDir::currentPath();
    const QString folder = DataFolder(current, programFolder, candidates);
    if (folder != current) QDir::setCurrent(folder);
}

}  // namespace platform
