// A player's game through the real windows: the player's settings in force from the first
// problem and shown in the settings dialog, what "OK" and the sound command change kept as the
// player's, and every answer typed recorded in a real SQLite file.

#include "app/player.h"
#include "forms/param.h"
#include "forms/windows.h"
#include "record/store.h"

#include "forms_fixture.h"
#include "record_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlayerWindows : public GameWindows {
protected:
    void SetUp() override {
        GameWindows::SetUp();
        data = folder.filePath(QStringLiteral("data/vostrel"));
        helpers = std::make_unique<QObject>();
        auto* errorWatch = new QTimer(helpers.get());
        QObject::connect(errorWatch, &QTimer::timeout, helpers.get(), [this] {
            if (OpenErrorBox()) errors.push_back(TakeErrorBox());
        });
        errorWatch->start(5);
    }
    void TearDown() override {
        player.reset();
        helpers.reset();
        GameWindows::TearDown();
    }

    // Start-up as the program does it for a player.
    void StartFor(const QString& name) {
        player = std::make_unique<app::PlayerGame>(data, name);
        forms::CreateWindows(*app);
        player->Begin();
        Form1->Show();
        RunPending();
    }
    // Ends the game as the program does, its record written.
    void End() {
        Form1->Quitter2->trigger();
        player.reset();
    }

    QString File() const { return record::RecordFile(data); }

    QString data;
    std::unique_ptr<QObject> helpers;
    std::unique_ptr<app::PlayerGame> player;
};

TEST_F(PlayerWindows, ANewPlayersAnswersAreRecordedAsTyped) {
    StartFor(QStringLiteral("Léa"));
    ASSERT_EQ(Form1->Label1->text(), QStringLiteral("+"));  // the defaults of the game
    ASSERT_TRUE(game::SoundOn);

    QStringList shown;
    const auto problem = [] { return Form1->Edit1->text() + QLatin1Char(' ') + Form1->edit2->text(); };
    shown << problem();
    const QString right = RightAnswer();
    Answer(right);
    shown << problem();
    const QString wrong = WrongAnswer();
    Answer(wrong);
    shown << problem();
    Answer(QStringLiteral("douze"));
    RunPending();
    EXPECT_EQ(errors, (std::vector<QString>{QStringLiteral("'douze' n'est pas une valeur entière correcte.")}));
    End();

    const auto answers =
        Rows(File(), QStringLiteral("SELECT a.a || ' ' || a.b, a.typed, a.outcome FROM answers a ORDER BY a.id"));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], (QStringList{shown[0], right, QStringLiteral("right")}));
    EXPECT_EQ(answers[1], (QStringList{shown[1], wrong, QStringLiteral("wrong")}));
    EXPECT_EQ(answers[2], (QStringList{shown[2], QStringLiteral("douze"), QStringLiteral("not_a_number")}));
    const auto games = Rows(File(), QStringLiteral("SELECT p.name, g.ending, g.max_number FROM games g"
                                                   " JOIN players p ON p.id = g.player_id"));
    EXPECT_EQ(games, (std::vector<QStringList>{{QStringLiteral("Léa"), QStringLiteral("left"), QStringLiteral("5")}}));
}

TEST_F(PlayerWindows, APlayersSettingsRuleTheFirstGameAndTheDialogShowsThem) {
    game::Settings kept;
    kept.operation = game::Subtraction;
    kept.maxNumber = 9;
    kept.constantOn = true;
    kept.constantValue = 7;
    kept.clockOn = true;
    kept.timeLimit = 90;
    kept.maxErrors = 1;
    kept.operationsToWin = 4;
    kept.soundOn = false;
    {
        record::Store store(File(), 1000);
        const record::Player made = store.FindOrAddPlayer(QStringLiteral("Zoé"), kept, 0);
        ASSERT_EQ(made.settings, kept);
    }

    StartFor(QStringLiteral("Zoé"));

    EXPECT_EQ(game::CurrentSettings(), kept);
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("-"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("7"));
    EXPECT_EQ(Form1->Sonactiv1->text(), QStringLiteral("Son inactif"));
    EXPECT_EQ(game::TimeLeft, 90);
    EXPECT_TRUE(Form3->RadioButton2->isChecked());
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("9"));
    EXPECT_EQ(Form3->Edit4->text(), QStringLiteral("1"));
    EXPECT_EQ(Form3->Edit5->text(), QStringLiteral("4"));
    EXPECT_TRUE(Form3->CheckBox3->isChecked());
    EXPECT_EQ(Form3->Edit6->text(), QStringLiteral("7"));
    EXPECT_TRUE(Form3->CheckBox1->isChecked());
    EXPECT_EQ(Form3->Edit3->text(), QStringLiteral("90"));

    // A parent changes the largest number and switches the sound on; both are the player's now.
    auto* poll = new QTimer(helpers.get());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (!Form3->IsModal() || !Form3->isActiveWindow()) return;
        poll->stop();
        Form3->Edit1->setText(QStringLiteral("12"));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    poll->start(5);
    Form1->Paramtresdujeu1->trigger();
    RunPending();
    ASSERT_EQ(game::MaxNumber, 12);
    Form1->Sonactiv1->trigger();
    ASSERT_TRUE(game::SoundOn);
    End();

    kept.maxNumber = 12;
    kept.soundOn = true;
    record::Store store(File(), 1000);
    EXPECT_EQ(store.FindOrAddPlayer(QStringLiteral("Zoé"), game::Settings{}, 0).settings, kept);
    // The first game was left for the one "OK" started; each has the settings it was played under.
    const auto games = Rows(File(), QStringLiteral("SELECT ending, max_number, sound_on FROM games ORDER BY id"));
    EXPECT_EQ(games, (std::vector<QStringList>{{"left", "9", "0"}, {"left", "12", "0"}}));
}

}  // namespace
