#include "bitmapheader.h"

#include "platform/core/error.h"

namespace platform {

void ThrowReadError() {
    throw Error(QStringLiteral("Erreur de lecture du flux"));
}

bool CanBeBuilt(const BitmapHeader& header) {
    if (header.width < 1 || header.width > MaxBitmapSide || header.height < 1 || header.height > MaxBitmapSide ||
        header.planes != 1) {
        return false;
    }
    switch (header.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    switch (header.compression) {
    case CompressionNone:
        break;
    case CompressionRle8:
    case CompressionRle4:
        // Run lengths are only defined bottom-up, at their own depth.
        if (header.topDown || header.bitCount != (header.compression == CompressionRle8 ? 8 : 4)) {
            return false;
        }
        break;
    case CompressionBitFields:
        if (header.bitCount != 16 && header.bitCount != 32) {
            return false;
        }
        break;
    default:
        return false;  // JPEG or PNG inside a bitmap, or unknown
    }
    // A palette is at most 256 entries; a longer one is a broken header.
    return header.colorsUsed <= 256;
}

}  // namespace platform
