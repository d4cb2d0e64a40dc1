/*
 * Tells EMF bytes from WMF bytes, has the matching check work out a layout, and keeps both in a
 * Graphic that plays the bytes again at each drawing. The format chosen at reading also picks the
 * player, so check and player must stay paired. The size helpers turn a picture's own units into
 * pixels.
 */
#include "platform/metafile.h"

#include "platform/metafile_formats.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr quint32 EmfSignature = 0x464d4520;  // " EMF"

// Little-endian on any host. A read past the end gives 0, which matches neither value ReadMetafile
// looks for, so short data goes to the WMF check.
quint32 U32At(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 4 > data.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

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

// Signs are dropped: 2540 by -1270 at 2540 units per inch gives 96 by 48. Too long a side shrinks
// both by one factor, keeping the proportions.
QSize SizeAt96Dpi(double width, double height, double unitsPerInch) {
    double w = std::abs(width) * 96 / unitsPerInch;
    double h = std::abs(height) * 96 / unitsPerInch;
    // A zero unitsPerInch ends here, as infinity or NaN.
    if (!std::isfinite(w) || !std::isfinite(h)) {
        return QSize(1, 1);
    }
    const double longest = std::max(w, h);
    if (longest > MaxPictureSide) {
        w *= MaxPictureSide / longest;
        h *= MaxPictureSide / longest;
    }
    // A very thin picture may round to 0, hence the least side of 1.
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

// Throws where SizeAt96Dpi would shrink the picture.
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
    if (U32At(data, 0) == 1 && U32At(data, 40) == EmfSignature) {
        return std::make_unique<Metafile>(data, Format::Emf, metafile::CheckEmf(data));
    }
    return std::make_unique<Metafile>(data, Format::Wmf, metafile::CheckWmf(data));
}

}  // namespace platform
