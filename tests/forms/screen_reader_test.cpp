// What a screen reader is told by the real windows: each window's role, the problem as one
// sentence on the answer entry with what the last answer did, the progress, and the play-again
// question with the end of the game it follows. The events that carry them to a screen reader
// are read from the running game in tests/e2e/screen_reader.sh.

#include "forms_fixture_dialogs.h"

#include "platform/core/accessible.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

namespace {

QAccessible::Role RoleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->role();
}

QString Said(QObject* object, QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(object)->text(text);
}

// The problem on screen as the answer entry tells it.
QString Problem(const char* operation) {
    return QStringLiteral("%1 %2 %3 égale")
        .arg(Form1->Edit1->text(), QString::fromUtf8(operation), Form1->edit2->text());
}

}  // namespace

using ScreenReader = DialogWindows;
using WindowRoles = GameWindows;

TEST_F(WindowRoles, EachWindowHasTheRoleItHasForThePlayer) {
    Start();
    EXPECT_EQ(RoleOf(Form1), QAccessible::Window);
    EXPECT_EQ(RoleOf(Form5), QAccessible::Window);
    for (platform::Form* dialog : std::initializer_list<platform::Form*>{Form3, Form6, Form7})
        EXPECT_EQ(RoleOf(dialog), QAccessible::Dialog) << dialog->windowTitle().toStdString();
    EXPECT_EQ(RoleOf(Form2), QAccessible::AlertMessage);

    QAccessible::Role errorBox = QAccessible::NoRole;
    When([] { return OpenErrorBox() != nullptr; },
         [&] {
             errorBox = RoleOf(OpenErrorBox());
             TakeErrorBox();
         });
    Answer(QStringLiteral("abc"));
    EXPECT_EQ(errorBox, QAccessible::AlertMessage);
}

class ProblemSentence : public ScreenReader,
                        public ::testing::WithParamInterface<std::pair<std::int32_t, const char*>> {};

TEST_P(ProblemSentence, NamesTheOperationInWords) {
    game::Operation = GetParam().first;
    Form1->FormActivate();
    EXPECT_EQ(Said(Form1->edit3, QAccessible::Description), Problem(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(Operations, ProblemSentence,
                         ::testing::Values(std::pair{game::Addition, "plus"}, std::pair{game::Subtraction, "moins"},
                                           std::pair{game::Multiplication, "fois"}),
                         [](const auto& info) { return std::string(info.param.second); });

TEST_F(ScreenReader, EachAnswerIsToldWithTheNextProblemAndEachEndWithTheQuestion) {
    const auto progress = [] { return Said(Form1->Edit5, QAccessible::Description); };
    EXPECT_EQ(Said(Form1->edit3, QAccessible::Description), Problem("plus"));
    EXPECT_EQ(progress(), QStringLiteral("0 sur 2"));

    // Each answer's words are also announced at once, whatever has the focus.
    auto* announcer = Form1->findChild<platform::Announcer*>();
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(RoleOf(announcer), QAccessible::Notification);
    const auto announced = [&] { return Said(announcer, QAccessible::Name); };

    Answer(RightAnswer());
    EXPECT_EQ(Said(Form1->edit3, QAccessible::Description), QStringLiteral("Bravo ! ") + Problem("plus"));
    EXPECT_EQ(announced(), QStringLiteral("Bravo ! ") + Problem("plus"));
    EXPECT_EQ(progress(), QStringLiteral("1 sur 2"));
    Answer(WrongAnswer());
    EXPECT_EQ(Said(Form1->edit3, QAccessible::Description), QStringLiteral("Essaie encore. ") + Problem("plus"));
    EXPECT_EQ(announced(), QStringLiteral("Essaie encore. ") + Problem("plus"));
    EXPECT_EQ(progress(), QStringLiteral("1 sur 2"));

    QStringList questions;
    const auto answerOui = [&] {
        questions.append(Said(Form2, QAccessible::Name) + QLatin1Char(' ') + Form2->Label1->text());
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    };
    When([] { return Form2->isVisible(); }, answerOui);
    Answer(RightAnswer());
    // The next game's first problem comes without a word on the last answer.
    EXPECT_EQ(Said(Form1->edit3, QAccessible::Description), Problem("plus"));

    When([] { return Form2->isVisible(); }, answerOui);
    for (int wrong = 0; wrong < 3; ++wrong) Answer(WrongAnswer());
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Gagné ! Veux-tu recommencer ?"),
                                      QStringLiteral("Perdu ! Veux-tu recommencer ?")}));
}
