#include "bmp.h"

#include "bitmapheader.h"
#include "picture.h"
#include "platform/core/bytes.h"
#include "readers.h"
#include "runlength.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype FileHeaderSize = 14;

const QString InvalidBitmap = QStringLiteral("Image bitmap incorrecte");

[[noreturn]] void ThrowInvalidBitmap() {
    throw Error(InvalidBitmap);
}

// The file header's signature, then the bitmap header behind it.
BitmapHeader ReadHeaders(const QByteArray& data) {
    if (data.size() < FileHeaderSize) {
        ThrowReadError();
    }
    if (data[0] != 'B' || data[1] != 'M') {
        ThrowInvalidBitmap();
    }
    return ReadBitmapHeaderOrThrow(QByteArrayView(data).sliced(FileHeaderSize), InvalidBitmap);
}

// Checks that the colour table and, for uncompressed bitmaps, every row are inside the data;
// returns where the pixels start.
qint64 CheckDataLength(const QByteArray& data, const BitmapHeader& header) {
    const qint64 colorTableEnd = FileHeaderSize + header.ColorTableEnd();
    if (data.size() < colorTableEnd) {
        ThrowReadError();
    }
    // The pixels start at the offset the file header gives, unless that points back into the
    // headers; the reader then takes them from just after the colour table.
    const qint64 pixelStart = std::max<qint64>(LittleEndian(data).U32(10), colorTableEnd);
    if (pixelStart > data.size()) {
        ThrowReadError();
    }
    if (!header.RunLength() && data.size() - pixelStart < header.RowBytes() * header.height) {
        ThrowReadError();
    }
    return pixelStart;
}

// A run-length bitmap, decoded here rather than by Qt's reader: that one leaves the pixels a
// stream does not reach (after an early end of bitmap, past a delta, or when the data simply
// stops) as whatever the memory held. Here they are colour 0, and runs past a row's end are
// dropped.
QImage DecodeRunLength(const QByteArray& data, const BitmapHeader& header, qint64 pixelStart) {
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height), QImage::Format_Indexed8);
    if (image.isNull()) {
        ThrowInvalidBitmap();
    }
    image.setColorTable(ReadColorTable(QByteArrayView(data).sliced(FileHeaderSize), header));
    image.fill(0);

    WalkRunLength(QByteArrayView(data).sliced(pixelStart), header.compression == BitmapCompression::Rle4, header.height,
                  [&](qint64 x, qint64 y, int index) {
                      if (x < header.width && y < header.height) {
                          image.scanLine(static_cast<int>(header.height - 1 - y))[x] = static_cast<uchar>(index);
                      }
                  });
    return image;
}

}  // namespace

QImage DecodeBitmap(const QByteArray& data) {
    const BitmapHeader header = ReadHeaders(data);
    const qint64 pixelStart = CheckDataLength(data, header);
    if (header.Pixels() > MaxBitmapPixels) {
        ThrowInvalidBitmap();
    }
    if (header.RunLength()) {
        return CompleteColorTable(DecodeRunLength(data, header, pixelStart));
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
