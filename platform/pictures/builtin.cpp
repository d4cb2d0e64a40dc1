#include "builtin.h"

#include "twin.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The window icon: the sizes are read from the pictures' headers, and a picture is decoded
// only when the window system asks for it, and not kept. The window system asks for every size
// once for each window it makes; a desktop then keeps its own copy, and the largest sizes would
// otherwise stay in the game's memory all along.
class BuiltInIconEngine : public QIconEngine {
public:
    explicit BuiltInIconEngine(std::vector<std::pair<QString, QSize>> pictures) : pictures(std::move(pictures)) {}

    QIconEngine* clone() const override { return new BuiltInIconEngine(pictures); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [resource, size] : pictures) sizes << size;
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return Nearest(size).second; }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const auto& [resource, own] = Nearest(size);
        QImage image = LoadBuiltInImage(resource);
        if (!image.isNull() && own != size) image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap picture = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        painter->drawPixmap(rect, picture);
    }

private:
    // The smallest picture at least as large as size, else the largest.
    const std::pair<QString, QSize>& Nearest(const QSize& size) const {
        const std::pair<QString, QSize>* best = &pictures.front();
        for (const auto& picture : pictures) {
            const bool fits = picture.second.width() >= size.width() && picture.second.height() >= size.height();
            const bool bestFits = best->second.width() >= size.width() && best->second.height() >= size.height();
            if ((fits && (!bestFits || picture.second.width() < best->second.width())) ||
                (!fits && !bestFits && picture.second.width() > best->second.width()))
                best = &picture;
        }
        return *best;
    }

    std::vector<std::pair<QString, QSize>> pictures;
};

// The size a PNG's header gives, read here: asking Qt's reader would make it look through its
// image plug-ins first, at the game's start.
QSize PngSize(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(24);
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (head.size() < 24 || !head.startsWith(QByteArray::fromRawData(signature, 16))) return {};
    const auto number = [&head](int at) {
        return int(std::uint32_t(std::uint8_t(head[at])) << 24 | std::uint32_t(std::uint8_t(head[at + 1])) << 16 |
                   std::uint32_t(std::uint8_t(head[at + 2])) << 8 | std::uint32_t(std::uint8_t(head[at + 3])));
    };
    return {number(16), number(20)};
}

}  // namespace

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
    std::vector<std::pair<QString, QSize>> pictures;
    for (const char* resource : resources)
        if (const QSize size = PngSize(QString::fromLatin1(resource)); size.isValid())
            pictures.emplace_back(QString::fromLatin1(resource), size);
    if (pictures.empty()) return {};
    return QIcon(new BuiltInIconEngine(std::move(pictures)));
}

void BuiltInGraphic::Draw(QPainter& painter, const QRect& target) const {
    // The twin is chosen at the first successful load and kept; a failed load leaves image null,
    // so the next draw tries again.
    if (image.isNull()) image = LoadBuiltInImage(resource, twin);
    painter.drawImage(target, image);
}

}  // namespace platform
