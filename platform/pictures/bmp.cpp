#include "bmp.h"

#include "bitmapheader.h"
#include "picture.h"
#include "platform/core/bytes.h"
#include "runlength.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype FileHeaderSize = 14;

[[noreturn]] void ThrowInvalidBitmap() {
    throw Error(QStringLiteral("Image bitmap incorrecte"));
}

BitmapHeader ReadHeader(const QByteArray& data) {
    if (data.size() < FileHeaderSize) {
        ThrowReadError();
    }
    if (data[0] != 'B' || data[1] != 'M') {
        ThrowInvalidBitmap();
    }
    if (data.size() < FileHeaderSize + 4) {
        ThrowReadError();
    }
    BitmapHeader header;
    header.headerSize = LittleEndian(data).U32(FileHeaderSize);
    if (header.headerSize != CoreHeaderSize && header.headerSize != InfoHeaderSize &&
        header.headerSize != V4HeaderSize && header.headerSize != V5HeaderSize) {
        ThrowInvalidBitmap();
    }
    if (data.size() < FileHeaderSize + static_cast<qsizetype>(header.headerSize)) {
        ThrowReadError();
    }
    const qsizetype at = FileHeaderSize + 4;
    if (header.headerSize == CoreHeaderSize) {
        header.width = LittleEndian(data).U16(at);
        header.height = LittleEndian(data).U16(at + 2);
        header.planes = LittleEndian(data).U16(at + 4);
        header.bitCount = LittleEndian(data).U16(at + 6);
    } else {
        header.width = LittleEndian(data).I32(at);
        const qint64 height = LittleEndian(data).I32(at + 4);
        header.topDown = height < 0;
        header.height = std::llabs(height);  // 64-bit, so even the most negative side is fine
        header.planes = LittleEndian(data).U16(at + 8);
        header.bitCount = LittleEndian(data).U16(at + 10);
        header.compression = LittleEndian(data).U32(at + 12);
        header.colorsUsed = LittleEndian(data).U32(at + 28);
    }
    return header;
}

// Where the palette and the pixels lie in the file.
struct BitmapLayout {
    qint64 paletteStart = 0;
    qint64 colors = 0;
    qint64 pixelStart = 0;
};

// Checks that the palette and, for uncompressed bitmaps, every row are inside the data.
BitmapLayout CheckDataLength(const QByteArray& data, const BitmapHeader& header) {
    BitmapLayout layout;
    layout.paletteStart = FileHeaderSize + header.headerSize;
    if (header.headerSize == InfoHeaderSize && header.compression == CompressionBitFields) {
        layout.paletteStart += 12;  // the three colour masks follow the short header
    }
    layout.colors = header.colorsUsed;
    if (header.bitCount <= 8 && layout.colors == 0) {
        layout.colors = qint64{1} << header.bitCount;
    }
    const qint64 paletteEnd = layout.paletteStart + layout.colors * (header.headerSize == CoreHeaderSize ? 3 : 4);
    if (data.size() < paletteEnd) {
        ThrowReadError();
    }
    // The pixels start at the offset the file header gives, unless that points back into the
    // headers; the reader then takes them from just after the palette.
    layout.pixelStart = std::max<qint64>(LittleEndian(data).U32(10), paletteEnd);
    if (layout.pixelStart > data.size()) {
        ThrowReadError();
    }
    if (header.compression == CompressionNone || header.compression == CompressionBitFields) {
        const qint64 rowBytes = (header.width * header.bitCount + 31) / 32 * 4;
        if (data.size() - layout.pixelStart < rowBytes * header.height) {
            ThrowReadError();
        }
    }
    return layout;
}

// A run-length bitmap, decoded here rather than by Qt's reader: that one leaves the pixels a
// stream does not reach (after an early end of bitmap, past a delta, or when the data simply
// stops) as whatever the memory held. Here they are colour 0, and runs past a row's end are
// dropped.
QImage DecodeRunLength(const QByteArray& data, const BitmapHeader& header, const BitmapLayout& layout) {
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height), QImage::Format_Indexed8);
    if (image.isNull()) {
        ThrowInvalidBitmap();
    }
    QList<QRgb> table;
    for (qint64 i = 0; i < layout.colors; ++i) {
        const qsizetype at = static_cast<qsizetype>(layout.paletteStart + 4 * i);
        table.append(qRgb(LittleEndian(data).U8(at + 2), LittleEndian(data).U8(at + 1), LittleEndian(data).U8(at)));
    }
    image.setColorTable(table);
    image.fill(0);

    WalkRunLength(QByteArrayView(data).sliced(layout.pixelStart), header.compression == CompressionRle4, header.height,
                  [&](qint64 x, qint64 y, int index) {
                      if (x < header.width && y < header.height) {
                          image.scanLine(static_cast<int>(header.height - 1 - y))[x] = static_cast<uchar>(index);
                      }
                  });
    return image;
}

}  // namespace

QImage DecodeBitmap(const QByteArray& data) {
    const BitmapHeader header = ReadHeader(data);
    if (!CanBeBuilt(header)) {
        ThrowInvalidBitmap();
    }
    const BitmapLayout layout = CheckDataLength(data, header);
    if (header.width * header.height > MaxBitmapPixels) {
        ThrowInvalidBitmap();
    }
    if (header.compression == CompressionRle8 || header.compression == CompressionRle4) {
        return CompleteColorTable(DecodeRunLength(data, header, layout));
    }
    LimitQtImageAllocation();
    // Qt's own BMP reader, asked for by name: without the guess at the format Qt does not load
    // its image plug-ins (and the SVG library behind one of them) to probe the data, which would
    // cost the first frame of every run several milliseconds.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image) || image.isNull() ||
        image.size() != QSize(static_cast<int>(header.width), static_cast<int>(header.height))) {
        ThrowInvalidBitmap();
    }
    return CompleteColorTable(std::move(image));
}

std::unique_ptr<Graphic> ReadBitmap(const QByteArray& data) {
    return std::make_unique<ImageGraphic>(DecodeBitmap(data));
}

}  // namespace platform
