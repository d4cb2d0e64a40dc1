// The reward window's growth, on whatever screen the test runs on (the suite runs it on a
// 1024 x 768 screen and on one lower than 560 pixels).

#include "forms_fixture.h"

#include "platform/form.h"
#include "platform/picturebox.h"

#include <QScreen>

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
}

TEST(RewardZoom, TicksWrapWithoutUndefinedBehaviour) {
    ZoomTick = 2147483647;
    ZoomTick = game::WrapAdd(ZoomTick, 1);
    EXPECT_EQ(ZoomTick, -2147483647 - 1);
}
