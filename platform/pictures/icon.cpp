#include "icon.h"

#include "bitmapheader.h"
#include "picture.h"
#include "platform/core/bytes.h"
#include "readers.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype DirectorySize = 6;
constexpr qsizetype EntrySize = 16;
constexpr int MaxIconSide = 256;  // what the directory's one-byte sides can say
constexpr int MaxIconEntries = 64;

const QString InvalidIcon = QStringLiteral("Image icône incorrecte");

[[noreturn]] void ThrowInvalidIcon() {
    throw Error(InvalidIcon);
}

struct IconEntry {
    int width = 0;  // 0 in the file means 256
    int height = 0;
    int bitCount = 0;
    qint64 bytes = 0;
    qint64 offset = 0;
};

IconEntry ReadEntry(const QByteArray& data, int index) {
    const qsizetype at = DirectorySize + EntrySize * index;
    IconEntry entry;
    entry.width = LittleEndian(data).U8(at) == 0 ? MaxIconSide : LittleEndian(data).U8(at);
    entry.height = LittleEndian(data).U8(at + 1) == 0 ? MaxIconSide : LittleEndian(data).U8(at + 1);
    entry.bitCount = LittleEndian(data).U16(at + 6);
    entry.bytes = LittleEndian(data).U32(at + 8);
    entry.offset = LittleEndian(data).U32(at + 12);
    return entry;
}

bool IsPng(const QByteArray& data, qint64 offset) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    return data.size() - offset >= 8 && std::memcmp(data.constData() + offset, signature, 8) == 0;
}

// Checks the image an entry points to: its header must describe the entry's own size at a
// depth Qt reads, and its pixels and mask must be inside the data.
void CheckImage(const QByteArray& data, const IconEntry& entry, int entryCount) {
    if (entry.offset < DirectorySize + EntrySize * entryCount || entry.bytes < InfoHeaderSize) {
        ThrowInvalidIcon();
    }
    if (entry.offset + entry.bytes > data.size()) {
        ThrowReadError();
    }
    const qint64 at = entry.offset;
    if (IsPng(data, at)) {
        // The sides are in the PNG's first chunk, big-endian.
        constexpr qint64 headerEnd = 24;
        if (entry.bytes < headerEnd) {
            ThrowReadError();
        }
        const auto bigEndian = [&](qint64 offset) {
            return (qint64{LittleEndian(data).U8(offset)} << 24) | (LittleEndian(data).U8(offset + 1) << 16) |
                   (LittleEndian(data).U8(offset + 2) << 8) | LittleEndian(data).U8(offset + 3);
        };
        const qint64 width = bigEndian(at + 16);
        const qint64 height = bigEndian(at + 20);
        if (width < 1 || width > MaxIconSide || height < 1 || height > MaxIconSide) {
            ThrowInvalidIcon();
        }
        return;
    }
    // Qt's reader takes the colour table right after a 40-byte header and the image's size from
    // the directory, so the header must agree with both; it reads neither colour masks nor 16
    // bits a pixel.
    const QByteArrayView image = QByteArrayView(data).sliced(at, entry.bytes);
    if (LittleEndian(image).U32(0) != InfoHeaderSize) {
        ThrowInvalidIcon();
    }
    const BitmapHeader header = ReadBitmapHeaderOrThrow(image, InvalidIcon);
    if (header.width != entry.width || header.height != 2 * qint64{entry.height} || header.topDown ||
        header.compression != BitmapCompression::None || header.bitCount == 16) {
        ThrowInvalidIcon();  // the height counts the pixels, then the mask
    }
    const qint64 maskRow = BitmapRowBytes(header.width, 1);
    if (header.ColorTableEnd() + (header.RowBytes() + maskRow) * entry.height > entry.bytes) {
        ThrowReadError();
    }
}

}  // namespace

QImage DecodeIcon(const QByteArray& data) {
    if (data.size() < DirectorySize) {
        ThrowReadError();
    }
    const int count = LittleEndian(data).U16(4);
    if (LittleEndian(data).U16(0) != 0 || LittleEndian(data).U16(2) != 1 || count == 0 || count > MaxIconEntries) {
        ThrowInvalidIcon();
    }
    if (data.size() < DirectorySize + EntrySize * count) {
        ThrowReadError();
    }
    int chosen = 0;
    int chosenBits = -1;
    for (int i = 0; i < count; ++i) {
        const IconEntry entry = ReadEntry(data, i);
        if (entry.width == 32 && entry.height == 32 && entry.bitCount > chosenBits) {
            chosen = i;
            chosenBits = entry.bitCount;
        }
    }
    const IconEntry entry = ReadEntry(data, chosen);
    CheckImage(data, entry, count);

    LimitQtImageAllocation();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    QImage image;
    if (!reader.jumpToImage(chosen) || !reader.read(&image) || image.isNull() || image.width() > MaxIconSide ||
        image.height() > MaxIconSide) {
        ThrowInvalidIcon();
    }
    return CompleteColorTable(std::move(image));
}

std::unique_ptr<Graphic> ReadIcon(const QByteArray& data) {
    return std::make_unique<ImageGraphic>(DecodeIcon(data));
}

}  // namespace platform
