#pragma once
// Windows run-length pixel streams (RLE8, and RLE4 with two pixels a byte), as bitmap files and
// the bitmaps inside metafiles hold them.

#include "platform/core/bytes.h"

#include <QByteArrayView>

namespace platform {

// Walks the stream and calls put(x, y, index) for every pixel it names, with y counted from
// the bottom row, whether or not (x, y) lies inside the picture: the caller drops what does
// not. Stops at the end of the bitmap, at the end of the bytes, or once y reaches height;
// bytes a step needs past the end read as 0. Every step reads at least two bytes and names at
// most 255 pixels.
template <typename Put>
void WalkRunLength(QByteArrayView bits, bool rle4, qint64 height, Put&& put) {
    const LittleEndian stream(bits);
    qint64 x = 0;
    qint64 y = 0;
    const auto pixel = [&](int index) { put(x++, y, index); };
    qsizetype pos = 0;
    while (pos + 1 < bits.size() && y < height) {
        const int count = stream.U8(pos);
        const int value = stream.U8(pos + 1);
        pos += 2;
        if (count > 0) {  // a run of one colour, or of two alternating ones at 4 bits
            for (int i = 0; i < count; ++i) {
                pixel(rle4 ? (i % 2 == 0 ? value >> 4 : value & 0xf) : value);
            }
        } else if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // move right and up
            x += stream.U8(pos);
            y += stream.U8(pos + 1);
            pos += 2;
        } else {  // that many pixels as they are, padded to a 16-bit boundary
            const qsizetype bytes = rle4 ? (value + 1) / 2 : value;
            for (int i = 0; i < value; ++i) {
                const int byte = stream.U8(pos + (rle4 ? i / 2 : i));
                pixel(rle4 ? (i % 2 == 0 ? byte >> 4 : byte & 0xf) : byte);
            }
            pos += bytes + (bytes & 1);
        }
    }
}

}  // namespace platform
