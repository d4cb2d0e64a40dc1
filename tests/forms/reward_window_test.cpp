// The reward window's growth, on whatever screen the test runs on (the suite runs it on a
// 1024 x 768 screen and on ones lower than 560 pixels).

#include "forms_fixture.h"

#include "platform/core/form.h"
#include "platform/core/timer.h"
#include "platform/widgets/picturebox.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

using RewardWindow = GameWindows;

namespace {

// The screen's rectangle, and a rectangle moved the least that puts it on the screen.
QRect Screen() {
    return {0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
}

QRect OnScreen(QRect r) {
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, Screen().width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, Screen().height() - r.height())));
    return r;
}

void CheckScreen() {
    const QByteArray expected = qgetenv("VOSTREL_TEST_SCREEN");  // e.g. "1024x768"
    if (!expected.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(Screen().width()).arg(Screen().height()).toLatin1(), expected);
    }
}

}  // namespace

TEST_F(RewardWindow, GrowsInSevenStepsFromTheMiddleOfTheScreen) {
    // On a screen lower than 560 pixels the last step would take the window's top off the
    // screen: it stays against the top edge.
    CheckScreen();
    const int sw = platform::ScreenWidth(), sh = platform::ScreenHeight();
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
        EXPECT_EQ(Form5->geometry(),
                  OnScreen(QRect(QPoint(sw / 2 - 30 - 40 * step, sh / 2 - 40 * step), sizes[step - 1])))
            << "step " << step;
        EXPECT_TRUE(Form5->Image1->isVisible());
        EXPECT_EQ(Form5->Image1->size(), sizes[step - 1]) << "the picture fills the window";
    }
    for (int tick = 0; tick < 20; ++tick) Form5->Timer1Timer();
    EXPECT_EQ(Form5->geometry(), QRect(sw / 2 - 310, std::max(0, sh / 2 - 280), 474, 305)) << "exactly seven steps";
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

TEST_F(RewardWindow, LiesWhollyOnTheScreenWhateverLoadsFailedBefore) {
    // Wins whose picture cannot be loaded (an empty name from the picture chooser) leave the
    // window where the last zoom left it, and the next zoom grows it on from there; then a win
    // whose picture loads. Every place the window takes, at every tick, lies on the screen.
    CheckScreen();
    platform::Timer::SetSimulatedTime(true);
    for (const int failures : {0, 1, 3, 10}) {
        SCOPED_TRACE(failures);
        TearDown();
        SetUp();
        platform::Timer::SetSimulatedTime(true);
        Start();
        QStringList shown;
        const auto zoom = [&] {
            for (int tick = 0; tick < 40; ++tick) {
                Form5->Timer1Timer();
                ASSERT_TRUE(Screen().contains(Form5->geometry()))
                    << "at " << Form5->x() << "," << Form5->y() << " " << Form5->width() << "x" << Form5->height();
            }
        };
        Form5->Show();
        zoom();
        game::RewardPicture = "";
        for (int failed = 0; failed < failures; ++failed) {
            When([] { return OpenErrorBox() != nullptr; }, [&] { shown << TakeErrorBox(); });
            Form5->Activated();
            zoom();
        }
        EXPECT_EQ(shown, QStringList(failures, QStringLiteral("Extension de fichier graphique inconnue (.)")));
        game::RewardPicture = "bitmap\\wolf.jpg";
        Form5->Activated();
        EXPECT_EQ(Form5->size(), QSize(6, 4)) << "a good load starts the zoom over";
        zoom();
        EXPECT_EQ(Form5->size(), QSize(474, 305));
    }
}
