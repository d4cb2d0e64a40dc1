#include "a_propos.h"

#include "data/embedded.h"
#include "game/state.h"
#include "platform/core/guard.h"
#include "platform/pictures/builtin.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picturebox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <utility>

TForm7* Form7 = nullptr;

namespace {

// The labels take the size of their text, from their left and top, when the box first shows.
QLabel* MakeLabel(QWidget* parent, QPoint place, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setFont(platform::GameFont(QStringLiteral("Comic Sans MS"), 13, platform::Weight::Bold));
    platform::SetColour(label, QPalette::WindowText, colour);
    label->move(place);
    const auto fit = [label] { label->resize(label->sizeHint()); };
    if (auto* form = platform::Form::Of(parent))
        form->AtFirstShowing(fit);
    else
        fit();
    return label;
}

}  // namespace

TForm7::TForm7() : platform::Form(QStringLiteral("A propos"), QSize(252, 158), Frame::Dialog, Placement::ScreenCenter) {
    setFont(platform::WindowFont());
    QWidget* area = Client();

    const QColor caption = palette().color(QPalette::WindowText);
    const QColor teal(0, 128, 128);
    Label1 = MakeLabel(area, {8, 0}, QStringLiteral("Auteur"), caption);
    Label2 = MakeLabel(area, {8, 16}, QStringLiteral("Date de dernière mise à jour"), caption);
    Label3 = MakeLabel(area, {80, 56}, QStringLiteral("Contact"), caption);
    Label4 = MakeLabel(area, {144, 0}, QStringLiteral("Équipe Vostrel"), teal);
    Label5 = MakeLabel(area, {168, 32}, QStringLiteral("01/05/01"), teal);
    // The help file, reached by the main window's "Aide", is where the player finds us.
    Label6 = MakeLabel(area, {136, 64}, QStringLiteral("voir l'Aide"), teal);
    // A screen reader reads the box as one text, each caption with its value, rather than
    // the longest caption alone.
    QStringList said;
    for (const auto& [name, value] :
         {std::pair{Label1, Label4}, std::pair{Label2, Label5}, std::pair{Label3, Label6}}) {
        name->setBuddy(value);
        said << QStringLiteral("%1 : %2.").arg(name->text(), value->text());
    }
    setAccessibleDescription(said.join(QLatin1Char(' ')));

    Image1 = new platform::PictureBox(area, true);
    Image1->setGeometry(8, 35, 57, 57);
    Image1->setAccessibleName(QStringLiteral("Logo"));
    Image1->GetPicture().SetGraphic(std::make_unique<platform::BuiltInGraphic>(
        QString::fromLatin1(embedded::Logo), QSize(57, 57), QString::fromLatin1(embedded::LogoAt2x)));

    // The button band sits on the bottom edge of the client area, full width.
    constexpr int panel1Height = 35;
    Panel1 = platform::MakePanel(area, {0, area->height() - panel1Height, area->width(), panel1Height});
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setGeometry(176, 5, 59, 25);
    // Enter on the focused "OK" closes the box.
    Button1->setAutoDefault(true);

    platform::Wire(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
}

void TForm7::Button1Click() {
    game::ClockRunning = true;
    Close();
}

void TForm7::closeEvent(QCloseEvent* event) {
    event->ignore();
    platform::Guard([this] {
        game::ClockRunning = true;
        Close();
    });
}
