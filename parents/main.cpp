// The parents' program: the window "Espace parents", or, with --exporter, the record written as
// CSV with no window at all, or a command of the parents' code, also with no window.

#include "parents/codeline.h"
#include "parents/export.h"
#include "parents/launcher.h"
#include "parents/options.h"
#include "parents/window.h"
#include "platform/core/french.h"
#include "platform/core/startup.h"
#include "record/config.h"
#include "record/store.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>

namespace {

int Fail(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto read = parents::ReadOptions(argc, argv);
    if (const QString* problem = std::get_if<QString>(&read)) return Fail(*problem);
    const parents::Options& options = std::get<parents::Options>(read);

    // An export needs no display: Qt Core alone, for the SQL driver.
    if (options.exportTo) {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        return parents::RunExport(options);
    }
    // So does a command of the parents' code, which reads the codes from standard input.
    if (options.code) {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        return parents::RunCodeCommand(*options.code, parents::StandardInput());
    }

    platform::KeepNoSettings();
    platform::StartNoSessionBus();
    platform::ScreenCheck screenCheck;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    screenCheck.Passed();
    QApplication::setApplicationName(QStringLiteral("vostrel-parents"));
    QApplication::setApplicationDisplayName(QStringLiteral("Espace parents"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.vostrel.Vostrel.Parents"));
    // The installed icon; in a build, the one drawn beside the program.
    const QString iconName = QStringLiteral("io.github.vostrel.Vostrel.Parents");
    QIcon icon = QIcon::fromTheme(iconName);
    if (icon.isNull()) {
        const QDir icons(QCoreApplication::applicationDirPath() + QStringLiteral("/icons/hicolor"));
        for (const QString& size : icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString file = icons.filePath(size + QStringLiteral("/apps/") + iconName + QStringLiteral(".png"));
            if (QFileInfo::exists(file)) icon.addFile(file);
        }
    }
    QApplication::setWindowIcon(icon);
    platform::UseFrench(&application);

    // The game lies beside this program, in a build as once installed.
    // A class's record lives on the school's server when the setting names one.
    parents::ParentsWindow window(record::RecordFile(record::DataFolder()),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/vostrel"),
                                  parents::ApplicationsFolder(), record::SchoolServer());
    window.show();
    return application.exec();
}
