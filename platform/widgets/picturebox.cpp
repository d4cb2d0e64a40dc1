#include "picturebox.h"

#include "log.h"

#include "platform/core/guard.h"

#include <QPainter>

namespace platform {

Q_LOGGING_CATEGORY(LogWidgets, "vostrel.widgets", QtWarningMsg)

PictureBox::PictureBox(QWidget* parent, bool stretchToFit) : QWidget(parent), stretch(stretchToFit) {
    connect(&picture, &Picture::changed, this, [this] {
        drawFailed = false;
        update();
    });
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    if (picture.IsEmpty() || drawFailed) return;
    QPainter painter(this);
    // Smooth whenever the picture is drawn at another size than its pixels': stretched, or on
    // a screen that draws more than a pixel per point.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = stretch ? rect() : QRect(QPoint(0, 0), picture.Size());
    // A JPEG is decoded at its first drawing, where its decoder's errors arise. The report
    // waits until the painting is over: an error box must not run its loop inside a paint.
    try {
        picture.Draw(painter, target);
    } catch (const std::exception& error) {
        // Reported once; the picture then stays blank rather than failing at every repaint.
        drawFailed = true;
        const QString message = QString::fromUtf8(error.what());
        qCInfo(LogWidgets) << "a picture failed to draw:" << message;
        QMetaObject::invokeMethod(
            this, [message] { ShowError(message); }, Qt::QueuedConnection);
    }
}

}  // namespace platform
