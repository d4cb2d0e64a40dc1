// The reward window's growth, on whatever screen the test runs on (the suite runs it on a
// 1024 x 768 screen and on one lower than 560 pixels).

#include "forms_fixture.h"

#include "platform/core/form.h"
#include "platform/core/timer.h"
#include "platform/widgets/picturebox.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

using RewardWindow = GameWindows;

TEST_F(RewardWindow, GrowsInSevenStepsFromTheMiddleOfTheScreen) {
    const QByteArray expected = qgetenv("VOSTREL_TEST_SCREEN");  // e.g. "1024x768"
    const int sw = platform::ScreenWidth(), sh = platform::ScreenHeight();
    if (!expected.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(sw).arg(sh).toLatin1(), expected);
    }
    Start();
    ASSERT_EQ(TakeErrorBox(), QString());

    Form5->Show();
    EXPECT_EQ(Form5->geometry(), QRect(sw / 2 - 30, sh / 2, 6, 4));
    EXPECT_FALSE(Form5->Image1->isVisible());

    const QSize sizes[] = {{11, 7}, {20, 13}, {37, 24}, {70, 45}, {132, 85}, {250, 161}, {474, 305}};
    for (int tick = 1; tick <= 24; ++tick) Form5->Timer1Timer();
    EXPECT_EQ(Form5->size(), QSize(6, 4)) << "nothing moves before the 25th tick";
    for (int step = 1; step <= 7; ++step) {
        Form5->Timer1Timer();
        EXPECT_EQ(Form5->geometry(), QRect(QPoint(sw / 2 - 30 - 40 * step, sh / 2 - 40 * step), sizes[step - 1]))
            << "step " << step;
        EXPECT_TRUE(Form5->Image1->isVisible());
        EXPECT_EQ(Form5->Image1->size(), sizes[step - 1]) << "the picture fills the window";
    }
    for (int tick = 0; tick < 20; ++tick) Form5->Timer1Timer();
    EXPECT_EQ(Form5->geometry(), QRect(sw / 2 - 310, sh / 2 - 280, 474, 305)) << "exactly seven steps";
    EXPECT_EQ(ZoomFactor, 1.9);
}

TEST_F(RewardWindow, APictureThatCannotBeLoadedLeavesTheWindowAsItWas) {
    Start();
    // Only the test's own ticks zoom, even while an error box is open.
    platform::Timer::SetSimulatedTime(true);
    Form5->Show();
    for (int tick = 0; tick < 40; ++tick) Form5->Timer1Timer();
    const QRect before = Form5->geometry();
    const struct {
        std::string picture;
        QString message;
    } cases[] = {
        {"bitmap\\absent.jpg", QStringLiteral("Impossible d'ouvrir le fichier bitmap\\absent.jpg.")},
        {"", QStringLiteral("Extension de fichier graphique inconnue (.)")},
    };
    for (const auto& c : cases) {
        game::RewardPicture = c.picture;
        QString shown;
        When([] { return OpenErrorBox() != nullptr; }, [&] { shown = TakeErrorBox(); });
        Form5->Activated();
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(Form5->geometry(), before);
        EXPECT_EQ(ZoomTick, 1);
    }
    platform::Timer::SetSimulatedTime(false);
}

TEST_F(RewardWindow, AFailedActivationAfterAGoodOneNeverGrowsPastTheScreen) {
    // A win whose picture loads, then wins whose picture cannot be loaded: each zoom grows the
    // window on from where it was, but never beyond the screen, and the play-again dialog still
    // answers.
    const QSize screen(platform::ScreenWidth(), platform::ScreenHeight());
    Start();
    QSize largest;
    const auto winAndAnswerOui = [&] {
        When([] { return Form2->isVisible(); },
             [&] {
                 for (int tick = 0; tick < 40; ++tick) {
                     Form5->Timer1Timer();
                     largest = largest.expandedTo(Form5->size());
                 }
                 QTest::mouseClick(Form2->Button1, Qt::LeftButton);
             });
        Answer(RightAnswer());
        Answer(RightAnswer());
        // The main window takes the focus back, as after any dialog.
        ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
    };
    winAndAnswerOui();
    ASSERT_EQ(largest, QSize(474, 305));

    game::RewardPicture = "bitmap\\absent.jpg";
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        QString shown;
        When([] { return OpenErrorBox() != nullptr; }, [&] { shown = TakeErrorBox(); });
        winAndAnswerOui();
        EXPECT_EQ(shown, QStringLiteral("Impossible d'ouvrir le fichier bitmap\\absent.jpg."));
        EXPECT_FALSE(Form2->isVisible()) << "the dialog answered its button";
        EXPECT_EQ(game::CorrectCount, 0);
    }
    EXPECT_EQ(largest, screen) << "each side stops at the screen's";
}
