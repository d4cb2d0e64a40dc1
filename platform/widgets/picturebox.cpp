#include "picturebox.h"

#include "log.h"

#include "platform/pictures/bmp.h"
#include "platform/core/guard.h"

#include <QImageReader>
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
        QMetaObject::invokeMethod(this, [message] { ShowError(message); }, Qt::QueuedConnection);
    }
}

BuiltInGraphic::BuiltInGraphic(const QString& name, QSize pictureSize) : resource(name), size(pictureSize) {}

QImage LoadBuiltInImage(const QString& resource) {
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void BuiltInGraphic::Draw(QPainter& painter, const QRect& target) const {
    if (image.isNull()) image = LoadBuiltInImage(resource);
    painter.drawImage(target, image);
}

QImage LoadGlyphFile(const QString& name) {
    QImage glyph = LoadBitmapFile(name).convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull()) return glyph;
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    return glyph;
}

}  // namespace platform
