#include "metafile.h"

#include "picture_bytes.h"

namespace platform {

namespace {

// Until the records are played, a metafile is recognised by its header and shown as its
// bounds, drawing nothing.
class MetafileFrame : public Graphic {
public:
    explicit MetafileFrame(QSize size) : size(size) {}
    QSize Size() const override { return size; }
    void Draw(QPainter&, const QRect&) const override {}

private:
    QSize size;
};

[[noreturn]] void ThrowInvalidMetafile() {
    throw Error(QStringLiteral("MetaFichier incorrect"));
}

QSize Bounded(qint64 width, qint64 height) {
    if (width < 0 || height < 0 || width > 32767 || height > 32767) {
        ThrowInvalidMetafile();
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

std::unique_ptr<Graphic> ReadMetafile(const QByteArray& data) {
    constexpr quint32 PlaceableKey = 0x9AC6CDD7;
    constexpr qsizetype PlaceableSize = 22;
    constexpr qsizetype EmfHeaderSize = 88;
    constexpr quint32 EmfSignature = 0x464D4520;  // " EMF"
    if (data.size() >= PlaceableSize + 18 && ReadU32(data, 0) == PlaceableKey) {
        // A placeable Windows metafile: its frame in logical units ("inch" of them to the inch),
        // then the standard header (memory or disk metafile, nine words, version 1 or 3).
        const quint16 type = ReadU16(data, PlaceableSize);
        const quint16 headerWords = ReadU16(data, PlaceableSize + 2);
        const quint16 version = ReadU16(data, PlaceableSize + 4);
        const qint64 inch = ReadU16(data, 14);
        if ((type != 1 && type != 2) || headerWords != 9 ||
            (version != 0x0100 && version != 0x0300) || inch == 0) {
            ThrowInvalidMetafile();
        }
        const qint64 width = ReadI16(data, 10) - qint64{ReadI16(data, 6)};
        const qint64 height = ReadI16(data, 12) - qint64{ReadI16(data, 8)};
        return std::make_unique<MetafileFrame>(Bounded(width * 96 / inch, height * 96 / inch));
    }
    if (data.size() >= EmfHeaderSize && ReadU32(data, 0) == 1 &&
        ReadU32(data, 40) == EmfSignature && ReadU32(data, 4) >= EmfHeaderSize &&
        ReadU32(data, 4) <= data.size()) {
        // An enhanced metafile: its bounds in device pixels, both edges included.
        const qint64 width = qint64{ReadI32(data, 16)} - ReadI32(data, 8) + 1;
        const qint64 height = qint64{ReadI32(data, 20)} - ReadI32(data, 12) + 1;
        return std::make_unique<MetafileFrame>(Bounded(width, height));
    }
    ThrowInvalidMetafile();
}

}  // namespace platform
