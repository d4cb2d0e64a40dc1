/*
 * Turns a bitmap's header, colour table and pixel bits into a QImage with its top row first. Both
 * entry points read the header and check that the info holds the whole colour table before
 * anything is taken from that table. The packed form only works out where the info ends, splits
 * the data there and hands both halves to the other. Pixels then go through one of two decoders,
 * run-length or row by row, which share a palette of 256 colours.
 */
#include "dib.h"

#include "platform/core/bytes.h"
#include "platform/pictures/bitmapheader.h"
#include "platform/pictures/runlength.h"

#include <QList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <variant>

namespace platform::metafile {

namespace {

// The header of a bitmap that can be decoded: MaxBitmapPixels bounds the run-length ones.
std::optional<BitmapHeader> ReadHeader(QByteArrayView info) {
    const std::variant<BitmapHeader, BitmapFault> read = ReadBitmapHeader(info);
    const BitmapHeader* header = std::get_if<BitmapHeader>(&read);
    if (header == nullptr || header->Pixels() > MaxBitmapPixels) {
        return std::nullopt;
    }
    return *header;
}

// How many bytes a colour of the table takes: an RGB colour, or the 16-bit index of a palette
// entry.
qint64 ColorEntryBytes(const BitmapHeader& h, DibColors colors) {
    // Sixteen palette indices take 32 bytes where sixteen four-byte colours take 64, so the usage
    // also decides where the bits of a packed bitmap begin.
    return colors == DibColors::PaletteIndices && h.bitCount <= 8 ? 2 : h.colorEntryBytes;
}

// The header, the masks and the colour table.
qint64 InfoSize(const BitmapHeader& h, DibColors colors) {
    return h.colorTableAt + h.colorEntries * ColorEntryBytes(h, colors);
}

QRgb DefaultPaletteColor(quint16 index) {
    // The sixteen colours every Windows palette begins with; beyond them, a grey ramp.
    static constexpr std::array<QRgb, 16> vga = {
        0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
        0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
    };
    if (index < vga.size()) {
        return vga[index];
    }
    // The ramp repeats every 256 entries: index 16 gives grey 16, and index 300 gives grey 44.
    const int grey = index & 0xff;
    return qRgb(grey, grey, grey);
}

// The result has 256 entries whatever the table's length, with black behind the last one, so a
// pixel of up to 8 bits can index it unchecked. The caller must have compared InfoSize() with the
// info first.
std::array<QRgb, 256> ReadPalette(QByteArrayView info, const BitmapHeader& h, DibColors colors) {
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    if (h.bitCount > 8) {
        return palette;
    }
    if (colors == DibColors::Rgb) {
        const QList<QRgb> table = ReadColorTable(info, h);
        std::copy(table.cbegin(), table.cend(), palette.begin());
        return palette;
    }
    for (qint64 i = 0; i < h.colorEntries; ++i) {
        palette[std::size_t(i)] = DefaultPaletteColor(LittleEndian(info).U16(h.colorTableAt + 2 * i));
    }
    return palette;
}

// One colour channel through a bit mask, widened to 8 bits.
int Channel(quint32 value, quint32 mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const quint64 max = mask >> shift;
    // Adding half of max rounds to the nearest value. With mask 0x7c00 the shift is 10 and max is
    // 31, so 0x4000 gives 16 and then (16 * 255 + 15) / 31 = 132. The product needs 64 bits
    // because a mask may cover all 32.
    return int(((quint64(value & mask) >> shift) * 255 + max / 2) / max);
}

QImage DecodeUncompressed(QByteArrayView bits, const BitmapHeader& h, const std::array<QRgb, 256>& palette) {
    const qint64 stride = h.RowBytes();
    // The loops below index the rows without further checks, so this has to hold before the first
    // read.
    if (stride * h.height > bits.size()) {
        return {};
    }
    std::array<quint32, 3> masks = h.masks;
    // The header's masks count only for bit-field bitmaps; otherwise 16-bit pixels are 5-5-5, and
    // 32-bit ones have blue in the lowest byte.
    if (h.compression != BitmapCompression::BitFields) {
        masks = h.bitCount == 16 ? std::array<quint32, 3>{0x7c00, 0x03e0, 0x001f}
                                 : std::array<quint32, 3>{0xff0000, 0xff00, 0xff};
    }
    QImage image(int(h.width), int(h.height), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bits.data());
    const int width = int(h.width);
    for (qint64 row = 0; row < h.height; ++row) {
        const unsigned char* src = data + row * stride;
        const int y = int(h.topDown ? row : h.height - 1 - row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (h.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
                dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                dst[x] = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xf];
                break;
            case 8:
                dst[x] = palette[src[x]];
                break;
            case 16: {
                const quint32 v = quint32(src[2 * x]) | quint32(src[2 * x + 1]) << 8;
                dst[x] = qRgb(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
                break;
            }
            case 24:
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const unsigned char* p = src + 4 * x;
                const quint32 v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
                dst[x] = qRgb(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
                break;
            }
            }
        }
    }
    return image;
}

QImage DecodeRunLength(QByteArrayView bits, const BitmapHeader& h, const std::array<QRgb, 256>& palette) {
    QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    // A new QImage has undefined pixels, and a run-length walk need not visit each one.
    image.fill(Qt::transparent);
    WalkRunLength(bits, h.compression == BitmapCompression::Rle4, h.height, [&](qint64 x, qint64 y, int index) {
        // Runs may pass the right or upper edge, and those pixels are dropped. Here y counts from
        // the bottom row.
        if (x < h.width && y < h.height) {
            reinterpret_cast<QRgb*>(image.scanLine(int(h.height - 1 - y)))[x] = palette[index];
        }
    });
    return image;
}

}  // namespace

std::optional<Dib> DecodeDib(QByteArrayView info, QByteArrayView bits, DibColors colors) {
    const std::optional<BitmapHeader> header = ReadHeader(info);
    if (!header || InfoSize(*header, colors) > info.size()) {
        return std::nullopt;
    }
    const std::array<QRgb, 256> palette = ReadPalette(info, *header, colors);
    QImage image =
        header->RunLength() ? DecodeRunLength(bits, *header, palette) : DecodeUncompressed(bits, *header, palette);
    if (image.isNull()) {
        return std::nullopt;
    }
    return Dib{std::move(image), !header->topDown};
}

std::optional<Dib> DecodePackedDib(QByteArrayView packed, DibColors colors) {
    const std::optional<BitmapHeader> header = ReadHeader(packed);
    if (!header) {
        return std::nullopt;
    }
    const qint64 infoSize = InfoSize(*header, colors);
    if (infoSize > packed.size()) {
        return std::nullopt;
    }
    return DecodeDib(packed.first(qsizetype(infoSize)), packed.sliced(qsizetype(infoSize)), colors);
}

}  // namespace platform::metafile
