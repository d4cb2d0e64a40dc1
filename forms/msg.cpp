#include "msg.h"

#include "bravo.h"
#include "vostrel.h"

#include "game/rules.h"
#include "platform/core/guard.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"

#include <QLabel>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : platform::Form(QStringLiteral("  "), QSize(258, 133), Frame::Dialog, Placement::Designed, QPoint(11, 421)) {
    setFont(platform::WindowFont());
    QWidget* area = Client();

    Label1 = new QLabel(QStringLiteral("Veux-tu recommencer ?"), area);
    Label1->setFont(platform::GameFont(QStringLiteral("MS Sans Serif"), 16, platform::Weight::Bold));
    platform::Place(Label1, {24, 24, 191, 20});

    Button1 = new QPushButton(QStringLiteral("OUI"), area);
    Button1->setGeometry(24, 56, 75, 25);
    Button2 = new QPushButton(QStringLiteral("NON"), area);
    Button2->setGeometry(136, 56, 75, 25);
    for (QPushButton* button : {Button1, Button2}) button->setAutoDefault(true);
    QWidget::setTabOrder(Button1, Button2);
    // A question to answer before anything else: an alert, read whole when it comes up.
    SetAccessibleRole(QAccessible::AlertMessage);
    // Both buttons answer the question: Escape, pressed by accident, must not end the game's
    // flow as the close box does.
    SetEscapeCloses(false);

    platform::Wire(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    platform::Wire(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

void TForm2::NameAfter(bool won) {
    setAccessibleName(won ? QStringLiteral("Gagné !") : QStringLiteral("Perdu !"));
}

void TForm2::Button1Click() {
    Close();
    game::ResetForNextGame();
    Form5->Close();
    game::RestoreClockForNextGame();
    Form1->Show();
}

void TForm2::Button2Click() {
    game::ClockRunning = true;
    Close();
    Form1->Close();
    Form5->Close();
}
