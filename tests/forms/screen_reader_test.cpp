// What a screen reader is told by the real windows: each window's role, the problem as one
// sentence on the answer entry with what the last answer did, the progress, the play-again
// question with the end of the game it follows, and the keys that choose an operation. The
// events that carry them to a screen reader are counted in screen_reader_events_test.cpp and
// read from the running game in tests/e2e/screen_reader.sh.

#include "forms_fixture_dialogs.h"

#include "forms/a_propos.h"
#include "forms/param.h"
#include "platform/core/accessible.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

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

// Whether a button is checked at the moment it takes the focus.
class CheckedOnArrival : public QObject {
public:
    explicit CheckedOnArrival(QAbstractButton* button) : button(button) { button->installEventFilter(this); }
    std::optional<bool> checked;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && !checked) checked = button->isChecked();
        return false;
    }

private:
    QAbstractButton* button;
};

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

// Each operation's Alt letter is its radio button's shortcut, as a screen reader reads a
// control's keys, and the settings dialog's description says all three. The buttons stay radio
// buttons for the screen reader: their name, their state, their action.
TEST_F(ScreenReader, TheOperationsTellTheKeysThatChooseThem) {
    const std::pair<QRadioButton*, QString> operations[] = {{Form3->RadioButton1, QStringLiteral("Alt+A")},
                                                            {Form3->RadioButton2, QStringLiteral("Alt+S")},
                                                            {Form3->RadioButton3, QStringLiteral("Alt+M")}};
    for (const auto& [button, keys] : operations) {
        SCOPED_TRACE(button->text().toStdString());
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(control->role(), QAccessible::RadioButton);
        EXPECT_EQ(control->text(QAccessible::Name), button->text());
        EXPECT_TRUE(Said(Form3, QAccessible::Description).contains(keys + QLatin1Char(' ') + button->text()));
        QAccessibleActionInterface* actions = control->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        // A screen reader asks for the keys of the first action (AT-SPI's GetKeyBinding(0)).
        const QString action = actions->actionNames().first();
        EXPECT_EQ(actions->keyBindingsForAction(action), QStringList{keys});
        EXPECT_FALSE(control->state().checked);
        actions->doAction(action);
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(control->state().checkable && control->state().checked);
    }
}

// A screen reader reads a radio button as it finds it when the focus gets there: Alt with an
// operation's letter has chosen it by then.
TEST_F(ScreenReader, AnOperationChosenByItsLetterIsChosenWhenTheFocusReachesIt) {
    CheckedOnArrival multiplication(Form3->RadioButton3);
    WhileOpen(Form1->Paramtresdujeu1, Form3, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(WaitFor([] { return Form3->RadioButton3->hasFocus() && Form3->RadioButton3->isChecked(); }));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(multiplication.checked, std::optional<bool>(true));
    EXPECT_EQ(game::Operation, game::Multiplication);
}

// The about box reads as one text, each caption with its value.
TEST_F(ScreenReader, TheAboutBoxReadsAsOneText) {
    EXPECT_EQ(
        Said(Form7, QAccessible::Description),
        QStringLiteral("Auteur : Équipe Vostrel. Date de dernière mise à jour : 01/05/01. Contact : voir l'Aide."));
}

// Switching the sound off or on from the menu says the command's new caption.
TEST_F(ScreenReader, TheSoundCommandSaysWhatItBecame) {
    auto* announcer = Form1->findChild<platform::Announcer*>();
    ASSERT_NE(announcer, nullptr);
    for (const char* caption : {"Son inactif", "Son actif"}) {
        Form1->Sonactiv1->trigger();
        EXPECT_EQ(Said(announcer, QAccessible::Name), QString::fromUtf8(caption));
    }
}
