// The end of a game through the real windows: the play-again dialog after a win, a loss by
// errors and a loss by the clock, answered by "OUI", "NON" or its close box.

#include "forms_fixture.h"

#include "platform/core/guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

int seeds = 0;  // how many times a game start seeded the generator

enum class End { Win, LossByErrors, LossByClock };
enum class Reply { Oui, Non, CloseBox };

const char* Name(End end) {
    switch (end) {
    case End::Win:
        return "win";
    case End::LossByErrors:
        return "loss by errors";
    case End::LossByClock:
        return "loss by the clock";
    }
    return "";
}

struct Seen {
    bool dialogOpen = false;
    bool rewardVisible = false;
    bool mainEnabled = true;
    QString question;
    QPoint dialogPlace;
    QWidget* dialogFocus = nullptr;
    bool inputBlocked = false;
};

class EndOfGame : public GameWindows {
protected:
    void SetUp() override {
        GameWindows::SetUp();
        seeds = 0;
        game::TimeOfDay = [] {
            ++seeds;
            return std::uint32_t{43200000};
        };
        Start();
    }
    void TearDown() override {
        game::TimeOfDay = &game::SystemTimeOfDay;
        GameWindows::TearDown();
    }

    // Plays the game to the given end; while the dialog is open, records what is on screen
    // and gives the reply through the real dialog.
    Seen PlayTo(End end, Reply reply) {
        Seen seen;
        When([] { return Form2->isVisible(); },
             [&seen, reply] {
                 seen.dialogOpen = Form2->isVisible();
                 seen.rewardVisible = Form5->isVisible();
                 seen.mainEnabled = !Form1->IsBlocked();
                 seen.question = Form2->Label1->text();
                 seen.dialogPlace = Form2->pos();
                 seen.dialogFocus = Form2->focusWidget();
                 // The main window under the dialog takes no input.
                 const std::int32_t errorsBefore = game::ErrorCount;
                 QTest::keyClicks(Form1->edit3, QStringLiteral("9"));
                 QTest::keyClick(Form1->edit3, Qt::Key_Return);
                 QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
                 seen.inputBlocked = Form1->edit3->text().isEmpty() && game::ErrorCount == errorsBefore;
                 switch (reply) {
                 case Reply::Oui:
                     QTest::mouseClick(Form2->Button1, Qt::LeftButton);
                     break;
                 case Reply::Non:
                     QTest::mouseClick(Form2->Button2, Qt::LeftButton);
                     break;
                 case Reply::CloseBox:
                     Form2->close();
                     break;
                 }
             });
        switch (end) {
        case End::Win:
            Answer(RightAnswer());
            Answer(RightAnswer());
            break;
        case End::LossByErrors:
            for (int i = 0; i < 3; ++i) Answer(WrongAnswer());
            break;
        case End::LossByClock:
            game::TimeLeft = -1;  // runs out at this tick, paused or not
            platform::Guard([] { Form1->Timer2Timer(); });
            break;
        }
        WaitForTheFocus();
        return seen;
    }

    // Waits until the window that the game's record names has the focus, as it has once the
    // windows have taken in the end of a dialog; or until the game has ended.
    void WaitForTheFocus() {
        EXPECT_TRUE(WaitFor(
            [this] { return app->Terminated() || (app->FocusedForm() && app->FocusedForm()->isActiveWindow()); }));
    }
};

}  // namespace

TEST_F(EndOfGame, OuiStartsTheNextGameWithTheClockRestored) {
    const struct {
        End end;
        bool startGameRunsAfter;  // the activation rule: after a win the main window is entered anew
    } cases[] = {{End::Win, true}, {End::LossByErrors, false}, {End::LossByClock, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.end));
        game::TimeLimit = 300;
        game::ClockOn = true;
        const int seedsBefore = seeds;
        const Seen seen = PlayTo(c.end, Reply::Oui);
        EXPECT_TRUE(seen.dialogOpen);
        EXPECT_EQ(seen.question, QStringLiteral("Veux-tu recommencer ?"));
        EXPECT_EQ(seen.rewardVisible, c.end == End::Win);
        EXPECT_FALSE(seen.mainEnabled);
        EXPECT_TRUE(seen.inputBlocked);
        EXPECT_EQ(seen.dialogFocus, Form2->Button1);

        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(Form5->isVisible());
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_FALSE(Form1->IsBlocked());
        EXPECT_EQ(game::CorrectCount, 0);
        EXPECT_EQ(game::ErrorCount, 0);
        EXPECT_TRUE(game::ClockOn);
        EXPECT_EQ(game::TimeLeft, 300);
        EXPECT_EQ(seeds - seedsBefore, c.startGameRunsAfter ? 1 : 0);
        if (!c.startGameRunsAfter) {
            // The restart step and the one-frame restart sequence finish the new game.
            WaitFor([] { return game::RestartPending == 0 && game::FrameIndex == 2; });
            EXPECT_EQ(game::RestartPending, 0);
            EXPECT_EQ(game::FrameIndex, 2);
            EXPECT_EQ(game::FrameEnd, 2);
            EXPECT_EQ(ShownFrameColour(), FrameColour(1));
            EXPECT_EQ(game::FrameSlot(2), "bitmap\\vostrel2.bmp");
            EXPECT_EQ(seeds - seedsBefore, 0);
        }
        EXPECT_FALSE(Form1->Label3->isVisible());
        EXPECT_EQ(app->FocusedForm(), Form1);
        EXPECT_EQ(Form1->focusWidget(), Form1->edit3) << Form1->focusWidget()->accessibleName().toStdString();
    }
}

// Every end of a game, each in an application of its own, since "NON" ends it.
class EveryEnd : public EndOfGame, public ::testing::WithParamInterface<End> {};

INSTANTIATE_TEST_SUITE_P(AfterEachEnd, EveryEnd, ::testing::Values(End::Win, End::LossByErrors, End::LossByClock),
                         [](const ::testing::TestParamInfo<End>& info) {
                             switch (info.param) {
                             case End::Win:
                                 return "Win";
                             case End::LossByErrors:
                                 return "LossByErrors";
                             case End::LossByClock:
                                 return "LossByClock";
                             }
                             return "";
                         });

TEST_P(EveryEnd, NonEndsTheApplication) {
    game::ClockRunning = false;
    PlayTo(GetParam(), Reply::Non);
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form5->isVisible());
}

TEST_F(EndOfGame, CloseBoxLeavesTheGameWhereTheEndLeftIt) {
    // After a win the reward window keeps the focus record; the next entry into the main
    // window starts a new game. After a loss the main window had it and nothing starts.
    const struct {
        End end;
        int correct, errors;
    } cases[] = {{End::Win, 2, 0}, {End::LossByErrors, 0, 3}, {End::LossByClock, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.end));
        const int seedsBefore = seeds;
        PlayTo(c.end, Reply::CloseBox);
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_EQ(game::CorrectCount, c.correct);
        EXPECT_EQ(game::ErrorCount, c.errors);
        EXPECT_EQ(Form5->isVisible(), c.end == End::Win);
        EXPECT_EQ(seeds, seedsBefore);
        EXPECT_FALSE(app->Terminated());
        if (c.end == End::Win) {
            EXPECT_EQ(app->FocusedForm(), Form5);
            Form1->activateWindow();  // the child clicks into the main window
            EXPECT_TRUE(WaitFor([&] { return seeds == seedsBefore + 1; }));
            EXPECT_EQ(game::CorrectCount, 0);
            Form5->Close();
        } else {
            EXPECT_EQ(app->FocusedForm(), Form1);
        }
        game::ClockOn = true;
        game::TimeLeft = 1000;
        game::StartGame(*Form1);
    }
}

TEST_F(EndOfGame, DialogOpensAtItsPlaceFirstAndWhereItWasLeftAfter) {
    // At 11, 421 where the screen has room for it; on a lower screen (the suite runs this on
    // one of 640 x 480 as well) as near as its buttons stay on the screen.
    const Seen first = PlayTo(End::LossByErrors, Reply::Oui);
    const QRect frame(first.dialogPlace, QSize(258, 133));
    EXPECT_TRUE(QRect(0, 0, platform::ScreenWidth(), platform::ScreenHeight()).contains(frame));
    EXPECT_EQ(first.dialogPlace, QPoint(11, std::min(421, platform::ScreenHeight() - 133)));
    Form2->move(40, 60);
    const Seen second = PlayTo(End::LossByErrors, Reply::Oui);
    EXPECT_EQ(second.dialogPlace, QPoint(40, 60));
}

TEST_F(EndOfGame, WinShowsTheBannerAndTheRewardWhileTheWinSequencePlays) {
    bool bannerShown = false, rewardShown = false;
    std::int32_t frameDuringDialog = 0;
    When([] { return Form2->isVisible() && game::FrameIndex > 3; },
         [&] {
             bannerShown = Form1->Label3->isVisible();
             rewardShown = Form5->isVisible();
             frameDuringDialog = game::FrameIndex;
             QTest::mouseClick(Form2->Button1, Qt::LeftButton);
         });
    Answer(RightAnswer());
    Answer(RightAnswer());
    EXPECT_TRUE(bannerShown);
    EXPECT_TRUE(rewardShown);
    EXPECT_GT(frameDuringDialog, 2) << "the picture ticks go on behind the dialog";
}

TEST_F(EndOfGame, ClockRunningOutBehindAnOpenLossDialogKeepsTheOneDialog) {
    int dialogsSeen = 0;
    bool stillOpenAfterExpiry = false;
    When([] { return Form2->isVisible(); },
         [&] {
             dialogsSeen = Form2->isVisible() ? 1 : 0;
             game::TimeLeft = 0;
             platform::Guard([] { Form1->Timer2Timer(); });  // the clock runs out while the dialog is open
             stillOpenAfterExpiry = Form2->isVisible();
             EXPECT_FALSE(game::ClockOn);
             EXPECT_TRUE(game::ClockWasOn);
             EXPECT_EQ(game::FrameIndex, 1);
             EXPECT_EQ(game::FrameEnd, 7);
             EXPECT_TRUE(OpenErrorBox() == nullptr) << "no report about a visible window";
             QTest::mouseClick(Form2->Button1, Qt::LeftButton);
         });
    for (int i = 0; i < 3; ++i) Answer(WrongAnswer());
    WaitForTheFocus();
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_TRUE(stillOpenAfterExpiry);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(game::ClockOn) << "OUI switches the clock back on";
    EXPECT_FALSE(game::ClockWasOn);
    EXPECT_EQ(game::TimeLeft, game::TimeLimit);
}
