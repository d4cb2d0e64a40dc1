#include "twin.h"

#include "bmp.h"
#include "platform/core/bytes.h"
#include "platform/core/files.h"
#include "platform/fnv1a/fnv1a.h"

#include <QGuiApplication>

namespace platform {

namespace {

// Bitmap: the two reserved 16-bit fields of the file header.
constexpr qsizetype BitmapMarkAt = 6;

// JPEG: the markers before the first scan, each but the standalone ones with a big-endian
// length that counts itself.
constexpr unsigned char JpegMarker = 0xFF;
constexpr unsigned char JpegStartOfImage = 0xD8;
constexpr unsigned char JpegComment = 0xFE;
constexpr unsigned char JpegStartOfScan = 0xDA;
constexpr unsigned char JpegEndOfImage = 0xD9;

bool IsStandalone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

QByteArray JpegMarkText(quint32 mark) {
    return QByteArrayLiteral("vostrel-1x-fnv1a=") + QByteArray::number(mark, 16).rightJustified(8, '0');
}

// Whether one of the comments before the first scan reads exactly `text`.
bool JpegHasComment(QByteArrayView bytes, QByteArrayView text) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qsizetype pos = 2;
    while (pos + 1 < bytes.size()) {
        if (at(pos) != JpegMarker) return false;
        const unsigned char marker = at(pos + 1);
        if (marker == JpegMarker) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == JpegStartOfScan || marker == JpegEndOfImage) return false;
        if (IsStandalone(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= bytes.size()) return false;
        const qsizetype length = at(pos + 2) << 8 | at(pos + 3);
        if (length < 2 || pos + 2 + length > bytes.size()) return false;
        if (marker == JpegComment && bytes.sliced(pos + 4, length - 2) == text) return true;
        pos += 2 + length;
    }
    return false;
}

// Draws the twin into the ordinary picture's place; a twin that fails to draw is dropped.
class TwinGraphic : public Graphic {
public:
    TwinGraphic(std::unique_ptr<Graphic> ordinary, std::unique_ptr<Graphic> twin)
        : ordinary(std::move(ordinary)), twin(std::move(twin)) {}

    QSize Size() const override { return ordinary->Size(); }

    void Draw(QPainter& painter, const QRect& target) const override {
        if (twin) {
            try {
                twin->Draw(painter, target);
                return;
            } catch (const std::exception&) {
                twin.reset();
            }
        }
        ordinary->Draw(painter, target);
    }

private:
    std::unique_ptr<Graphic> ordinary;
    mutable std::unique_ptr<Graphic> twin;
};

// The twin of the picture file `name`, whose own bytes are `bytes`, decoded: nothing when twins
// are not wanted, or the twin is missing, not this file's, or does not decode.
template <typename Decode>
auto DecodeTwin(const QString& name, const QByteArray& bytes, Decode decode) -> std::optional<decltype(decode(bytes))> {
    if (!TwinsWanted()) return std::nullopt;
    const std::optional<QByteArray> twinBytes = ReadTwin(name, bytes);
    if (!twinBytes) return std::nullopt;
    try {
        return decode(*twinBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool TwinsWanted() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

QString TwinName(const QString& name) {
    const QString ext = GraphicExtension(name);
    if (ext.isEmpty()) return {};
    return name.left(name.size() - ext.size() - 1) + QStringLiteral("@2x.") + ext;
}

bool TwinBelongsTo(QByteArrayView twin, QByteArrayView ordinary) {
    const LittleEndian fields(twin);
    if (fields.U8(0) == 'B' && fields.U8(1) == 'M')
        return fields.Has(BitmapMarkAt + 4) && fields.U32(BitmapMarkAt) == Fnv1a(ordinary);
    if (fields.U8(0) == JpegMarker && fields.U8(1) == JpegStartOfImage)
        return JpegHasComment(twin, JpegMarkText(Fnv1a(ordinary)));
    return false;
}

std::optional<QByteArray> ReadTwin(const QString& name, const QByteArray& ordinary) {
    const QString twinName = TwinName(name);
    if (twinName.isEmpty()) return std::nullopt;
    FileBytes twin = ReadFileBytes(twinName, MaxPictureFileBytes);
    if (twin.status != FileStatus::Read || !TwinBelongsTo(twin.bytes, ordinary)) return std::nullopt;
    return std::move(twin.bytes);
}

std::unique_ptr<Graphic> WithTwin(std::unique_ptr<Graphic> ordinary, const QString& name, const QByteArray& bytes,
                                  GraphicReader reader) {
    std::optional<std::unique_ptr<Graphic>> twin = DecodeTwin(name, bytes, reader);
    if (!twin || (*twin)->Size() != ordinary->Size() * 2) return ordinary;
    return std::make_unique<TwinGraphic>(std::move(ordinary), std::move(*twin));
}

std::optional<QImage> BitmapTwin(const QString& name, const QByteArray& bytes, QSize ordinarySize) {
    std::optional<QImage> twin = DecodeTwin(name, bytes, DecodeBitmap);
    if (!twin || twin->size() != ordinarySize * 2) return std::nullopt;
    twin->setDevicePixelRatio(2);
    return twin;
}

}  // namespace platform
