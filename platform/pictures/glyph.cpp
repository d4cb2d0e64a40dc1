/*
 * Loads a bitmap glyph, or its twin, and clears its background colour to transparent pixels.
 */
#include "glyph.h"

#include "bmp.h"
#include "twin.h"

#include "platform/core/files.h"

#include <optional>

namespace platform {

QImage LoadGlyphFile(const QString& name) {
    const QByteArray bytes = ReadWholeFile(name);
    QImage glyph = DecodeBitmap(bytes);
    qreal ratio = 1;
    if (std::optional<QImage> twin = BitmapTwin(name, bytes, glyph.size())) {
        glyph = *twin;
        ratio = 2;
    }
    // 32-bit pixels let the loop below treat each row as QRgb, whatever the file's depth.
    glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    glyph.setDevicePixelRatio(ratio);
    if (glyph.isNull()) return glyph;
    // Copied before the loop, which clears this very pixel too.
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    return glyph;
}

}  // namespace platform
