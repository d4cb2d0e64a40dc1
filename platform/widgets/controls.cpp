/*
 * Makes plain edits and panels, recolours widgets, and draws a push button whose picture is held
 * either as an image or as the names of a built-in one still to be decoded. Setting one form
 * discards the other. Painting asks Glyph for the picture, so the decoding happens there, once for
 * each name set.
 */
#include "controls.h"

#include "platform/pictures/builtin.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

QLineEdit* MakeEdit(QWidget* parent, QRect geometry, const QString& accessibleName) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QFrame* MakePanel(QWidget* parent, QRect geometry) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

void GlyphButton::SetGlyph(QImage picture) {
    glyph = std::move(picture);
    builtIn.clear();
    update();
}

void GlyphButton::SetBuiltInGlyph(const QString& resource, const QString& twin) {
    glyph = QImage();
    builtIn = resource;
    builtInTwin = twin;
    update();
}

// A non-empty builtIn means that decoding is still due, hence the mutable fields. It is cleared
// even when the image comes back null, so a picture that cannot be read is not tried again at
// every repaint.
const QImage& GlyphButton::Glyph() const {
    if (!builtIn.isEmpty()) {
        glyph = LoadBuiltInImage(builtIn, builtInTwin);
        builtIn.clear();
    }
    return glyph;
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
    const QImage& glyph = Glyph();
    if (glyph.isNull()) return;
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QRect target(QPoint(0, 0), glyph.deviceIndependentSize().toSize());
    target.moveCenter(contents.center());
    if (isDown() || isChecked()) {
        target.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    // A glyph larger than the contents is cut at their edge instead of covering the button's
    // border.
    painter.setClipRect(contents);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, glyph);
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace platform
