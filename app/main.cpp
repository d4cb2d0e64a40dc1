// Start-up and shutdown: the command line, what the game's units set up, the window system and
// the data folder, the application object, the six windows in their order, a player's settings
// and record when the game is a player's, the message loop, and the end of the process with
// exit code 0.

#include "units.h"

#include "app/options.h"
#include "app/player.h"
#include "data/embedded.h"
#include "forms/windows.h"
#include "platform/core/application.h"
#include "platform/core/startup.h"
#include "platform/help/helpviewer.h"
#include "platform/pictures/builtin.h"
#include "record/store.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    // Read before Qt starts: a mistake is told before any window, and Qt sees no argument of
    // the game's (a player could be named "-reverse").
    const auto options = app::ReadOptions(argc, argv);
    if (const QString* problem = std::get_if<QString>(&options)) {
        std::fputs((*problem + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 2;
    }
    app::InitializeUnits();

    platform::PreferX11OnWayland();
    platform::StartNoSessionBus();
    platform::ScreenCheck screenCheck(
        QStringLiteral("vostrel : aucun écran pour afficher le jeu (DISPLAY ou WAYLAND_DISPLAY à vérifier) ; "
                       "lancez-le depuis une session de bureau."));
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, argv);
    screenCheck.Passed();
    // The record opens while the windows are made; without a player nothing is read or written.
    std::unique_ptr<app::PlayerGame> player;
    if (const auto& name = std::get<app::Options>(options).player)
        player = std::make_unique<app::PlayerGame>(record::DataFolder(), *name);
    // The data files lie beside the program in a build, and in their own folder once installed.
    platform::EnterDataFolder(QCoreApplication::applicationDirPath(),
                              {QStringLiteral("."), QStringLiteral(VOSTREL_DATA_FROM_PROGRAM)}, forms::DataFiles());
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Application application(QString::fromLocal8Bit(argc > 0 ? argv[0] : "vostrel"));
    application.SetIcon(platform::LoadBuiltInIcon(embedded::WindowIcons));

    forms::CreateWindows(application);
    if (player) player->Begin();
    application.Run();
    player.reset();
    forms::DestroyWindows();
    platform::HelpViewer::Quit();
    return 0;
}
