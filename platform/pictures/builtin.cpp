/*
 * Decodes PNG resources, preferring a double-size twin where TwinsWanted() asks for one, and keeps
 * what BuiltInGraphic::Draw decoded for later draws.
 */
#include "builtin.h"

#include "twin.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace platform {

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
        // A twin that cannot be read falls through to the ordinary picture.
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
    // The twin is chosen at the first successful load and kept; a failed load leaves image null,
    // so the next draw tries again.
    if (image.isNull()) image = LoadBuiltInImage(resource, twin);
    painter.drawImage(target, image);
}

}  // namespace platform
