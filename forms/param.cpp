#include "param.h"

#include "vostrel.h"

#include "game/rules.h"
#include "platform/core/guard.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TForm3* Form3 = nullptr;

namespace {

// The integer value of an edit's text, read afresh at each call.
std::int32_t ValueOf(const QLineEdit* edit) {
    return game::ParseInteger(edit->text().toStdString());
}

}  // namespace

TForm3::TForm3()
    : platform::Form(QStringLiteral("Paramètres du jeu"), QSize(391, 316), Frame::Dialog, Placement::ScreenCenter) {
    setFont(platform::WindowFont());
    QWidget* area = Client();

    // The controls are made in their tab order, which is the order of the window's focus
    // chain: "OK" first, then the operations, then the numbers and the two options.

    // The button band sits on the bottom edge of the client area, full width.
    constexpr int panel1Height = 35;
    Panel1 = platform::MakePanel(area, {0, area->height() - panel1Height, area->width(), panel1Height});
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setGeometry(303, 5, 75, 25);
    Button1->setAutoDefault(true);

    Panel2 = platform::MakePanel(area, {-1, 1, 384, 40});
    Panel3 = platform::MakePanel(area, {-1, 40, 384, 40});
    Panel4 = platform::MakePanel(area, {-2, 80, 384, 40});

    // The radio buttons belong to the window, not to the bands they sit on, so the three make
    // one group. The group starts with none selected; once one is, one stays selected.
    RadioButton1 = platform::Place(new QRadioButton(QStringLiteral("addition"), area), {31, 11, 114, 17});
    RadioButton2 = platform::Place(new QRadioButton(QStringLiteral("soustraction"), area), {30, 55, 114, 17});
    RadioButton3 = platform::Place(new QRadioButton(QStringLiteral("multiplication"), area), {31, 95, 88, 17});
    operations = new QButtonGroup(this);
    operations->setExclusive(true);
    operations->addButton(RadioButton1, 0);
    operations->addButton(RadioButton2, 1);
    operations->addButton(RadioButton3, 2);
    // While none is selected Tab passes them by, so each has its letter with Alt: it selects
    // the operation and takes the focus there, and the arrows then move between the three.
    // The captions stay as they are; a screen reader names the keys, with each button and in
    // the dialog's description.
    RadioButton1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    RadioButton2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    RadioButton3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    QStringList keys;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
        button->installEventFilter(this);
        keys << QStringLiteral("%1 %2").arg(button->shortcut().toString(QKeySequence::NativeText), button->text());
    }
    setAccessibleDescription(QStringLiteral("Choix de l'opération : %1.").arg(keys.join(QStringLiteral(", "))));

    Label1 = platform::Place(new QLabel(QStringLiteral("nombre max utilisé"), area), {264, 130, 86, 13});
    Edit1 = platform::MakeEdit(area, {264, 144, 89, 21}, QStringLiteral("nombre max utilisé"));
    CheckBox1 = platform::Place(new QCheckBox(QStringLiteral("horloge"), area), {31, 131, 97, 17});
    Label3 = platform::Place(new QLabel(QStringLiteral("temps limite"), area), {32, 154, 54, 13});
    Edit3 = platform::MakeEdit(area, {30, 168, 80, 21}, QStringLiteral("temps limite"));
    Label2 = platform::Place(new QLabel(QStringLiteral("nombre d'erreurs max"), area), {264, 170, 100, 13});
    Edit4 = platform::MakeEdit(area, {264, 183, 89, 21}, QStringLiteral("nombre d'erreurs max"));
    Label4 = platform::Place(new QLabel(QStringLiteral("nombre d'opérations"), area), {264, 210, 95, 13});
    Edit5 = platform::MakeEdit(area, {265, 225, 89, 21}, QStringLiteral("nombre d'opérations"));
    Edit6 = platform::MakeEdit(area, {32, 224, 81, 21}, QStringLiteral("nombre constant"));
    CheckBox3 =
        platform::Place(new QCheckBox(QStringLiteral("opération par un nombre constant"), area), {32, 200, 193, 17});
    // Each caption belongs to its edit, so that a screen reader does not read the captions as
    // loose text of the dialog.
    Label1->setBuddy(Edit1);
    Label3->setBuddy(Edit3);
    Label2->setBuddy(Edit4);
    Label4->setBuddy(Edit5);

    UpdateRadioTabStops();

    connect(operations, &QButtonGroup::buttonToggled, this, [this] { UpdateRadioTabStops(); });
    platform::Wire(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && operations->buttons().contains(button)) {
            // Chosen before the focus goes there: a screen reader reads a radio button as it
            // finds it when the focus arrives, and would call it not selected.
            button->click();
            button->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void TForm3::UpdateRadioTabStops() {
    for (QAbstractButton* button : operations->buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm3::Button1Click() {
    ApplySettings();
    game::TellSettingsApplied();
    Close();
    // The main window was hidden; shown again while this dialog is still the focused window,
    // it is activated, and that starts the new game right here.
    Form1->Show();
}

void TForm3::ShowSettings(const game::Settings& settings) {
    const auto number = [](std::int32_t value) { return QString::fromStdString(game::FormatInteger(value)); };
    if (QAbstractButton* operation = operations->button(settings.operation)) {
        operation->setChecked(true);
    } else {
        // An operation the dialog has no button for (a player's division): none is ticked.
        operations->setExclusive(false);
        for (QAbstractButton* button : operations->buttons()) button->setChecked(false);
        operations->setExclusive(true);
    }
    Edit1->setText(number(settings.maxNumber));
    Edit4->setText(number(settings.maxErrors));
    Edit5->setText(number(settings.operationsToWin));
    CheckBox3->setChecked(settings.constantOn);
    // A constant never chosen leaves its edit empty, as in a fresh dialog.
    Edit6->setText(settings.constantOn || settings.constantValue != 0 ? number(settings.constantValue) : QString());
    CheckBox1->setChecked(settings.clockOn);
    Edit3->setText(number(settings.timeLimit));
}

void TForm3::ApplySettings() {
    if (RadioButton1->isChecked()) game::Operation = game::Addition;
    if (RadioButton2->isChecked()) game::Operation = game::Subtraction;
    if (RadioButton3->isChecked()) game::Operation = game::Multiplication;
    game::RestartPending = 1;
    if (!Edit1->text().isEmpty()) game::MaxNumber = ValueOf(Edit1);
    if (!Edit4->text().isEmpty()) game::MaxErrors = ValueOf(Edit4);
    if (!Edit5->text().isEmpty()) game::OperationsToWin = ValueOf(Edit5);

    game::ConstantOn = CheckBox3->isChecked() ? 1 : 0;
    if (game::ConstantOn == 1) {
        if (!Edit6->text().isEmpty())
            game::ConstantValue = ValueOf(Edit6);
        else
            game::ConstantOn = 0;
    }

    game::ClockOn = CheckBox1->isChecked();
    if (game::ClockOn) {
        if (!Edit3->text().isEmpty()) {
            game::TimeLeft = ValueOf(Edit3);
            game::TimeLimit = ValueOf(Edit3);
        } else {
            game::ClockOn = false;
        }
    }
}

void TForm3::closeEvent(QCloseEvent* event) {
    event->ignore();
    platform::Guard([this] {
        Close();
        // Whichever way the dialog goes, the main window must come back; its activation starts
        // a new game under the settings as they were.
        if (Form1) Form1->Show();
    });
}
