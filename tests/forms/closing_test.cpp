// Closing the main window ends the game whatever is open over it: the message loop and every
// nested one end, no window is left on the screen, and nothing asked of the window system is
// refused on the way (a window under a dialog that Qt holds modal never hears the close box).

#include "forms_fixture.h"

#include "forms/a_propos.h"
#include "forms/image.h"
#include "forms/param.h"
#include "platform/help/helpviewer.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

struct Opened {
    const char* what;
    // Opens it from the message loop, as the child would.
    std::function<void(GameWindows&)> open;
    std::function<bool()> isOpen;
    // Whether it is a dialog: the main window (if shown) then takes no input while it is open.
    bool blocksTheGame;
};

using Closing = GameWindows;

}  // namespace

TEST_F(Closing, TheMainWindowEndsTheGameWhateverIsOpen) {
    const Opened cases[] = {
        {"the play-again question",
         [](GameWindows&) {
             game::MaxNumber = 1;
             game::OperationsToWin = 1;
             game::Operation = game::Multiplication;
             Form1->edit3->setFocus();
             QTest::keyClicks(Form1->edit3, RightAnswer());
             QTest::keyClick(Form1->edit3, Qt::Key_Return);
         },
         [] { return Form2->isVisible(); }, true},
        {"the settings dialog", [](GameWindows&) { Form1->Paramtresdujeu1->trigger(); },
         [] { return Form3->isVisible(); }, true},
        {"the picture chooser", [](GameWindows&) { Form1->Image2->trigger(); }, [] { return Form6->isVisible(); },
         false},
        {"the about box", [](GameWindows&) { Form1->Quitter1->trigger(); }, [] { return Form7->isVisible(); }, true},
        {"an error box",
         [](GameWindows&) {
             Form1->edit3->setFocus();
             QTest::keyClicks(Form1->edit3, QStringLiteral("abc"));
             QTest::keyClick(Form1->edit3, Qt::Key_Return);
         },
         [] { return OpenErrorBox() != nullptr; }, true},
        {"the file dialog",
         [](GameWindows&) {
             Form1->Image2->trigger();
             Form6->Edit1->setFocus();
             QTest::keyClick(Form6->Edit1, Qt::Key_F4);
         },
         [] { return OpenFileDialog() != nullptr; }, true},
        {"the help", [](GameWindows&) { Form1->Aide1->trigger(); },
         [] { return platform::HelpViewer::Window() && platform::HelpViewer::Window()->isVisible(); }, false},
    };
    for (const Opened& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Start();
        bool blocked = false, heardByTheMainWindow = false, stillRunning = false;
        When(c.isOpen, [&] {
            // Under a dialog the game takes no keys; a window held modal by Qt would not take
            // the window system's close either.
            const QString before = Form1->edit3->text();
            if (Form1->isVisible()) QTest::keyClicks(Form1->edit3, QStringLiteral("7"));
            blocked = Form1->edit3->text() == before;
            heardByTheMainWindow = QGuiApplication::modalWindow() == nullptr;
            // The window system asks the main window to close, as its close box does.
            Form1->windowHandle()->close();
        });
        // A game that went on with its windows gone is ended here, and the test says so.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            stillRunning = true;
            QCoreApplication::exit(1);
        });
        rescue.start(10000);
        QTimer::singleShot(0, [&] { c.open(*this); });
        app->Run();
        EXPECT_FALSE(stillRunning) << "the game ran on after its main window was closed";
        EXPECT_TRUE(app->Terminated());
        EXPECT_EQ(blocked, c.blocksTheGame);
        EXPECT_TRUE(heardByTheMainWindow);
        RunPending();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != platform::HelpViewer::Window())
                ADD_FAILURE() << "still open: " << window->windowTitle().toStdString();
        platform::HelpViewer::Quit();
    }
}
