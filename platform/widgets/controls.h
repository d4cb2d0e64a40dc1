#pragma once
// Small helpers the windows share to build their controls and wire their events.

#include "platform/core/form.h"
#include "platform/core/guard.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace platform {

// Places a control at its designed geometry; a caption wider than the design (the stand-in
// fonts are wider than the ones the windows were drawn for) widens it from its left edge, so no
// text is cut off. In a form, the caption is measured when the form is first shown.
template <typename Control>
Control* Place(Control* control, QRect geometry) {
    control->setGeometry(geometry);
    const auto fit = [control = QPointer<Control>(control), geometry] {
        if (control) control->resize(std::max(geometry.width(), control->sizeHint().width()), geometry.height());
    };
    if (Form* form = Form::Of(control))
        form->AtFirstShowing(fit);
    else
        fit();
    return control;
}

// A one-line edit at its place, with the short name a screen reader says for it.
QLineEdit* MakeEdit(QWidget* parent, QRect geometry, const QString& accessibleName);

// A panel with a raised edge and no caption.
QFrame* MakePanel(QWidget* parent, QRect geometry);

// A push button with a picture in its middle, as a bitmap button has: the glyph is drawn as it
// is, centred, and moves with the button when it is pressed. It never goes through Qt's icons,
// whose cache would keep a copy of every glyph the game ever set.
class GlyphButton : public QPushButton {
public:
    explicit GlyphButton(QWidget* parent);
    void SetGlyph(QImage glyph);
    // A glyph built into the program (a PNG and its twin at twice the size), decoded only when
    // it is first drawn or asked for: a file's glyph mostly replaces it before it is seen.
    void SetBuiltInGlyph(const QString& resource, const QString& twin);
    const QImage& Glyph() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage glyph;
    mutable QString builtIn, builtInTwin;
};

// Sets one colour of a control's palette.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Connects a signal to a handler of the game, which then runs through the guard.
template <typename Sender, typename Signal, typename Receiver>
void Wire(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)()) {
    QObject::connect(sender, signal, receiver, [receiver, handler] { Guard([=] { (receiver->*handler)(); }); });
}

}  // namespace platform
