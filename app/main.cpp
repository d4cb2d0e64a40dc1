// Start-up and shutdown: what the game's units set up, the window system and the data folder,
// the application object, the six windows in their order, the message loop, and the end of the
// process with exit code 0.

#include "units.h"

#include "data/embedded.h"
#include "forms/windows.h"
#include "platform/core/application.h"
#include "platform/core/startup.h"
#include "platform/help/helpviewer.h"
#include "platform/pictures/builtin.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

int main(int argc, char* argv[]) {
    app::InitializeUnits();

    platform::PreferX11OnWayland();
    platform::StartNoSessionBus();
    platform::ScreenCheck screenCheck;
    QApplication qtApplication(argc, argv);
    screenCheck.Passed();
    // The data files lie beside the program in a build, and in their own folder once installed.
    platform::EnterDataFolder(QCoreApplication::applicationDirPath(),
                              {QStringLiteral("."), QStringLiteral(VOSTREL_DATA_FROM_PROGRAM)}, forms::DataFiles());
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Application application(QString::fromLocal8Bit(argc > 0 ? argv[0] : "vostrel"));
    application.SetIcon(platform::LoadBuiltInIcon(embedded::WindowIcons));

    forms::CreateWindows(application);
    application.Run();
    forms::DestroyWindows();
    platform::HelpViewer::Quit();
    return 0;
}
