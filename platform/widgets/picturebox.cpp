#include "picturebox.h"

#include "log.h"

#include "platform/core/files.h"
#include "platform/core/guard.h"
#include "platform/pictures/bmp.h"
#include "platform/pictures/twin.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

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

BuiltInGraphic::BuiltInGraphic(const QString& name, QSize pictureSize, const QString& twinName)
    : resource(name), size(pictureSize), twin(twinName) {}

QImage LoadBuiltInImage(const QString& resource) {
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage LoadBuiltInImage(const QString& resource, const QString& twin) {
    if (TwinsWanted() && !twin.isEmpty()) {
        QImage image = LoadBuiltInImage(twin);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    return LoadBuiltInImage(resource);
}

QIcon LoadBuiltInIcon(std::span<const char* const> resources) {
    QIcon icon;
    for (const char* resource : resources)
        icon.addPixmap(QPixmap::fromImage(LoadBuiltInImage(QString::fromLatin1(resource))));
    return icon;
}

void BuiltInGraphic::Draw(QPainter& painter, const QRect& target) const {
    if (image.isNull()) image = LoadBuiltInImage(resource, twin);
    painter.drawImage(target, image);
}

QImage LoadGlyphFile(const QString& name) {
    const QByteArray bytes = ReadWholeFile(name);
    QImage glyph = DecodeBitmap(bytes);
    qreal ratio = 1;
    if (std::optional<QImage> twin = BitmapTwin(name, bytes, glyph.size())) {
        glyph = *twin;
        ratio = 2;
    }
    glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    glyph.setDevicePixelRatio(ratio);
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
