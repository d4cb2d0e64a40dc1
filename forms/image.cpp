#include "image.h"

#include "vostrel.h"

#include "game/state.h"
#include "platform/core/guard.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TForm6* Form6 = nullptr;

TForm6::TForm6()
    : platform::Form(QStringLiteral("Chargement image"), QSize(215, 147), Frame::Dialog, Placement::ScreenCenter) {
    setFont(platform::WindowFont());
    QWidget* area = Client();

    // "OK" comes first in the tab order, then the edit: they are made in that order.
    // The button band sits on the bottom edge of the client area, full width.
    constexpr int panel1Height = 32;
    Panel1 = platform::MakePanel(area, {0, area->height() - panel1Height, area->width(), panel1Height});
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setGeometry(147, 4, 58, 24);
    Button1->setAutoDefault(true);

    Label1 = new QLabel(QStringLiteral("Image JPEG format (600x400)"), area);
    platform::Place(Label1, {27, 17, 141, 13});

    Edit1 = platform::MakeEdit(area, {50, 42, 101, 21}, QStringLiteral("Fichier image"));
    Edit1->setToolTip(QStringLiteral("Double-clic ou Alt+Bas pour choisir un fichier"));
    Edit1->installEventFilter(this);

    platform::Wire(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1) return platform::Form::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonDblClick) {
        platform::Guard([this] { Edit1DblClick(); });
        // The edit gets its new text; selecting the word under the pointer in it would only
        // get in the way.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // From the keyboard, Alt+Down or F4 opens the file dialog, as they open a list.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
            (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            platform::Guard([this] { Edit1DblClick(); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Qt has already named the new focus widget when the edit hears that it lost the
        // focus. Only a move to another control of this window counts: the focus going to
        // another window, to another application, or away with the hidden chooser does not,
        // nor does a context menu opening over the edit.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        if (now && now != Edit1 && now->window() == this && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            platform::Guard([this] { Edit1Exit(); });
    }
    return platform::Form::eventFilter(watched, event);
}

void TForm6::Edit1DblClick() {
    OpenDialog1.Execute(this);
    // A cancel leaves FileName as it was, which may be empty: the edit then empties too.
    Edit1->setText(OpenDialog1.FileName);
}

void TForm6::Edit1Exit() {
    game::RewardPicture = Edit1->text().toStdString();
}

void TForm6::Button1Click() {
    Close();
    Form1->Show();
}
