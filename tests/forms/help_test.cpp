// The help beside the game, on whatever screen the test runs on (the suite runs it on the
// platform's own 800 x 600 screen, on a 1024 x 768 one and on a 640 x 480 one): the clock runs
// on while the help is read, so the problem, the answer and the clock must stay in sight.

#include "forms_fixture.h"

#include "platform/core/form.h"
#include "platform/help/helpviewer.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using HelpBesideTheGame = GameWindows;

namespace {

QRect OnScreen(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

}  // namespace

TEST_F(HelpBesideTheGame, OpensWhollyOnTheScreenAndNeverOverTheProblemTheAnswerOrTheClock) {
    const QByteArray expected = qgetenv("VOSTREL_TEST_SCREEN");  // e.g. "1024x768"
    if (!expected.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(platform::ScreenWidth()).arg(platform::ScreenHeight()).toLatin1(),
                  expected);
    }
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->Aide1->trigger();
    QWidget* viewer = platform::HelpViewer::Window();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = viewer->frameGeometry();
    const QRect game = Form1->frameGeometry();

    EXPECT_TRUE(area.contains(frame)) << frame << " on " << area;
    EXPECT_GE(viewer->width(), 320);
    const struct {
        const char* name;
        const QWidget* box;
    } boxes[] = {{"first number", Form1->Edit1},
                 {"second number", Form1->edit2},
                 {"answer", Form1->edit3},
                 {"clock", Form1->edit4}};
    for (const auto& box : boxes) {
        EXPECT_FALSE(frame.intersects(OnScreen(box.box))) << box.name << " under " << frame;
    }
    if (expected == "1024x768") {
        // The game in the middle leaves 342 pixels on either side: the help fits on the right.
        EXPECT_EQ(game.left(), 342);
        EXPECT_EQ(frame.left(), game.right() + 1);
        EXPECT_FALSE(frame.intersects(game));
    }
    EXPECT_TRUE(Form1->isVisible());
    platform::HelpViewer::Quit();
}
