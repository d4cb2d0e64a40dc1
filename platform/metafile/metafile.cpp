/*
 * Turns the bytes of a metafile into a picture that can be drawn. ReadMetafile picks the format
 * from the opening bytes and has CheckEmf or CheckWmf verify the records, so a refused file throws
 * before any picture exists. The Metafile keeps the bytes together with the Layout computed from
 * them, since the layout's offsets point into those bytes, and Draw hands both to the matching
 * player. The two size functions turn a frame into pixels.
 */
#include "metafile.h"

#include "log.h"

#include "formats.h"
#include "platform/core/bytes.h"
#include "records.h"

#include <algorithm>
#include <cmath>

namespace platform {

Q_LOGGING_CATEGORY(LogMetafile, "vostrel.metafile", QtWarningMsg)

namespace {

enum class Format { Wmf, Emf };

class Metafile final : public Graphic {
public:
    Metafile(QByteArray data, Format format, const metafile::Layout& layout)
        : data(std::move(data)), format(format), layout(layout) {}

    QSize Size() const override { return layout.size; }

    void Draw(QPainter& painter, const QRect& target) const override {
        if (target.isEmpty()) {
            return;
        }
        if (format == Format::Emf) {
            metafile::PlayEmf(data, layout, painter, target);
        } else {
            metafile::PlayWmf(data, layout, painter, target);
        }
    }

private:
    QByteArray data;
    Format format;
    metafile::Layout layout;
};

}  // namespace

namespace metafile {

QSize SizeAt96Dpi(double width, double height, double unitsPerInch) {
    double w = std::abs(width) * 96 / unitsPerInch;
    double h = std::abs(height) * 96 / unitsPerInch;
    // A units value of 0 gives infinity or NaN here, which lround could not turn into an int.
    if (!std::isfinite(w) || !std::isfinite(h)) {
        return QSize(1, 1);
    }
    const double longest = std::max(w, h);
    if (longest > MaxPictureSide) {
        // Both sides shrink by one factor: 32768 by 1024 has a longest side of 32768, so it
        // becomes 16384 by 512.
        w *= MaxPictureSide / longest;
        h *= MaxPictureSide / longest;
    }
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

QSize HeaderSizeAt96Dpi(double width, double height, double unitsPerInch) {
    const double longest = std::max(std::abs(width), std::abs(height)) * 96 / unitsPerInch;
    if (!std::isfinite(longest) || longest > MaxPictureSide) {
        throw Error(QStringLiteral("MetaFichier incorrect"));
    }
    return SizeAt96Dpi(width, height, unitsPerInch);
}

}  // namespace metafile

std::unique_ptr<Graphic> ReadMetafile(const QByteArray& data) {
    // An EMF opens with its header record (type 1) carrying the signature; a placeable WMF
    // with its key; anything else can only be a standard WMF, whose check rejects the rest.
    if (const LittleEndian bytes(data); bytes.U32(0) == 1 && bytes.U32(40) == metafile::EmfSignature) {
        return std::make_unique<Metafile>(data, Format::Emf, metafile::CheckEmf(data));
    }
    return std::make_unique<Metafile>(data, Format::Wmf, metafile::CheckWmf(data));
}

}  // namespace platform
