// The parents' program: the window "Espace parents", or, with --exporter, the record written as
// CSV with no window at all (with --faits, a player's facts), or, with --verifier, the school's
// setting checked, or, with --ajouter or --regler, a player added or a player's settings
// changed, or a command of the parents' code, each also with no window.

#include "parents/codeline.h"
#include "parents/export.h"
#include "parents/launcher.h"
#include "parents/options.h"
#include "parents/playercommands.h"
#include "parents/verify.h"
#include "parents/window.h"
#include "parents/words.h"
#include "platform/core/french.h"
#include "platform/core/startup.h"
#include "record/config.h"
#include "record/parentscode.h"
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
    // A file-size limit fails a write (an export, a menu entry, the record) and is said so.
    record::IgnoreFileSizeSignal();

    // Nor does the verifier, nor Qt: the locale stays C's, so libpq's own words are its English,
    // which the verifier reads and never shows.
    if (options.verify) return parents::RunVerifier();

    // An export needs no display: Qt Core alone, for the SQL driver.
    if (options.exportTo || options.factsTo) {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        return options.factsTo ? parents::RunFacts(options) : parents::RunExport(options);
    }
    // So does a command of the parents' code, which reads the codes from standard input.
    if (options.code) {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        return parents::RunCodeCommand(*options.code, parents::StandardInput());
    }

    // So does a change of the players.
    if (options.add || !options.changes.empty()) {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        // What guards a change of the record from the command line, asked just before it is
        // made: the parents' code, when one is set, read from standard input (a school's
        // server keeps none: the teacher's role is the guard there).
        const parents::ChangeCheck mayChange = [](record::Store& store) {
            record::ParentsCode code(store);
            return parents::CheckCodeOnInput(code, parents::StandardInput());
        };
        return parents::RunPlayerCommand(options, mayChange);
    }

    platform::KeepNoSettings();
    platform::StartNoSessionBus();
    platform::ScreenCheck screenCheck(parents::words::NoScreen);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    screenCheck.Passed();
    QApplication::setApplicationName(QStringLiteral("vostrel-parents"));
    QApplication::setApplicationDisplayName(parents::words::WindowTitle);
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
    // A class's record is read on the school's server when the account's own setting names it
    // (the teacher's); the system's names the machines' role, which reads no answer.
    parents::ParentsWindow window(record::RecordFile(record::DataFolder()),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/vostrel"),
                                  parents::ApplicationsFolder(), record::TeachersServer());
    // A parent who does not give the code leaves, with nothing of the record shown.
    if (window.Refused()) return 0;
    window.show();
    return application.exec();
}
