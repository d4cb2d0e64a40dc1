// The game with the keyboard alone, as a player without a mouse: every key goes to the control
// that has the focus, as a real keyboard's do. The menu bar reached with F10 or Alt, the
// operation chosen with its Alt letter, Escape in each dialog, the picture chooser's file dialog,
// and a whole game set up and played to its end.

#include "forms_fixture_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A key pressed and released, to whatever has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no control has the focus";
    QTest::keyClick(target, key, modifiers);
}

void Type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no control has the focus";
    QTest::keyClicks(target, text);
}

// The share of a menu item's place painted in the highlight colour.
double Lit(QAction* item) {
    QMenuBar* menu = Form1->MainMenu1;
    const QImage bar = menu->grab().toImage();
    const QRect place = menu->actionGeometry(item);
    const QRgb highlight = menu->palette().color(QPalette::Highlight).rgb();
    int lit = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) lit += bar.pixel(x, y) == highlight;
    return double(lit) / (place.width() * place.height());
}

}  // namespace

using Keyboard = DialogWindows;

TEST_F(Keyboard, F10TakesTheKeysToTheMenuWhichLightsTheItemReachedOrPointedAt) {
    QMenuBar* menu = Form1->MainMenu1;
    ASSERT_EQ(QApplication::focusWidget(), Form1->edit3);
    // At rest no item is lit, and the line under the bar runs unbroken.
    const QImage rest = menu->grab().toImage();
    for (int x = 0; x < rest.width(); ++x)
        ASSERT_EQ(rest.pixel(x, rest.height() - 1), rest.pixel(0, rest.height() - 1)) << "column " << x;
    for (QAction* item : menu->actions()) EXPECT_LT(Lit(item), 0.05) << item->text().toStdString();

    Press(Qt::Key_F10);
    EXPECT_EQ(menu->activeAction(), Form1->Paramtresdujeu1);
    EXPECT_GT(Lit(Form1->Paramtresdujeu1), 0.5);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(menu->activeAction(), Form1->Sonactiv1);
    EXPECT_GT(Lit(Form1->Sonactiv1), 0.5);
    EXPECT_LT(Lit(Form1->Paramtresdujeu1), 0.05);
    Press(Qt::Key_Return);
    EXPECT_FALSE(game::SoundOn);
    EXPECT_EQ(Form1->Sonactiv1->text(), QStringLiteral("Son inactif"));
    EXPECT_EQ(QApplication::focusWidget(), Form1->edit3) << "the keys go back to the answer";

    // Escape, or F10 again, leaves without choosing. (Alt, which does what F10 does, is Qt's
    // own; it is pressed for real in tests/e2e/window_manager.sh.)
    for (const Qt::Key leave : {Qt::Key_Escape, Qt::Key_F10}) {
        Press(Qt::Key_F10);
        EXPECT_EQ(menu->activeAction(), Form1->Paramtresdujeu1) << leave;
        Press(leave);
        EXPECT_EQ(menu->activeAction(), nullptr) << leave;
        EXPECT_EQ(QApplication::focusWidget(), Form1->edit3) << leave;
    }
    EXPECT_FALSE(game::SoundOn);
    EXPECT_EQ(gameStarts, 0);

    const QPoint over = menu->actionGeometry(Form1->Image2).center();
    QMouseEvent move(QEvent::MouseMove, over, menu->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &move);
    EXPECT_EQ(menu->activeAction(), Form1->Image2);
    EXPECT_GT(Lit(Form1->Image2), 0.5);
}

TEST_F(Keyboard, AParentSetsTheGameUpAndAChildPlaysItToTheEndWithKeysAlone) {
    bool radiosSkipped = false;
    WhenOpen(Form3, [&] {
        ASSERT_EQ(QApplication::focusWidget(), Form3->Button1);
        Press(Qt::Key_Tab);
        radiosSkipped = QApplication::focusWidget() == Form3->Edit1;
        // The operation by its letter, then another with the arrows.
        Press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(WaitFor([] { return Form3->RadioButton2->isChecked(); }));
        EXPECT_EQ(QApplication::focusWidget(), Form3->RadioButton2);
        Press(Qt::Key_Down);
        EXPECT_TRUE(Form3->RadioButton3->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), Form3->RadioButton3);
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Form3->Edit1);
        Type(QStringLiteral("1"));  // every answer is then 0
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Form3->CheckBox1);
        Press(Qt::Key_Space);
        Press(Qt::Key_Tab);
        Type(QStringLiteral("30"));
        while (QApplication::focusWidget() != Form3->Button1) Press(Qt::Key_Tab);
        Press(Qt::Key_Return);
    });
    Press(Qt::Key_F10);
    Press(Qt::Key_Return);  // "Paramètres du jeu"

    EXPECT_TRUE(radiosSkipped);
    EXPECT_EQ(game::Operation, game::Multiplication);
    EXPECT_EQ(game::MaxNumber, 1);
    EXPECT_TRUE(game::ClockOn);
    EXPECT_EQ(game::TimeLimit, 30);
    EXPECT_EQ(gameStarts, 1);
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() == Form1->edit3; }));

    bool won = false;
    WhenOpen(Form2, [&] {
        won = Form1->Label3->isVisible() && Form5->isVisible();
        ASSERT_EQ(QApplication::focusWidget(), Form2->Button1);
        Press(Qt::Key_Return);  // "OUI"
    });
    for (int answer = 0; answer < 2; ++answer) {
        Type(QStringLiteral("0"));
        Press(Qt::Key_Return);
    }
    EXPECT_TRUE(won);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(game::TimeLeft, 30);
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() == Form1->edit3; }));
}

struct EscapeRow {
    const char* name;
    std::function<QAction*()> command;
    std::function<platform::Form*()> dialog;
    std::function<void()> asByTheCloseBox;
};

void PrintTo(const EscapeRow& row, std::ostream* out) {
    *out << row.name;
}

class EscapeKey : public Keyboard, public ::testing::WithParamInterface<EscapeRow> {};

TEST_P(EscapeKey, ClosesTheDialogAsItsCloseBoxDoes) {
    platform::Form* dialog = GetParam().dialog();
    When([dialog] { return dialog->isActiveWindow() && dialog->focusWidget(); }, [] { Press(Qt::Key_Escape); });
    GetParam().command()->trigger();
    EXPECT_TRUE(WaitFor([dialog] { return !dialog->isVisible(); }));
    GetParam().asByTheCloseBox();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EscapeKey,
                         ::testing::Values(EscapeRow{"about_box", [] { return Form1->Quitter1; },
                                                     [] { return static_cast<platform::Form*>(Form7); },
                                                     [] { EXPECT_TRUE(game::ClockRunning); }},
                                           EscapeRow{"settings", [] { return Form1->Paramtresdujeu1; },
                                                     [] { return static_cast<platform::Form*>(Form3); },
                                                     [] {
                                                         EXPECT_TRUE(Form1->isVisible());
                                                         EXPECT_TRUE(game::ClockOn) << "no setting is applied";
                                                     }},
                                           EscapeRow{"picture_chooser", [] { return Form1->Image2; },
                                                     [] { return static_cast<platform::Form*>(Form6); },
                                                     [] { EXPECT_EQ(game::RewardPicture, "bitmap\\wolf.jpg"); }}),
                         [](const ::testing::TestParamInfo<EscapeRow>& info) { return std::string(info.param.name); });

TEST_F(Keyboard, AfterACommandChosenFromTheMenuBarTheKeysGoBackToTheAnswer) {
    // Alt leaves the keys on the menu bar while the command it chose runs: here "A propos",
    // whose box Escape closes. The child then types the answer at once.
    WhenOpen(Form7, [] { Press(Qt::Key_Escape); });
    Form1->MainMenu1->setFocus(Qt::MenuBarFocusReason);
    Form1->Quitter1->trigger();
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() == Form1->edit3; }));
    Type(QStringLiteral("42"));
    EXPECT_EQ(Form1->edit3->text(), QStringLiteral("42"));
    // F10 still takes the keys to the menu.
    Press(Qt::Key_F10);
    EXPECT_EQ(Form1->MainMenu1->activeAction(), Form1->Paramtresdujeu1);
}

TEST_F(Keyboard, EscapeLeavesThePlayAgainQuestionOpenAndEnterStillAnswers) {
    // Both buttons are answers: a stray Escape neither closes the question nor answers it, and
    // Enter then answers the button that has the focus.
    bool stillOpen = false;
    WhenOpen(Form2, [&] {
        Press(Qt::Key_Escape);
        RunPending();  // whatever the key would do is done
        stillOpen = Form2->isVisible() && Form2->IsModal() && Form2->Result() == platform::ModalResult::None;
        ASSERT_EQ(QApplication::focusWidget(), Form2->Button1);
        Press(Qt::Key_Return);
    });
    for (int wrong = 0; wrong < 3; ++wrong) Answer(WrongAnswer());
    EXPECT_TRUE(stillOpen) << "Escape closed the question";
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(game::ErrorCount, 0) << "\"OUI\" started the next game";
    EXPECT_EQ(game::CorrectCount, 0);
}

class ChooserKey : public Keyboard, public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifiers>> {};

TEST_P(ChooserKey, OpensTheFileDialogFromTheNameAndTheChoiceIsStoredWithKeysAlone) {
    const QString chosen = folder.filePath(QStringLiteral("bitmap/wolf.jpg"));
    Press(Qt::Key_F10);
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);  // "Image"
    ASSERT_TRUE(WaitFor([] { return Form6->Button1->hasFocus(); }));
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form6->Edit1);

    WhenFileDialogOpen([&](QFileDialog* dialog) {
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept();
    });
    Press(GetParam().first, GetParam().second);
    EXPECT_EQ(Form6->Edit1->text(), chosen);
    ASSERT_TRUE(WaitFor([] { return Form6->Edit1->hasFocus(); }));
    Press(Qt::Key_Tab);
    EXPECT_EQ(game::RewardPicture, chosen.toStdString());
    ASSERT_EQ(QApplication::focusWidget(), Form6->Button1);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_EQ(gameStarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChooserKey,
                         ::testing::Values(std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                           std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}),
                         [](const auto& info) { return info.param.first == Qt::Key_F4 ? "F4" : "AltDown"; });
