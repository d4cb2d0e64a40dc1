#include "startup.h"

#include "files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

namespace platform {

namespace {

bool HoldsData(const QString& folder, const QStringList& dataFiles) {
    if (folder.isEmpty()) return false;
    const QDir dir(folder);
    return std::any_of(dataFiles.begin(), dataFiles.end(),
                       [&dir](const QString& name) { return QFileInfo(dir.filePath(NativeFileName(name))).isFile(); });
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>* held = nullptr;
QtMessageHandler previous = nullptr;
// Made ready while all is well: Qt's fatal message comes in the middle of its start.
QByteArray noScreenLine;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, noScreenLine.constData(), size_t(noScreenLine.size()));
        std::_Exit(1);
    }
    if (held) held->push_back({type, QByteArray(context.category ? context.category : ""), text});
}

}  // namespace

ScreenCheck::ScreenCheck(const QString& noScreen) {
    noScreenLine = noScreen.toLocal8Bit() + '\n';
    held = new std::vector<HeldMessage>;
    previous = qInstallMessageHandler(HoldOrEnd);
}

ScreenCheck::~ScreenCheck() {
    Passed();
}

void ScreenCheck::Passed() {
    if (!held) return;
    qInstallMessageHandler(previous);
    const std::unique_ptr<std::vector<HeldMessage>> messages(std::exchange(held, nullptr));
    for (const HeldMessage& message : *messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void KeepNoSettings() {
    // A path under /dev/null is no folder for anyone, root included: nothing is found there,
    // and writing fails at once, quietly.
    const QString nowhere = QStringLiteral("/dev/null/vostrel");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

void StartNoSessionBus() {
    // Unset, the address means "start one"; an address where no bus can be means "none".
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus");
}

void PreferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // Without XWayland there is no X server to ask for, and Qt's own choice stands. Qt tries the
    // platforms of the list in their order: Wayland still serves when the X server is gone.
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

QString DataFolder(const QString& current, const QString& programFolder, const QStringList& candidates,
                   const QStringList& dataFiles) {
    if (HoldsData(current, dataFiles)) return current;
    for (const QString& candidate : candidates) {
        const QString folder = QDir::cleanPath(QDir(programFolder).filePath(candidate));
        if (HoldsData(folder, dataFiles)) return folder;
    }
    return current;
}

void EnterDataFolder(const QString& programFolder, const QStringList& candidates, const QStringList& dataFiles) {
    const QString current = QDir::currentPath();
    const QString folder = DataFolder(current, programFolder, candidates, dataFiles);
    if (folder != current) QDir::setCurrent(folder);
}

}  // namespace platform
