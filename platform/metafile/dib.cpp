#include "dib.h"

#include "platform/core/bytes.h"
#include "platform/pictures/runlength.h"

#include <array>
#include <bit>
#include <cstdint>

namespace platform::metafile {

namespace {

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;

struct Header {
    qint64 width = 0;
    qint64 height = 0;  // always positive; bottomUp tells the row order
    bool bottomUp = true;
    int bitCount = 0;
    quint32 compression = BiRgb;
    qsizetype headerSize = 0;
    qsizetype tableEntries = 0;
    qsizetype entrySize = 4;
    std::array<quint32, 3> masks{};  // red, green, blue
    qsizetype masksAfterHeader = 0;  // bytes of masks between a 40-byte header and the table
};

std::optional<Header> ReadHeader(QByteArrayView info, DibColors colors) {
    Header h;
    const quint32 size = LittleEndian(info).U32(0);
    quint32 colorsUsed = 0;
    if (size == 12) {
        // The old core header: 16-bit dimensions, always bottom-up, RGB triples.
        h.width = LittleEndian(info).U16(4);
        h.height = LittleEndian(info).U16(6);
        h.bitCount = LittleEndian(info).U16(10);
        h.entrySize = 3;
    } else if (size >= 40 && size <= 1024) {
        h.width = qint32(LittleEndian(info).U32(4));
        const qint64 height = qint32(LittleEndian(info).U32(8));
        h.bottomUp = height > 0;
        h.height = height < 0 ? -height : height;
        h.bitCount = LittleEndian(info).U16(14);
        h.compression = LittleEndian(info).U32(16);
        colorsUsed = LittleEndian(info).U32(32);
        if (h.compression == BiBitfields) {
            // Later headers hold the masks themselves; the 40-byte one is followed by them.
            h.masks = {LittleEndian(info).U32(40), LittleEndian(info).U32(44), LittleEndian(info).U32(48)};
            if (size < 52) {
                h.masksAfterHeader = 12;
            }
        }
    } else {
        return std::nullopt;
    }
    h.headerSize = qsizetype(size);
    if (h.headerSize + h.masksAfterHeader > info.size()) {
        return std::nullopt;
    }
    if (h.width <= 0 || h.height <= 0 || h.width * h.height > MaxDibPixels) {
        return std::nullopt;
    }
    switch (h.compression) {
    case BiRgb:
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 &&
            h.bitCount != 32) {
            return std::nullopt;
        }
        break;
    case BiRle8:
        if (h.bitCount != 8 || !h.bottomUp) {
            return std::nullopt;
        }
        break;
    case BiRle4:
        if (h.bitCount != 4 || !h.bottomUp) {
            return std::nullopt;
        }
        break;
    case BiBitfields:
        if (h.bitCount != 16 && h.bitCount != 32) {
            return std::nullopt;
        }
        break;
    default:
        return std::nullopt;  // JPEG or PNG inside a bitmap, or unknown
    }
    if (colors == DibColors::PaletteIndices && h.bitCount <= 8) {
        h.entrySize = 2;
    }
    if (colorsUsed != 0) {
        if (colorsUsed > 65536) {
            return std::nullopt;
        }
        h.tableEntries = qsizetype(colorsUsed);
    } else if (h.bitCount <= 8) {
        h.tableEntries = qsizetype(1) << h.bitCount;
    }
    return h;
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
    const int grey = index & 0xff;
    return qRgb(grey, grey, grey);
}

std::array<QRgb, 256> ReadPalette(QByteArrayView info, const Header& h, DibColors colors) {
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    if (h.bitCount > 8) {
        return palette;
    }
    const qsizetype start = h.headerSize + h.masksAfterHeader;
    for (qsizetype i = 0; i < h.tableEntries && i < 256; ++i) {
        const qsizetype at = start + i * h.entrySize;
        if (at + h.entrySize > info.size()) {
            break;  // a short table: the rest stays black
        }
        if (colors == DibColors::PaletteIndices) {
            palette[std::size_t(i)] = DefaultPaletteColor(LittleEndian(info).U16(at));
        } else {
            palette[std::size_t(i)] =
                qRgb(LittleEndian(info).U8(at + 2), LittleEndian(info).U8(at + 1), LittleEndian(info).U8(at));
        }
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
    return int(((quint64(value & mask) >> shift) * 255 + max / 2) / max);
}

QImage DecodeUncompressed(QByteArrayView bits, const Header& h, const std::array<QRgb, 256>& palette) {
    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    if (stride * h.height > bits.size()) {
        return {};
    }
    std::array<quint32, 3> masks = h.masks;
    if (h.compression != BiBitfields) {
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
        const int y = int(h.bottomUp ? h.height - 1 - row : row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (h.bitCount) {
            case 1:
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

QImage DecodeRunLength(QByteArrayView bits, const Header& h, const std::array<QRgb, 256>& palette) {
    QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    WalkRunLength(bits, h.compression == BiRle4, h.height, [&](qint64 x, qint64 y, int index) {
        if (x < h.width && y < h.height) {
            reinterpret_cast<QRgb*>(image.scanLine(int(h.height - 1 - y)))[x] = palette[index];
        }
    });
    return image;
}

}  // namespace

std::optional<Dib> DecodeDib(QByteArrayView info, QByteArrayView bits, DibColors colors) {
    const std::optional<Header> header = ReadHeader(info, colors);
    if (!header) {
        return std::nullopt;
    }
    const std::array<QRgb, 256> palette = ReadPalette(info, *header, colors);
    QImage image = header->compression == BiRle8 || header->compression == BiRle4
                       ? DecodeRunLength(bits, *header, palette)
                       : DecodeUncompressed(bits, *header, palette);
    if (image.isNull()) {
        return std::nullopt;
    }
    return Dib{std::move(image), header->bottomUp};
}

std::optional<Dib> DecodePackedDib(QByteArrayView packed, DibColors colors) {
    const std::optional<Header> header = ReadHeader(packed, colors);
    if (!header) {
        return std::nullopt;
    }
    const qint64 infoSize =
        qint64(header->headerSize) + header->masksAfterHeader + qint64(header->tableEntries) * header->entrySize;
    if (infoSize > packed.size()) {
        return std::nullopt;
    }
    return DecodeDib(packed.first(qsizetype(infoSize)), packed.sliced(qsizetype(infoSize)), colors);
}

}  // namespace platform::metafile
