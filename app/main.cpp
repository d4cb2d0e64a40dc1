// Start-up and shutdown: the application object, the six windows in their order, the message
// loop, and the end of the process with exit code 0.

#include "forms/a_propos.h"
#include "forms/bravo.h"
#include "forms/image.h"
#include "forms/msg.h"
#include "forms/param.h"
#include "forms/vostrel.h"

#include "platform/core/application.h"
#include "platform/help/helpviewer.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/metafile/metafile.h"
#include "platform/pictures/picture.h"
#include "platform/widgets/picturebox.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[]) {
    // The picture formats, JPEG included, are known before any window is created.
    platform::RegisterStandardFormats();
    platform::RegisterJpegFormats();

    QApplication qtApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Application application(QString::fromLocal8Bit(argc > 0 ? argv[0] : "vostrel"));
    application.SetIcon(QIcon(QPixmap::fromImage(platform::LoadBuiltInImage(QStringLiteral(":/embedded/icon.png")))));

    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form5);
    application.CreateForm(Form6);
    application.CreateForm(Form7);

    application.Run();

    // The last created window goes first; the main window's media player cuts a cue still
    // sounding as it goes.
    delete Form7;
    delete Form6;
    delete Form5;
    delete Form3;
    delete Form2;
    delete Form1;
    Form7 = nullptr;
    Form6 = nullptr;
    Form5 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
    platform::HelpViewer::Quit();
    return 0;
}
