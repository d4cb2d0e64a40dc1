// The main window in a player's game: a miss's result shown for a moment in the answer entry,
// read-only and said to a screen reader, when the problems come from the player's record; a
// division set by a parent; the settings command of a locked player out of reach.

#include "forms_fixture_dialogs.h"

#include "forms/param.h"
#include "forms/windows.h"
#include "game/events.h"
#include "game/problems.h"
#include "platform/core/accessible.h"
#include "platform/core/timer.h"

#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <deque>

namespace {

// Gives 3 + 4, then 5 + 2, then 1 + 1 for ever; counts what it is told.
class ListSource : public game::ProblemSource {
public:
    std::deque<game::Problem> problems{{game::Addition, 3, 4}, {game::Addition, 5, 2}};
    int asked = 0;
    int judged = 0;
    game::Problem Next(game::Milliseconds) override {
        ++asked;
        if (problems.empty()) return {game::Addition, 1, 1};
        const game::Problem next = problems.front();
        problems.pop_front();
        return next;
    }
    void Judged(const game::Problem&, bool, game::Milliseconds, game::Milliseconds) override { ++judged; }
};

class ResultShown : public GameWindows {
protected:
    void SetUp() override {
        GameWindows::SetUp();
        game::Problems = &source;
        Start();
        ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
        RunPending();
        Form1->resultPauseMs = 400;
    }
    void TearDown() override {
        game::Problems = nullptr;
        GameWindows::TearDown();
    }
    ListSource source;
};

TEST_F(ResultShown, StaysReadOnlyInTheEntryForThePauseAndIsSaid) {
    ASSERT_EQ(Form1->Edit1->text(), QStringLiteral("3"));
    auto* announcer = Form1->findChild<platform::Announcer*>();
    ASSERT_NE(announcer, nullptr);
    bool seen = false;
    When([] { return Form1->edit3->isReadOnly(); },
         [&] {
             seen = true;
             EXPECT_EQ(Form1->edit3->text(), QStringLiteral("7"));
             EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("3")) << "the problem stays on screen";
             EXPECT_EQ(announcer->accessibleName(), QStringLiteral("3 plus 4 égale 7"));
             EXPECT_EQ(Form1->edit3->accessibleDescription(), QStringLiteral("3 plus 4 égale 7"));
             // Neither Enter nor the validate button judges the result shown.
             QTest::keyClicks(Form1->edit3, QStringLiteral("9"));
             QTest::keyClick(Form1->edit3, Qt::Key_Return);
             QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
             EXPECT_EQ(Form1->edit3->text(), QStringLiteral("7"));
             EXPECT_EQ(source.judged, 1);
             EXPECT_EQ(game::ErrorCount, 1);
         });
    Answer(QStringLiteral("8"));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Form1->edit3->isReadOnly());
    EXPECT_EQ(Form1->edit3->text(), QString());
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(source.asked, 2);
    // The next problem is said plainly: the result told what the miss was.
    EXPECT_EQ(Form1->edit3->accessibleDescription(), QStringLiteral("5 plus 2 égale"));

    Answer(QStringLiteral("7"));
    EXPECT_EQ(source.judged, 2);
    EXPECT_EQ(game::CorrectCount, 1);
}

TEST_F(ResultShown, ClosingTheGameDuringThePauseEndsIt) {
    When([] { return Form1->edit3->isReadOnly(); }, [] { Form1->Close(); });
    Answer(QStringLiteral("8"));
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(source.asked, 1) << "no problem after the program ended";
}

// The clock runs out while the result shows: its play-again dialog opens inside the pause, and
// after its "OUI" the answer that waited draws no problem and opens no second dialog.
TEST_F(ResultShown, TheClockRunningOutDuringThePauseEndsTheGameOnce) {
    platform::Timer::SetSimulatedTime(true);
    game::TimeLeft = 0;
    int questions = 0;
    When([] { return Form1->edit3->isReadOnly(); },
         [&] {
             When([] { return Form2->IsModal() && Form2->isVisible(); },
                  [&] {
                      ++questions;
                      Form2->Button1->click();  // "OUI"
                  });
             Form1->Timer2->Tick();
         });
    Answer(QStringLiteral("8"));
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(source.asked, 1) << "no problem drawn after the game the clock ended";
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("3"));
    EXPECT_FALSE(Form1->edit3->isReadOnly());
    EXPECT_EQ(Form1->edit3->text(), QString());
    EXPECT_TRUE(game::ClockOn) << "\"OUI\" put the clock back";
    EXPECT_EQ(game::ErrorCount, 0);
}

using PlayerSettings = DialogWindows;

TEST_F(PlayerSettings, ALockedPlayersSettingsCommandIsOutOfReach) {
    EXPECT_TRUE(Form1->Paramtresdujeu1->isEnabled()) << "the plain game's command";
    game::Settings settings;
    settings.locked = true;
    forms::ApplySettings(settings);
    EXPECT_TRUE(game::SettingsLocked);
    EXPECT_FALSE(Form1->Paramtresdujeu1->isEnabled());
    EXPECT_TRUE(Form1->Paramtresdujeu1->shortcut().isEmpty());

    // The keyboard along the whole menu bar never lights it, and Enter on each command but
    // "Quitter" never opens the dialog.
    QMenuBar* menu = Form1->MainMenu1;
    Form1->edit3->setFocus();
    QTest::keyClick(Form1->edit3, Qt::Key_F10);
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_NE(menu->activeAction(), Form1->Paramtresdujeu1) << i;
        QTest::keyClick(menu, i < 6 ? Qt::Key_Right : Qt::Key_Left);
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    Form1->Paramtresdujeu1->trigger();
    RunPending();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(PlayerSettings, ADivisionPlayerTicksNoOperationAndOkKeepsIt) {
    game::Settings settings;
    settings.operation = game::Division;
    settings.maxNumber = 10;
    settings.practice = game::Practice::Targeted;
    settings.thresholdMs = 6000;
    forms::ApplySettings(settings);
    EXPECT_EQ(game::Operation, game::Division);
    EXPECT_EQ(game::CurrentSettings(), settings);
    for (QRadioButton* button : {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3})
        EXPECT_FALSE(button->isChecked()) << button->text().toStdString();

    WhileOpen(Form1->Paramtresdujeu1, Form3, [] { Form3->Button1->click(); });
    EXPECT_EQ(game::Operation, game::Division);
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("÷"));
    EXPECT_EQ(Form1->edit3->accessibleDescription(),
              QStringLiteral("%1 divisé par %2 égale").arg(Form1->Edit1->text(), Form1->edit2->text()));
    Answer(RightAnswer());
    EXPECT_EQ(game::CorrectCount, 1);

    // Ticking an operation changes it, as for any player.
    WhileOpen(Form1->Paramtresdujeu1, Form3, [] {
        Pick(Form3->RadioButton3);
        Form3->Button1->click();
    });
    EXPECT_EQ(game::Operation, game::Multiplication);
}

}  // namespace
