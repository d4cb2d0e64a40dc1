// The settings dialog through its real controls: what "OK" stores and in which order, the
// conversion errors that stop it part-way, the close box, and what the dialog keeps.

#include "forms_fixture_dialogs.h"

#include "platform/core/timer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <ostream>
#include <tuple>

namespace {

using game::Addition;
using game::Multiplication;
using game::Subtraction;

// A snapshot of the game's setting globals, so that a whole state can be compared at once. The
// member order is a contract: Now() fills it by position, and so does the literal in the
// failing-edit test.
struct Settings {
    std::int32_t operation, maxNumber, maxErrors, operationsToWin, constantOn, constantValue;
    bool clockOn;
    std::int32_t timeLeft, timeLimit;

    static Settings Now() {
        return {game::Operation,     game::MaxNumber, game::MaxErrors, game::OperationsToWin, game::ConstantOn,
                game::ConstantValue, game::ClockOn,   game::TimeLeft,  game::TimeLimit};
    }
    // std::tie makes a tuple of references, so nothing is copied and the result must not outlive
    // the object. A field added to the struct has to be added here as well, or operator== would
    // ignore a difference in it.
    auto Tied() const {
        return std::tie(operation, maxNumber, maxErrors, operationsToWin, constantOn, constantValue, clockOn, timeLeft,
                        timeLimit);
    }
    bool operator==(const Settings& other) const { return Tied() == other.Tied(); }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Settings. Without it a failed comparison would show raw bytes instead of named values.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{Operation " << s.operation << ", MaxNumber " << s.maxNumber << ", MaxErrors " << s.maxErrors
         << ", OperationsToWin " << s.operationsToWin << ", ConstantOn " << s.constantOn << ", ConstantValue "
         << s.constantValue << ", ClockOn " << s.clockOn << ", TimeLeft " << s.timeLeft << ", TimeLimit " << s.timeLimit
         << "}";
}

// The text goes into the message exactly as typed, blanks included: "12 " gives "'12 ' n'est pas
// une valeur entière correcte."
QString ConversionMessage(const QString& text) {
    return QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(text);
}

}  // namespace

class SettingsDialog : public DialogWindows {
protected:
    // Clicks the button through its own mouse handling instead of calling a handler, so the tests
    // take the player's route.
    void Ok() { QTest::mouseClick(Form3->Button1, Qt::LeftButton); }
};

TEST_F(SettingsDialog, FirstOkWithNothingTouchedSwitchesTheClockOffAndStartsANewGameUnderIt) {
    // Brings CorrectCount to 1, so that the 0 checked at the end can only come from a new game.
    Answer(RightAnswer());
    ASSERT_EQ(game::CorrectCount, 1);
    // Both values differ from what an untouched dialog stores or shows. The unticked box clears
    // ConstantOn but leaves ConstantValue at 4, which is why only the switch is changed in the
    // expected settings.
    game::ConstantOn = 1;
    game::ConstantValue = 4;
    // Taken after the setup and then edited in two fields, so the comparison also proves that "OK"
    // left the other seven alone.
    Settings expected = Settings::Now();
    expected.clockOn = false;
    expected.constantOn = 0;

    QWidget* focusAtOpening = nullptr;
    bool mainHidden = false;
    bool clockPaused = false;
    Settings atGameStart{};
    // The init-capture copies the old handler before the assignment replaces it, so start() runs
    // the original and not this lambda again. The snapshot comes before start() to show the
    // settings as the new game finds them.
    Form1->OnActivate = [&atGameStart, start = Form1->OnActivate] {
        atGameStart = Settings::Now();
        start();
    };
    // These facts hold only while the dialog is open. They are saved in locals before Ok() closes
    // it, since afterwards the main window is visible, the clock runs and the focus has moved.
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        focusAtOpening = QApplication::focusWidget();
        mainHidden = !Form1->isVisible();
        clockPaused = !game::ClockRunning;
        Ok();
    });

    EXPECT_EQ(focusAtOpening, Form3->Button1);
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(clockPaused);
    EXPECT_EQ(Settings::Now(), expected);
    // The game started inside "OK", after the settings were stored, and dropped the restart
    // that "OK" had asked for.
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(atGameStart, expected);
    EXPECT_EQ(restartPendingAtStart, 1);
    EXPECT_EQ(game::RestartPending, 0);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("0"));
    EXPECT_EQ(game::FrameEnd, game::GameStartEnd);
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(app->FocusedForm(), Form1);
}

// One row drives one run of the test: fill works the controls, change edits the expected settings
// to match, and onScreen checks the main window afterwards.
struct SettingRow {
    const char* name;
    std::function<void()> fill;              // what the player does in the dialog
    std::function<void(Settings&)> change;   // what that changes beside the first "OK"'s own
    // The empty lambda is the default for rows that give no fourth member. A std::function left
    // empty would throw when the test calls it.
    std::function<void()> onScreen = [] {};  // what the new game shows at once
};

void PrintTo(const SettingRow& row, std::ostream* out) {
    *out << row.name;
}

// Joins the fixture with GoogleTest's parameter interface, so a test body has both Ok() and
// GetParam().
class SettingAlone : public SettingsDialog, public ::testing::WithParamInterface<SettingRow> {};

TEST_P(SettingAlone, IsStoredByOkAndTheNewGameShowsIt) {
    // The operation set apart from the default, so choosing either of the others shows.
    game::Operation = game::Multiplication;
    // A value no row types. The constant row must turn 8 into 3, while ticking the box alone or
    // typing the value alone must leave 8 in place.
    game::ConstantValue = 8;
    Settings expected = Settings::Now();
    expected.clockOn = false;
    expected.constantOn = 0;
    // Has to follow the two lines above, which describe an "OK" with both boxes unticked. The
    // clock and constant rows switch those fields back on, and the reverse order would undo that.
    GetParam().change(expected);

    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        GetParam().fill();
        Ok();
    });

    EXPECT_EQ(Settings::Now(), expected);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_FALSE(Form3->isVisible());
    GetParam().onScreen();
}

// The number rows show which texts convert: "$1F" is hexadecimal, 1 * 16 + 15 = 31, a minus sign
// is kept, and blanks in front are skipped. The last lambda makes each row's name part of its
// test's name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingAlone,
    ::testing::Values(
        SettingRow{"addition", [] { Pick(Form3->RadioButton1); }, [](Settings& s) { s.operation = Addition; },
                   [] { EXPECT_EQ(Form1->Label1->text(), QStringLiteral("+")); }},
        SettingRow{"soustraction", [] { Pick(Form3->RadioButton2); }, [](Settings& s) { s.operation = Subtraction; },
                   [] { EXPECT_EQ(Form1->Label1->text(), QStringLiteral("-")); }},
        SettingRow{"largest", [] { Type(Form3->Edit1, QStringLiteral("9")); }, [](Settings& s) { s.maxNumber = 9; }},
        SettingRow{"dollar_hex", [] { Type(Form3->Edit1, QStringLiteral("$1F")); },
                   [](Settings& s) { s.maxNumber = 31; }},
        SettingRow{"negative", [] { Type(Form3->Edit1, QStringLiteral("-3")); }, [](Settings& s) { s.maxNumber = -3; }},
        SettingRow{"leading_blanks", [] { Type(Form3->Edit1, QStringLiteral("  12")); },
                   [](Settings& s) { s.maxNumber = 12; }},
        SettingRow{"errors", [] { Type(Form3->Edit4, QStringLiteral("7")); }, [](Settings& s) { s.maxErrors = 7; }},
        SettingRow{"answers_to_win", [] { Type(Form3->Edit5, QStringLiteral("4")); },
                   [](Settings& s) { s.operationsToWin = 4; },
                   [] { EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("4")); }},
        SettingRow{"constant",
                   [] {
                       // Both steps are needed. The two rows after this one do one step each, and
                       // neither changes the settings.
                       Pick(Form3->CheckBox3);
                       Type(Form3->Edit6, QStringLiteral("3"));
                   },
                   [](Settings& s) {
                       s.constantOn = 1;
                       s.constantValue = 3;
                   },
                   [] { EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("3")); }},
        SettingRow{"constant_ticked_without_value", [] { Pick(Form3->CheckBox3); }, [](Settings&) {}},
        SettingRow{"constant_value_not_ticked", [] { Type(Form3->Edit6, QStringLiteral("3")); }, [](Settings&) {}},
        SettingRow{"clock",
                   [] {
                       Pick(Form3->CheckBox1);
                       Type(Form3->Edit3, QStringLiteral("30"));
                   },
                   [](Settings& s) {
                       // The single 30 typed goes to two fields: the limit itself and the time
                       // left, which has not yet run down when the test compares.
                       s.clockOn = true;
                       s.timeLeft = 30;
                       s.timeLimit = 30;
                   }},
        SettingRow{"clock_ticked_without_limit", [] { Pick(Form3->CheckBox1); }, [](Settings&) {}}),
    [](const ::testing::TestParamInfo<SettingRow>& info) { return std::string(info.param.name); });

// Which edit fails, with what text, and what "OK" has stored by then, the dialog being filled
// with a new value everywhere.
struct FailureRow {
    const char* name;
    // A pointer to member names the edit without needing a form to exist. The test applies it to
    // the current dialog with Form3->*row.edit.
    QLineEdit* TForm3::*edit;
    const char* bad;
    // Edits a copy of the settings from before the dialog opened, so whatever it leaves out is
    // expected to be unchanged.
    std::function<void(Settings&)> applied;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.name;
}

class FailingEdit : public SettingsDialog, public ::testing::WithParamInterface<FailureRow> {};

// Fills in every control, spoils one edit and presses "OK", then puts the good text back and
// presses it again. What the first press stored shows how far it got, and the second must complete
// the rest.
TEST_P(FailingEdit, StopsOkAtThatEditAndASecondOkAfterTheFixAppliesAll) {
    const FailureRow& row = GetParam();
    // Starts with the clock off so that a stored ClockOn shows. In the time_limit row it turns
    // true before the error, and in the other rows it must still be false.
    game::ClockOn = false;
    const Settings before = Settings::Now();
    Settings expected = before;
    row.applied(expected);
    // In member order: operation 2 from RadioButton3, largest number 9, errors 7, answers to win
    // 4, constant on with value 3, clock on, and 30 for both the time left and the limit.
    const Settings all{2, 9, 7, 4, 1, 3, true, 30, 30};

    Settings afterError{};
    std::vector<QString> messages;
    bool stillOpen = false, mainHidden = false, clockPaused = false;
    // No real count of game starts is -1, so the check for 0 fails if the lambda never gets this
    // far.
    int startsAfterError = -1;
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        Pick(Form3->RadioButton3);
        Type(Form3->Edit1, QStringLiteral("9"));
        Type(Form3->Edit4, QStringLiteral("7"));
        Type(Form3->Edit5, QStringLiteral("4"));
        Pick(Form3->CheckBox3);
        Type(Form3->Edit6, QStringLiteral("3"));
        Pick(Form3->CheckBox1);
        Type(Form3->Edit3, QStringLiteral("30"));
        QLineEdit* failing = Form3->*row.edit;
        // Read after the filling above and before the bad text replaces it, so the repair restores
        // the value that the final comparison expects.
        const QString good = failing->text();
        Type(failing, QString::fromUtf8(row.bad));
        Ok();

        // Everything about the failed press has to be read here, since the second "OK" overwrites
        // the settings, closes the dialog and starts a game.
        afterError = Settings::Now();
        messages = TakeErrors();
        stillOpen = StillOpen(Form3);
        mainHidden = !Form1->isVisible();
        clockPaused = !game::ClockRunning;
        startsAfterError = gameStarts;

        Type(failing, good);
        Ok();
    });

    EXPECT_EQ(afterError, expected);
    // Comparing whole vectors requires exactly one message: "OK" stops at the first bad edit and
    // does not go on to report others.
    EXPECT_EQ(messages, std::vector<QString>{ConversionMessage(QString::fromUtf8(row.bad))});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(clockPaused);
    EXPECT_EQ(startsAfterError, 0);

    EXPECT_EQ(Settings::Now(), all);
    // Counts both presses together: the failed one started no game, and the repaired one started
    // one.
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form3->isVisible());
}

// Each row lists what is stored before its edit is reached, which fixes the order. A bad Edit4,
// for example, leaves the operation and the 9 stored but MaxErrors as it was. "12 " fails although
// leading blanks are accepted, and "3.5" and "1e3" fail because only whole numbers convert.
INSTANTIATE_TEST_SUITE_P(Rows, FailingEdit,
                         ::testing::Values(FailureRow{"largest", &TForm3::Edit1, "abc",
                                                      [](Settings& s) { s.operation = Multiplication; }},
                                           FailureRow{"blanks_only", &TForm3::Edit1, "   ",
                                                      [](Settings& s) { s.operation = Multiplication; }},
                                           FailureRow{"trailing_blank", &TForm3::Edit1, "12 ",
                                                      [](Settings& s) { s.operation = Multiplication; }},
                                           FailureRow{"errors", &TForm3::Edit4, "7x",
                                                      [](Settings& s) {
                                                          s.operation = Multiplication;
                                                          s.maxNumber = 9;
                                                      }},
                                           FailureRow{"answers_to_win", &TForm3::Edit5, "quatre",
                                                      [](Settings& s) {
                                                          s.operation = Multiplication;
                                                          s.maxNumber = 9;
                                                          s.maxErrors = 7;
                                                      }},
                                           FailureRow{"constant", &TForm3::Edit6, "3.5",
                                                      [](Settings& s) {
                                                          s.operation = Multiplication;
                                                          s.maxNumber = 9;
                                                          s.maxErrors = 7;
                                                          s.operationsToWin = 4;
                                                          // The switch is stored before the value is
                                                          // converted, so rejected text leaves the constant on
                                                          // with its old value. An edit never filled in
                                                          // behaves differently: in the earlier rows it leaves
                                                          // the switch at 0.
                                                          s.constantOn = 1;
                                                      }},
                                           FailureRow{"time_limit", &TForm3::Edit3, "1e3",
                                                      [](Settings& s) {
                                                          s.operation = Multiplication;
                                                          s.maxNumber = 9;
                                                          s.maxErrors = 7;
                                                          s.operationsToWin = 4;
                                                          s.constantOn = 1;
                                                          s.constantValue = 3;
                                                          // As with the constant, the clock is switched on
                                                          // before its limit is converted, and both times keep
                                                          // their old values.
                                                          s.clockOn = true;
                                                      }}),
                         [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, CloseBoxAppliesNothingBringsTheMainWindowBackAndTheControlsKeepTheirState) {
    Answer(RightAnswer());
    const Settings before = Settings::Now();

    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        Pick(Form3->RadioButton2);
        // Text that "OK" would reject. The close box must neither convert it nor clear it.
        Type(Form3->Edit1, QStringLiteral("abc"));
        Pick(Form3->CheckBox1);
        Form3->close();
    });

    EXPECT_EQ(Settings::Now(), before);
    // Closing without "OK" still starts a new game when the main window returns, and that resets
    // the count of 1 earned by the answer above.
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_TRUE(game::ClockRunning);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form3->isVisible());

    // Reopened, it shows what was left in it, rejected text included, with the focus where it
    // was.
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        EXPECT_TRUE(Form3->RadioButton2->isChecked());
        EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("abc"));
        EXPECT_TRUE(Form3->CheckBox1->isChecked());
        EXPECT_FALSE(Form3->CheckBox3->isChecked());
        // CheckBox1 was the last control clicked before closing. Only a dialog not yet used opens
        // with the focus on Button1.
        EXPECT_EQ(QApplication::focusWidget(), Form3->CheckBox1);
        Form3->close();
    });
    EXPECT_EQ(Settings::Now(), before);
    // The second closing starts another game, again with the settings untouched.
    EXPECT_EQ(gameStarts, 2);
}

TEST_F(SettingsDialog, TabSkipsTheRadioButtonsUntilOneIsSelected) {
    std::vector<QWidget*> firstRound, secondRound;
    auto round = [](std::vector<QWidget*>& seen) {
        // Both rounds start from the same control, so their lists can be compared step by step.
        Form3->Button1->setFocus(Qt::TabFocusReason);
        // With no radio button selected the cycle has eight stops, so the ninth Tab wraps round to
        // Edit1. With one selected it has nine, and the ninth Tab is back on Button1.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(QApplication::focusWidget());
        }
    };
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        round(firstRound);
        Pick(Form3->RadioButton2);
        round(secondRound);
        Form3->close();
    });

    const std::vector<QWidget*> none{Form3->Edit1, Form3->CheckBox1, Form3->Edit3,   Form3->Edit4, Form3->Edit5,
                                     Form3->Edit6, Form3->CheckBox3, Form3->Button1, Form3->Edit1};
    const std::vector<QWidget*> selected{Form3->RadioButton2, Form3->Edit1,     Form3->CheckBox1,
                                         Form3->Edit3,        Form3->Edit4,     Form3->Edit5,
                                         Form3->Edit6,        Form3->CheckBox3, Form3->Button1};
    EXPECT_EQ(firstRound, none);
    EXPECT_EQ(secondRound, selected);
}

TEST_F(SettingsDialog, RadioButtonsMakeOneGroupThatStartsWithNoneSelected) {
    for (QRadioButton* radio : {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3}) {
        EXPECT_FALSE(radio->isChecked());
        // Qt makes radio buttons with the same parent exclude one another, so a shared parent is
        // what forms the group. Moving one into another panel would split it.
        EXPECT_EQ(radio->parentWidget(), Form3->Client()) << radio->text().toStdString();
    }
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] {
        Pick(Form3->RadioButton1);
        Pick(Form3->RadioButton3);
        // A second click on the selected button must leave it selected, unlike a check box.
        Pick(Form3->RadioButton3);
        Form3->close();
    });
    EXPECT_FALSE(Form3->RadioButton1->isChecked());
    EXPECT_FALSE(Form3->RadioButton2->isChecked());
    EXPECT_TRUE(Form3->RadioButton3->isChecked());
}

TEST_F(SettingsDialog, DialogsKeepEveryControlWithinTheWindowAndEveryCaptionWhole) {
    for (platform::Form* form : {static_cast<platform::Form*>(Form3), static_cast<platform::Form*>(Form6)}) {
        // As the dialog shows: its captions are measured when it first shows.
        form->Show();
        const QRect area(QPoint(0, 0), form->Client()->size());
        for (QWidget* control : form->Client()->findChildren<QWidget*>()) {
            const std::string name = (form->windowTitle() + QStringLiteral(": ") + control->accessibleName() +
                                      QStringLiteral(" ") + control->metaObject()->className())
                                         .toStdString();
            // A control may sit inside a panel, where its own position is relative to that panel.
            // mapTo converts it to the client area's coordinates before the comparison.
            const QRect inClient(control->mapTo(form->Client(), QPoint(0, 0)), control->size());
            // QLabel derives from QFrame, so it has to be excepted here or the labels would be
            // skipped along with the bands.
            if (qobject_cast<QFrame*>(control) && !qobject_cast<QLabel*>(control)) continue;  // bands may overhang
            EXPECT_TRUE(area.contains(inClient)) << name;
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                // Asks for 8 pixels beyond the caption: a text 40 wide needs a button of at least
                // 48. Push buttons are also QAbstractButtons, so this test must come before the
                // next branch, which uses the size hint.
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8) << name;
            } else if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
                EXPECT_GE(control->width(), control->sizeHint().width()) << name;
            }
        }
    }
    // QRect::bottom() is top + height - 1, so a panel that ends flush with a client area 200 high
    // has its bottom at 199.
    EXPECT_EQ(Form3->Panel1->geometry().bottom(), Form3->Client()->height() - 1);
    EXPECT_EQ(Form6->Panel1->geometry().bottom(), Form6->Client()->height() - 1);
}

TEST_F(SettingsDialog, AGlyphCutShortIsReportedOnceAndThePlayerCanStillQuit) {
    // The restart step that "OK" asks for retries the glyph at every tick, as it must; the box
    // for it comes once, not again the moment it is closed.
    QFile glyph(folder.filePath(QStringLiteral("bitmap/btn1.bmp")));
    ASSERT_TRUE(glyph.open(QIODevice::ReadWrite));
    // Keeps the first 40 bytes, less than the 54 that a bitmap's file and info headers usually
    // take together. The file is still there and opens, so the failure comes while reading it.
    ASSERT_TRUE(glyph.resize(40));
    glyph.close();

    // Only the test's ticks run the restart step.
    platform::Timer::SetSimulatedTime(true);
    WhileOpen(Form1->Paramtresdujeu1, Form3, [&] { Ok(); });
    // Every tick retries the step and fails again, yet the eight together may add only one message
    // to the one from "OK".
    for (int tick = 0; tick < 8; ++tick) Form1->Timer1->Tick();
    EXPECT_EQ(game::RestartPending, 1) << "the step is still retried";
    EXPECT_EQ(TakeErrors(), (std::vector<QString>{QStringLiteral("Erreur de lecture du flux."),
                                                  QStringLiteral("Erreur de lecture du flux.")}))
        << "once from the game start of \"OK\", once from the retried restart step";
    // The failing step must not block the way out: the quit command has to work while the restart
    // is still pending.
    Form1->Quitter2->trigger();
    EXPECT_TRUE(app->Terminated());
}
