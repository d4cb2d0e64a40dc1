/*
 * Turns the raw bytes at the start of a bitmap header into a checked BitmapHeader, or into the
 * reason it was refused. ReadBitmapHeader picks the layout from the size field, reads either
 * layout into the same fields, then tests them together before working out where the colour table
 * lies and how long it is. ReadBitmapHeaderOrThrow maps the two faults to exceptions.
 * ReadColorTable relies on the table position, length and entry width computed there, so it must
 * be given a header that passed.
 */
#include "bitmapheader.h"

#include "platform/core/bytes.h"
#include "platform/core/error.h"

#include <cstdlib>

namespace platform {

namespace {

bool KnownSize(quint32 size) {
    return size == CoreHeaderSize || size == InfoHeaderSize || size == V4HeaderSize || size == V5HeaderSize;
}

bool KnownDepth(int bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Whether the compression is one we decode, at a depth it is defined for.
bool KnownCompression(quint32 compression, int bitCount, bool topDown) {
    // The enum has a fixed underlying type, so casting any file value is defined; a value not
    // listed, such as 4, matches no case and reaches the final false.
    switch (static_cast<BitmapCompression>(compression)) {
    case BitmapCompression::None:
        return true;
    case BitmapCompression::Rle8:
        return bitCount == 8 && !topDown;  // run lengths are only defined bottom-up
    case BitmapCompression::Rle4:
        return bitCount == 4 && !topDown;
    case BitmapCompression::BitFields:
        return bitCount == 16 || bitCount == 32;
    }
    return false;
}

// The most colours a table may hold at a depth: no more than its pixels can name, and never
// more than MaxColorTableEntries.
qint64 MaxColorEntries(int bitCount) {
    // At 4 bits the shift gives 16; from 8 bits up the cap of 256 applies, which also keeps the
    // shift small.
    return bitCount < 8 ? qint64{1} << bitCount : MaxColorTableEntries;
}

}  // namespace

std::variant<BitmapHeader, BitmapFault> ReadBitmapHeader(QByteArrayView bytes) {
    const LittleEndian fields(bytes);
    if (!fields.Has(4)) {
        return BitmapFault::Truncated;
    }
    BitmapHeader header;
    header.size = fields.U32(0);
    if (!KnownSize(header.size)) {
        return BitmapFault::Invalid;
    }
    if (!fields.Has(header.size)) {
        return BitmapFault::Truncated;
    }
    int planes = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    // The short header has no compression or colour count, so both stay 0, and its unsigned sides
    // cannot express top-down rows.
    if (header.size == CoreHeaderSize) {
        header.width = fields.U16(4);
        header.height = fields.U16(6);
        planes = fields.U16(8);
        header.bitCount = fields.U16(10);
        header.colorEntryBytes = 3;
    } else {
        header.width = fields.I32(4);
        const qint64 height = fields.I32(8);
        header.topDown = height < 0;
        header.height = std::llabs(height);  // 64-bit, so even the most negative side is fine
        planes = fields.U16(12);
        header.bitCount = fields.U16(14);
        compression = fields.U32(16);
        colorsUsed = fields.U32(32);
    }
    if (header.width < 1 || header.width > MaxBitmapSide || header.height < 1 || header.height > MaxBitmapSide ||
        planes != 1 || !KnownDepth(header.bitCount) ||
        !KnownCompression(compression, header.bitCount, header.topDown) ||
        colorsUsed > MaxColorEntries(header.bitCount)) {
        return BitmapFault::Invalid;
    }
    header.compression = static_cast<BitmapCompression>(compression);

    header.colorTableAt = header.size;
    if (header.compression == BitmapCompression::BitFields) {
        // The later headers hold the masks themselves; the 40-byte one is followed by them.
        header.masks = {fields.U32(40), fields.U32(44), fields.U32(48)};
        // Three masks of 4 bytes push the table from 40 to 52; in the longer headers they are
        // already counted in size.
        if (header.size == InfoHeaderSize) {
            header.colorTableAt += 12;
        }
    }
    header.colorEntries = colorsUsed;
    // A count of 0 means a full table: 256 entries at 8 bits, 2 at 1 bit. Above 8 bits it stays 0,
    // for no table.
    if (colorsUsed == 0 && header.bitCount <= 8) {
        header.colorEntries = qint64{1} << header.bitCount;
    }
    return header;
}

BitmapHeader ReadBitmapHeaderOrThrow(QByteArrayView bytes, const QString& invalidMessage) {
    std::variant<BitmapHeader, BitmapFault> read = ReadBitmapHeader(bytes);
    if (const BitmapFault* fault = std::get_if<BitmapFault>(&read)) {
        if (*fault == BitmapFault::Truncated) {
            ThrowReadError();
        }
        throw Error(invalidMessage);
    }
    return std::get<BitmapHeader>(std::move(read));
}

QList<QRgb> ReadColorTable(QByteArrayView bytes, const BitmapHeader& header) {
    const LittleEndian fields(bytes);
    QList<QRgb> table;
    table.reserve(header.colorEntries);
    for (qint64 i = 0; i < header.colorEntries; ++i) {
        const qint64 at = header.colorTableAt + i * header.colorEntryBytes;
        // Entries are stored blue, green, red; a fourth byte, when present, is skipped.
        table.append(qRgb(fields.U8(at + 2), fields.U8(at + 1), fields.U8(at)));
    }
    return table;
}

void ThrowReadError() {
    throw Error(QStringLiteral("Erreur de lecture du flux"));
}

}  // namespace platform
