// A player's game through the real windows: the player's settings in force from the first
// problem and shown in the settings dialog, what "OK" and the sound command change kept as the
// player's, and every answer typed recorded in a real SQLite file.

#include "app/player.h"
#include "forms/param.h"
#include "forms/windows.h"
#include "game/problems.h"
#include "game/random.h"
#include "record/store.h"

#include "forms_fixture.h"
#include "record_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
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

// A game's settings that let a test answer on: no clock, mistakes and answers to spare.
game::Settings Unhurried(std::int32_t operation) {
    game::Settings s;
    s.operation = operation;
    s.maxNumber = 10;
    s.clockOn = false;
    s.maxErrors = 20;
    s.operationsToWin = 30;
    return s;
}

QString Shown() {
    return Form1->Edit1->text() + QLatin1Char(' ') + Form1->Label1->text() + QLatin1Char(' ') + Form1->edit2->text();
}

// A "ciblé" player: a miss shows its result, read-only, then comes back after 1 to 3 other
// problems, and again until it is answered right; a fact missed on the day before comes before
// anything new.
TEST_F(PlayerWindows, ACiblePlayersMissComesBackWithinThreeProblems) {
    game::Settings targeted = Unhurried(game::Multiplication);
    targeted.practice = game::Practice::Targeted;
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    {
        record::Store store(File(), 1000);
        const record::Player lea = store.FindOrAddPlayer(QStringLiteral("Léa"), targeted, 0);
        const std::int64_t played = store.AddGame(lea.id, targeted, yesterday.toMSecsSinceEpoch());
        store.AddAnswer(played, {game::Multiplication, 7, 8}, "54", game::Outcome::Wrong, 4000,
                        yesterday.toMSecsSinceEpoch() + 5000);
    }
    StartFor(QStringLiteral("Léa"));
    ASSERT_NE(player->Practice(), nullptr);
    ASSERT_EQ(game::Problems, player->Practice());
    ASSERT_TRUE(WaitFor([this] { return player->Practice()->UpToDate(); }));
    Form1->resultPauseMs = 300;

    // Yesterday's miss comes first (the first problem may have come before the record was read).
    std::vector<QString> problems{Shown()};
    if (problems.back() != QStringLiteral("7 x 8")) {
        Answer(RightAnswer());
        problems.push_back(Shown());
    }
    ASSERT_EQ(problems.back(), QStringLiteral("7 x 8"));
    Answer(RightAnswer());

    // Missed now: the result stays in the entry, read-only, the problem on screen.
    const QString missed = Shown();
    const QString result = RightAnswer();
    bool resultSeen = false;
    When([] { return Form1->edit3->isReadOnly(); },
         [&] {
             resultSeen = true;
             EXPECT_EQ(Form1->edit3->text(), result);
             EXPECT_EQ(Shown(), missed);
         });
    Answer(WrongAnswer());
    ASSERT_TRUE(WaitFor([] { return !Form1->edit3->isReadOnly(); }));
    EXPECT_TRUE(resultSeen);
    // Back after 1 to 3 other problems; missed again, back again so.
    for (int round = 0; round < 2; ++round) {
        int others = 0;
        while (Shown() != missed && others <= 3) {
            ++others;
            Answer(RightAnswer());
        }
        EXPECT_GE(others, 1) << round;
        EXPECT_LE(others, 3) << round;
        if (round == 0) {
            Answer(WrongAnswer());
            ASSERT_TRUE(WaitFor([] { return !Form1->edit3->isReadOnly(); }));
        }
    }
    EXPECT_EQ(game::ErrorCount, 2);
    // Every problem within the player's settings: multiplication, operands below 10.
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("x"));
    End();
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM answers WHERE a || ' x ' || b = '") + missed +
                               QStringLiteral("' AND outcome = 'wrong'")),
              (std::vector<QStringList>{{"2"}}));
}

// The settings dialog's "OK" in a "ciblé" game: every next problem lies within the new
// settings at once.
TEST_F(PlayerWindows, ACibleGameKeepsToTheSettingsAParentApplies) {
    game::Settings targeted = Unhurried(game::Addition);
    targeted.practice = game::Practice::Targeted;
    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Tom"), targeted, 0); }
    StartFor(QStringLiteral("Tom"));
    ASSERT_TRUE(WaitFor([this] { return player->Practice()->UpToDate(); }));
    for (int i = 0; i < 3; ++i) Answer(RightAnswer());

    auto* poll = new QTimer(helpers.get());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (!Form3->IsModal() || !Form3->isActiveWindow()) return;
        poll->stop();
        Form3->RadioButton3->setChecked(true);
        Form3->Edit1->setText(QStringLiteral("4"));
        Form3->CheckBox3->setChecked(true);
        Form3->Edit6->setText(QStringLiteral("3"));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    poll->start(5);
    Form1->Paramtresdujeu1->trigger();
    RunPending();
    ASSERT_EQ(game::Operation, game::Multiplication);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Form1->Label1->text(), QStringLiteral("x"));
        EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("3"));
        EXPECT_LT(Form1->edit2->text().toInt(), 4) << Shown().toStdString();
        Answer(RightAnswer());
    }
    End();
}

// A player "au hasard" meets exactly the problems a plain game with the same settings draws
// at the same time of day, and the game's windows show the same at each step.
TEST_F(PlayerWindows, AnAuHasardPlayersProblemsAreAPlainGames) {
    const game::Settings settings = Unhurried(game::Subtraction);
    game::TimeOfDay = [] { return std::uint32_t(12 * 3'600'000 + 34'567); };
    const auto play = [this] {
        std::vector<QString> seen;
        for (int i = 0; i < 12; ++i) {
            seen.push_back(Shown() + QLatin1Char('|') + Form1->Edit5->text() + QLatin1Char('|') + Form1->Edit6->text());
            Answer(i % 3 == 0 ? WrongAnswer() : RightAnswer());
        }
        return seen;
    };
    // The settings dialog's "OK", unchanged, starts a game anew, at the same time of day.
    const auto newGame = [this] {
        auto* poll = new QTimer(helpers.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (!Form3->IsModal() || !Form3->isActiveWindow()) return;
            poll->stop();
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        });
        poll->start(5);
        Form1->Paramtresdujeu1->trigger();
        RunPending();
    };
    forms::CreateWindows(*app);
    forms::ApplySettings(settings);
    Form1->Show();
    RunPending();
    newGame();
    const std::vector<QString> plain = play();

    { record::Store(File(), 1000).FindOrAddPlayer(QStringLiteral("Zoé"), settings, 0); }
    player = std::make_unique<app::PlayerGame>(data, QStringLiteral("Zoé"));
    player->Begin();
    newGame();
    EXPECT_EQ(player->Practice(), nullptr);
    EXPECT_EQ(game::Problems, nullptr);
    EXPECT_EQ(play(), plain);
    End();
    game::TimeOfDay = &game::SystemTimeOfDay;
}

}  // namespace
