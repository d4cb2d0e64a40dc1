#pragma once
// Small helpers the windows share to build their controls and wire their events.

#include "platform/core/guard.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace platform {

// Places a control at its designed geometry; a caption wider than the design (the stand-in
// fonts are wider than the ones the windows were drawn for) widens it from its left edge, so no
// text is cut off.
template <typename Control>
Control* Place(Control* control, QRect geometry) {
    control->setGeometry(geometry);
    control->resize(std::max(geometry.width(), control->sizeHint().width()), geometry.height());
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
    const QImage& Glyph() const { return glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage glyph;
};

// Sets one colour of a control's palette.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Connects a signal to a handler of the game, which then runs through the guard.
template <typename Sender, typename Signal, typename Receiver>
void Wire(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)()) {
    QObject::connect(sender, signal, receiver, [receiver, handler] { Guard([=] { (receiver->*handler)(); }); });
}

}  // namespace platform
