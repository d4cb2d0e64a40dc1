/*
 * Creates child widgets at fixed positions and recolours existing ones. Qt's parent widget owns
 * what is made here and deletes it with itself.
 */
#include "controls.h"

#include <QFrame>
#include <QLineEdit>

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

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    // Changes a copy of the current palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace platform
