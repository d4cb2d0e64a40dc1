// Enhanced metafiles: 32-bit records, each with its type and size in bytes, the first one the
// header with the picture's frame and the reference device it was recorded on.

#include "platform/core/error.h"

#include "device.h"
#include "dib.h"
#include "formats.h"
#include "log.h"
#include "records.h"

#include <cmath>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace platform::metafile {

namespace {

// The last header field that CheckEmf reads, the device's height in millimetres, starts at byte 84
// and ends at 88.
constexpr qint64 MinHeaderSize = 88;
constexpr int DefaultSide = 256;  // pixels, for a file whose frame and bounds are both empty
constexpr quint32 MaxObjects = 65536;
// The high bit of an object index marks a stock object; the rest is its number, so 0x80000005 is
// stock object 5, the null brush.
constexpr quint32 StockObject = 0x80000000;

// The values are those in a record's first four bytes. Play() relies on the five single-shape
// types with 16-bit points, 85 to 89, lying in the same order as types 2 to 6 and exactly 83 above
// them.
enum Type : quint32 {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    Eof = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    SetArcDirection = 57,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    SelectClipPath = 67,
    AbortPath = 68,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
};

// Takes the index with the StockObject bit already removed. An index without an entry gives an
// empty object, which Select() passes over, so the current pen, brush and font stay.
Object Stock(quint32 index) {
    const auto brush = [](quint32 style, QColor color) {
        Brush b;
        b.style = style;
        b.color = color;
        return b;
    };
    const auto pen = [](quint32 style, QColor color) {
        Pen p;
        p.style = style;
        p.color = color;
        return p;
    };
    switch (index) {
    case 0:
    case 18:  // the DC brush, whose colour the player does not follow
        return brush(BrushSolid, Qt::white);
    case 1:
        return brush(BrushSolid, QColor(0xc0, 0xc0, 0xc0));
    case 2:
        return brush(BrushSolid, QColor(0x80, 0x80, 0x80));
    case 3:
        return brush(BrushSolid, QColor(0x40, 0x40, 0x40));
    case 4:
        return brush(BrushSolid, Qt::black);
    case 5:
        return brush(BrushNull, Qt::black);
    case 6:
        return pen(0, Qt::white);
    case 7:
    case 19:
        return pen(0, Qt::black);
    case 8:
        return pen(PenNull, Qt::black);
    case 10:
    case 11:
    case 16: {
        Font fixed;
        fixed.pitchAndFamily = 0x31;  // fixed pitch, modern
        return fixed;
    }
    case 12:
    case 13:
    case 14:
    case 17:
        return Font{};
    default:
        return std::monostate{};
    }
}

// Carries out one record at a time on the Device. The drawing state lives in the Device; the
// player itself keeps only the current record and the table of created objects. Selecting copies
// an object into the state, so deleting it from the table later does not change what is being
// drawn with.
class Player {
public:
    explicit Player(Device& dc) : dc(dc) {}

    void Play(const Record& record) {
        // The helpers read their fields from r, so it must be set before any of them runs. Offsets
        // count from the start of the record, whose type and size fill the first 8 bytes; the
        // fields therefore start at 8.
        r = record;
        switch (r.U32(0)) {
        case SetWindowExtEx:
            SetExtent(dc.State().windowExt, Point(8));
            break;
        case SetWindowOrgEx:
            dc.State().windowOrg = Point(8);
            break;
        case SetViewportExtEx:
            SetExtent(dc.State().viewportExt, Point(8));
            break;
        case SetViewportOrgEx:
            dc.State().viewportOrg = Point(8);
            break;
        case ScaleViewportExtEx:
            Scale(dc.State().viewportExt);
            break;
        case ScaleWindowExtEx:
            Scale(dc.State().windowExt);
            break;
        case SetMapMode:
            // An unknown mode leaves the current one in place, as do the two mode records below.
            if (r.U32(8) >= MapText && r.U32(8) <= MapAnisotropic) {
                dc.State().mapMode = int(r.U32(8));
            }
            break;
        case SetBkMode:
            if (r.U32(8) == 1 || r.U32(8) == 2) {
                dc.State().opaqueBackground = r.U32(8) == 2;
            }
            break;
        case SetPolyFillMode:
            if (r.U32(8) == 1 || r.U32(8) == 2) {
                dc.State().fillRule = r.U32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            }
            break;
        case SetStretchBltMode:
            dc.State().smoothStretch = r.U32(8) == 4;  // HALFTONE
            break;
        case SetTextAlign:
            dc.State().textAlign = r.U32(8);
            break;
        case SetTextColor:
            dc.State().textColor = ColorFromRef(r.U32(8));
            break;
        case SetBkColor:
            dc.State().backgroundColor = ColorFromRef(r.U32(8));
            break;
        case SetArcDirection:
            dc.State().clockwiseArcs = r.U32(8) == 2;
            break;
        case SaveDc:
            dc.Save();
            break;
        case RestoreDc:
            // Device::Restore() takes a positive number as an absolute level, so only the
            // relative, negative form is passed on.
            if (r.I32(8) < 0) {
                dc.Restore(r.I32(8));
            }
            break;
        case SetWorldTransform:
            if (const std::optional<QTransform> xform = Xform(8)) {
                dc.State().world = *xform;
            }
            break;
        case ModifyWorldTransform:
            ModifyWorld();
            break;
        case MoveToEx:
            dc.MoveTo(Point(8));
            break;
        case LineTo:
            dc.LineTo(Point(8));
            break;
        case SetPixelV:
            dc.SetPixel(Point(8), ColorFromRef(r.U32(16)));
            break;
        case Rectangle:
            dc.Rectangle(Box(8));
            break;
        case Ellipse:
            dc.Ellipse(Box(8));
            break;
        case RoundRect:
            // The box fills bytes 8 to 23, and the corner's width and height follow it.
            dc.RoundRect(Box(8), QSizeF(r.I32(24), r.I32(28)));
            break;
        case Arc:
            dc.Arc(Box(8), Point(24), Point(32), Device::ArcKind::Arc);
            break;
        case ArcTo:
            dc.Arc(Box(8), Point(24), Point(32), Device::ArcKind::ArcTo);
            break;
        case Chord:
            dc.Arc(Box(8), Point(24), Point(32), Device::ArcKind::Chord);
            break;
        case Pie:
            dc.Arc(Box(8), Point(24), Point(32), Device::ArcKind::Pie);
            break;
        case AngleArc:
            dc.AngleArc(Point(8), r.U32(16), r.F32(20), r.F32(24));
            break;
        case PolyBezier:
        case Polygon:
        case Polyline:
        case PolyBezierTo:
        case PolylineTo:
            PlayPoly(r.U32(0), false);
            break;
        case PolyBezier16:
        case Polygon16:
        case Polyline16:
        case PolyBezierTo16:
        case PolylineTo16:
            // Maps a type with 16-bit points to its 32-bit counterpart, so PlayPoly() needs a
            // single switch: Polygon16 is 86, and 86 - 83 = 3 is Polygon.
            PlayPoly(r.U32(0) - (PolyBezier16 - PolyBezier), true);
            break;
        case PolyPolyline:
        case PolyPolygon:
            PlayPolyPoly(r.U32(0) == PolyPolygon, false);
            break;
        case PolyPolyline16:
        case PolyPolygon16:
            PlayPolyPoly(r.U32(0) == PolyPolygon16, true);
            break;
        case ExtTextOutA:
        case ExtTextOutW:
            PlayText(r.U32(0) == ExtTextOutW);
            break;
        case BitBlt:
        case StretchBlt:
            PlayBlt(r.U32(0) == StretchBlt);
            break;
        case StretchDiBits:
            PlayStretchDiBits();
            break;
        case SetDiBitsToDevice:
            PlaySetDiBitsToDevice();
            break;
        case ExcludeClipRect:
            dc.ExcludeClip(Box(8));
            break;
        case IntersectClipRect:
            dc.IntersectClip(Box(8));
            break;
        case ExtSelectClipRgn:
            PlaySelectClipRegion();
            break;
        case BeginPath:
            dc.BeginPath();
            break;
        case EndPath:
            dc.EndPath();
            break;
        case CloseFigure:
            dc.CloseFigure();
            break;
        case FillPath:
            dc.FillPath();
            break;
        case StrokePath:
            dc.StrokePath();
            break;
        case StrokeAndFillPath:
            dc.StrokeAndFillPath();
            break;
        case AbortPath:
            dc.AbortPath();
            break;
        case SelectClipPath:
            dc.SelectClipPath(int(r.U32(8)));
            break;
        case SelectObject:
            Select(r.U32(8));
            break;
        case DeleteObject:
            objects.Delete(r.U32(8));
            break;
        case CreatePen:
            if (r.Has(28)) {
                Pen pen;
                pen.style = r.U32(12);
                // The width is stored as a point whose y, at byte 20, is not used. Converting to
                // double before taking the magnitude keeps the lowest 32-bit integer from
                // overflowing.
                pen.width = std::abs(double(r.I32(16)));
                pen.color = ColorFromRef(r.U32(24));
                Add(r.U32(8), pen);
            }
            break;
        case ExtCreatePen:
            PlayExtCreatePen();
            break;
        case CreateBrushIndirect:
            if (r.Has(24)) {
                Brush brush;
                brush.style = r.U32(12);
                brush.color = ColorFromRef(r.U32(16));
                brush.hatch = r.U32(20);
                Add(r.U32(8), brush);
            }
            break;
        case CreateMonoBrush:
        case CreateDibPatternBrushPt:
            PlayCreatePatternBrush();
            break;
        case ExtCreateFontIndirectW:
            PlayCreateFont();
            break;
        case CreatePalette:
            // The player keeps no palettes. Select() does nothing with an empty object, so
            // selecting this index leaves the state alone.
            Add(r.U32(8), std::monostate{});
            break;
        default:
            // Comments, palettes, colour management and the rest draw nothing here.
            qCDebug(LogMetafile) << "EMF record not played:" << r.U32(0);
            break;
        }
    }

private:
    QPointF Point(qint64 at) const { return QPointF(r.I32(at), r.I32(at + 4)); }
    // The corners are taken as stored, so a box whose right or bottom comes first has a negative
    // width or height.
    QRectF Box(qint64 at) const { return QRectF(Point(at), Point(at + 8)); }

    // A zero on either axis rejects the whole pair. DcState starts at 1 by 1 and all extent
    // records go through here, so neither extent ever becomes zero.
    static void SetExtent(QPointF& extent, QPointF value) {
        if (value.x() != 0 && value.y() != 0) {
            extent = value;
        }
    }

    // x numerator, x denominator, y numerator, y denominator.
    void Scale(QPointF& extent) const {
        const double xDenominator = r.I32(12);
        const double yDenominator = r.I32(20);
        if (xDenominator == 0 || yDenominator == 0) {
            return;
        }
        // Computed in double, so the products cannot overflow and fractions are kept: an extent of
        // 5 scaled by 1/2 becomes 2.5, not 2.
        SetExtent(extent, QPointF(extent.x() * r.I32(8) / xDenominator, extent.y() * r.I32(16) / yDenominator));
    }

    // Reads six floats in QTransform's own order: the four matrix terms, then the two offsets. A
    // short record or a value that is infinite, not a number or beyond 1e9 gives nothing, so it
    // cannot spoil the coordinates of later records.
    std::optional<QTransform> Xform(qint64 at) const {
        if (!r.Has(at + 24)) {
            return std::nullopt;
        }
        double m[6];
        for (int i = 0; i < 6; ++i) {
            m[i] = r.F32(at + 4 * i);
            if (!std::isfinite(m[i]) || std::abs(m[i]) > 1e9) {
                return std::nullopt;
            }
        }
        return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    }

    void ModifyWorld() {
        const std::optional<QTransform> xform = Xform(8);
        if (!xform) {
            return;
        }
        QTransform& world = dc.State().world;
        // The mode follows the 24 bytes of the transform. In QTransform products the left factor
        // applies first, so the order matters: with a world that doubles and a new transform that
        // moves by 10, x = 1 becomes 22 in mode 2 and 12 in mode 3.
        switch (r.U32(32)) {
        case 1:
            world.reset();
            break;
        case 2:  // the new transform applies first
            world = *xform * world;
            break;
        case 3:
            world = world * *xform;
            break;
        case 4:
            world = *xform;
            break;
        default:
            break;
        }
    }

    std::optional<QPolygonF> Points(qint64 at, qint64 count, bool small) const {
        const qint64 size = small ? 4 : 8;
        // Checked before the reserve, so a false count cannot ask for more memory than the
        // record's own size justifies. Three small points at 28 need 40 bytes. The count comes
        // from a 32-bit field, so the 64-bit product cannot overflow. A list that does not fit is
        // refused whole rather than cut short.
        if (!r.Has(at + count * size)) {
            return std::nullopt;
        }
        QPolygonF points;
        points.reserve(qsizetype(count));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 p = at + i * size;
            points << (small ? QPointF(r.I16(p), r.I16(p + 2)) : QPointF(r.I32(p), r.I32(p + 4)));
        }
        return points;
    }

    // After the bounds: the number of points, then the points.
    void PlayPoly(quint32 type, bool small) {
        // The bounds in bytes 8 to 23 are not used. The type is always one of the five 32-bit ones
        // here, so the default case below is PolylineTo.
        const std::optional<QPolygonF> points = Points(28, r.U32(24), small);
        if (!points) {
            return;
        }
        switch (type) {
        case PolyBezier:
            dc.PolyBezier(*points, false);
            break;
        case PolyBezierTo:
            dc.PolyBezier(*points, true);
            break;
        case Polygon:
            dc.Polygon(*points);
            break;
        case Polyline:
            dc.Polyline(*points, false);
            break;
        default:
            dc.Polyline(*points, true);
            break;
        }
    }

    // After the bounds: the number of polygons and of all points, each polygon's count, then
    // the points.
    void PlayPolyPoly(bool polygons, bool small) {
        const qint64 count = r.U32(24);
        const qint64 total = r.U32(28);
        const qint64 countsAt = 32;
        const qint64 pointsAt = countsAt + 4 * count;
        // Covers both the table of counts and the points before anything is reserved. Two
        // triangles with small points need 32 + 8 + 24 = 64 bytes.
        if (!r.Has(pointsAt + total * (small ? 4 : 8))) {
            return;
        }
        std::vector<QPolygonF> shapes;
        shapes.reserve(std::size_t(count));
        qint64 at = pointsAt;
        qint64 used = 0;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 n = r.U32(countsAt + 4 * i);
            used += n;
            // Each count comes from the file as well, so their sum is held to the total that was
            // checked above. Nothing is drawn until every shape has been read, so a bad count
            // drops the whole record and not just its last shapes.
            if (used > total) {
                return;
            }
            std::optional<QPolygonF> points = Points(at, n, small);
            if (!points) {
                return;
            }
            shapes.push_back(std::move(*points));
            at += n * (small ? 4 : 8);
        }
        if (polygons) {
            dc.PolyPolygon(shapes);
        } else {
            dc.PolyPolyline(shapes);
        }
    }

    // The bounds, the graphics mode and two scales, then the text: its reference point,
    // length, offset, options, rectangle and the offset of the advances.
    void PlayText(bool wide) {
        // The offset of the advances, at byte 72, is the last fixed field.
        if (!r.Has(76)) {
            return;
        }
        const qint64 length = r.U32(44);
        const qint64 textAt = r.U32(48);
        const quint32 options = r.U32(52);
        if (options & 0x10) {
            return;  // glyph indices of a font we do not have
        }
        const qint64 bytes = length * (wide ? 2 : 1);
        const QByteArrayView raw = r.Bytes(textAt, bytes);
        // The text offset counts from the start of the record, and the text must lie wholly inside
        // it. This comes before the reserve below, so the length is known to be backed by real
        // bytes.
        if (raw.size() != bytes) {
            return;
        }
        QString text;
        if (wide) {
            text.reserve(qsizetype(length));
            for (qint64 i = 0; i < length; ++i) {
                text.append(QChar(r.U16(textAt + 2 * i)));
            }
        } else {
            text = DecodeAnsi(raw);
        }
        std::vector<double> dx;
        const qint64 dxAt = r.U32(72);
        const qint64 step = options & 0x2000 ? 8 : 4;  // x and y advances
        // Missing or incomplete advances do not stop the text: dx stays empty and the Device uses
        // the font's own.
        if (dxAt != 0 && length > 0 && r.Has(dxAt + length * step)) {
            dx.reserve(std::size_t(length));
            for (qint64 i = 0; i < length; ++i) {
                // Only the x advance is used. With pairs the step is 8, so the advance of
                // character 3 is read at dxAt + 24.
                dx.push_back(r.I32(dxAt + i * step));
            }
        }
        std::optional<QRectF> rect;
        // With this bit set the record's rectangle is ignored, and the Device gets none to fill or
        // clip to.
        if (!(options & 0x100)) {
            rect = Box(56);
        }
        dc.Text(Point(36), text, dx, options, rect);
    }

    // The offsets count from the start of the record, and info and bits may lie apart in it. If
    // either is empty there is no bitmap, and the callers then skip the record.
    std::optional<Dib> ReadDib(qint64 infoAt, qint64 infoSize, qint64 bitsAt, qint64 bitsSize, quint32 usage) const {
        const QByteArrayView info = r.Bytes(infoAt, infoSize);
        const QByteArrayView bits = r.Bytes(bitsAt, bitsSize);
        if (info.isEmpty() || bits.isEmpty()) {
            return std::nullopt;
        }
        return DecodeDib(info, bits, ColorUsage(usage));
    }

    // Destination x, y, width, height, the raster operation, source x, y, the source's
    // transform and background colour, its colour usage and bitmap; a stretch adds the
    // source's width and height.
    void PlayBlt(bool stretch) {
        // The fields both types share end at byte 100; a stretch has the source's width and height
        // at 100 and 104.
        if (!r.Has(stretch ? 108 : 100)) {
            return;
        }
        const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        const quint32 rop = r.U32(40);
        // A bitmap info size of 0 means that the record has no source, only a raster operation on
        // the destination. This must be tested before ReadDib(), which would give nothing and lose
        // the fill.
        if (r.U32(88) == 0) {
            dc.PatternBlit(dest, rop);
            return;
        }
        const std::optional<Dib> dib = ReadDib(r.U32(84), r.U32(88), r.U32(92), r.U32(96), r.U32(80));
        if (!dib) {
            return;
        }
        // A plain BitBlt stores no source size and copies one to one, so it takes the
        // destination's.
        const QRectF source(r.I32(44), r.I32(48), stretch ? r.I32(100) : dest.width(),
                            stretch ? r.I32(104) : dest.height());
        dc.Bitmap(dest, dib->image, source, rop);
    }

    void PlayStretchDiBits() {
        if (!r.Has(80)) {
            return;
        }
        const std::optional<Dib> dib = ReadDib(r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.U32(64));
        if (!dib) {
            return;
        }
        // The destination's size is stored apart from its position, behind the raster operation.
        const QRectF dest(r.I32(24), r.I32(28), r.I32(72), r.I32(76));
        dc.Bitmap(dest, dib->image, DibSource(*dib, r.I32(32), r.I32(36), r.I32(40), r.I32(44)), r.U32(68));
    }

    void PlaySetDiBitsToDevice() {
        if (!r.Has(76)) {
            return;
        }
        const std::optional<Dib> dib = ReadDib(r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.U32(64));
        if (!dib) {
            return;
        }
        // The record has a single size, at 40 and 44, which serves both destination and source, so
        // the bitmap is not stretched in logical units.
        const QRectF dest(r.I32(24), r.I32(28), r.I32(40), r.I32(44));
        // The record carries no raster operation, so SRCCOPY, a plain copy, is passed.
        dc.Bitmap(dest, dib->image, DibSource(*dib, r.I32(32), r.I32(36), r.I32(40), r.I32(44)), 0xcc0020);
    }

    // The size of the region data and the mode, then the data: a 32-byte header with the
    // number of rectangles, then the rectangles in device units.
    void PlaySelectClipRegion() {
        const qint64 dataSize = r.U32(8);
        const int mode = int(r.U32(12));
        // Copying an absent region removes the clip; the other modes have nothing to combine with
        // and leave it as it is. The second test catches a record too short for the region's
        // header, which ends at 48.
        if (dataSize == 0 || r.Size() < 48) {
            if (mode == 5) {
                dc.ResetClip();
            }
            return;
        }
        const qint64 count = r.U32(24);
        // The rectangles start at 48, behind 16 bytes of record fields and the 32-byte header, and
        // take 16 bytes each: two of them need 80 bytes. Tested before the reserve, since the
        // count comes from the file.
        if (!r.Has(48 + 16 * count)) {
            return;
        }
        std::vector<QRectF> rects;
        rects.reserve(std::size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            rects.push_back(Box(48 + 16 * i));
        }
        dc.CombineClip(rects, mode);
    }

    void PlayExtCreatePen() {
        if (!r.Has(52)) {
            return;
        }
        Pen pen;
        pen.style = r.U32(28);
        // These bits hold the pen's type, and zero is cosmetic. The Device then takes the width as
        // device pixels instead of logical units.
        pen.cosmetic = (pen.style & 0xf0000) == 0;
        pen.extended = true;
        pen.width = r.U32(32);
        pen.color = ColorFromRef(r.U32(40));
        // An extended pen paints with a brush of its own. With a null brush it leaves no mark, so
        // the whole style, caps and joins included, gives way to the null pen.
        if (r.U32(36) == BrushNull) {
            pen.style = PenNull;
        }
        Add(r.U32(8), pen);
    }

    void PlayCreatePatternBrush() {
        if (!r.Has(32)) {
            return;
        }
        Brush brush;
        brush.style = BrushDibPatternPt;
        brush.color = QColor(128, 128, 128);  // stands in for a pattern that cannot be shown
        if (const std::optional<Dib> dib = ReadDib(r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12))) {
            // A pattern above the limit is left out, and the grey set above is used as for a
            // bitmap that cannot be decoded. The brush is added in either case, so that a later
            // SelectObject finds it and does not keep painting with the previous one.
            if (qint64(dib->image.width()) * dib->image.height() <= MaxPatternPixels) {
                brush.pattern = dib->image;
            }
        }
        Add(r.U32(8), brush);
    }

    // The index, then a LOGFONTW: height, width, escapement, orientation, weight, italic,
    // underline, strike-out, character set, three precision bytes, pitch and family, face.
    void PlayCreateFont() {
        if (!r.Has(40)) {
            return;
        }
        Font font;
        font.height = r.I32(12);
        font.width = r.I32(16);
        // Whole turns are removed and the sign is kept: 4500 becomes 900, and -4500 becomes -900.
        font.escapement = int(r.I32(20) % 3600);
        font.weight = r.I32(28);
        font.italic = r.U8(32) != 0;
        font.underline = r.U8(33) != 0;
        font.strikeOut = r.U8(34) != 0;
        font.pitchAndFamily = r.U8(39);
        // The face has at most 32 UTF-16 units and ends at a zero, or at the end of the record, so
        // a record cut off within the name still gives a font.
        for (qint64 i = 0; i < 32 && r.Has(40 + 2 * i + 2); ++i) {
            const quint16 c = r.U16(40 + 2 * i);
            if (c == 0) {
                break;
            }
            font.face.append(QChar(c));
        }
        Add(r.U32(8), font);
    }

    void Add(quint32 index, Object object) { objects.Put(index, std::move(object)); }

    void Select(quint32 index) {
        // Declared outside the branch because object may point to it until the end of the
        // function.
        Object stock;
        const Object* object = nullptr;
        if (index & StockObject) {
            stock = Stock(index & ~StockObject);
            object = &stock;
        } else {
            object = objects.Find(index);
        }
        // An index that is not in the table leaves the selection unchanged.
        if (!object) {
            return;
        }
        // The type of the object decides which part of the state is replaced. The copy belongs to
        // the state, so Save() and Restore() carry it along without the table.
        if (const auto* pen = std::get_if<Pen>(object)) {
            dc.State().pen = *pen;
        } else if (const auto* brush = std::get_if<Brush>(object)) {
            dc.State().brush = *brush;
        } else if (const auto* font = std::get_if<Font>(object)) {
            dc.State().font = *font;
        }
    }

    Device& dc;
    // A view into the file's bytes, replaced by each Play(), so the data must outlive the player's
    // work.
    Record r{QByteArrayView()};
    ObjectTable objects{MaxObjects};
};

}  // namespace

// Checks the header and walks the whole chain of records without drawing, then works out the
// picture's frame and size. Header fields are read before the length is tested, which works
// because reads outside the data give 0.
Layout CheckEmf(QByteArrayView data) {
    const Record file(data);
    const qint64 headerSize = file.U32(4);
    const qint64 fileBytes = file.U32(48);
    if (data.size() < MinHeaderSize || file.U32(0) != Header || file.U32(40) != EmfSignature ||
        headerSize < MinHeaderSize || headerSize % 4 != 0 || headerSize > data.size()) {
        Fail();
    }
    if (fileBytes < headerSize || fileBytes > data.size()) {
        Fail();  // the file is shorter than its header says
    }

    Layout layout;
    layout.recordsBegin = qsizetype(headerSize);
    qint64 at = headerSize;
    qint64 records = 0;
    while (at < fileBytes) {
        if (fileBytes - at < 8) {
            Fail();
        }
        const quint32 type = file.U32(at);
        const qint64 size = file.U32(at + 4);
        // A size of at least 8 keeps the walk moving forward, and comparing it with the bytes that
        // remain keeps each record inside the file. MaxRecords bounds the work a file of tiny
        // records can cause.
        if (size < 8 || size % 4 != 0 || size > fileBytes - at || ++records > MaxRecords) {
            Fail();
        }
        at += size;
        // The position has already moved on, so recordsEnd lies behind the end record and whatever
        // follows is not played. Without an end record, the records must fill the stated size
        // exactly.
        if (type == Eof) {
            break;
        }
    }
    layout.recordsEnd = qsizetype(at);

    // The reference device's pixels per hundredth of a millimetre, 96 dots per inch if the
    // header does not say.
    const double deviceX = qint32(file.U32(72));
    const double deviceY = qint32(file.U32(76));
    const double millimetresX = qint32(file.U32(80));
    const double millimetresY = qint32(file.U32(84));
    QPointF pixelsPerMm(96 / 25.4, 96 / 25.4);
    // All four values must be positive, or both axes keep the default. A device 1920 pixels and
    // 480 millimetres wide gives 4 pixels per millimetre.
    if (deviceX > 0 && deviceY > 0 && millimetresX > 0 && millimetresY > 0) {
        pixelsPerMm = QPointF(deviceX / millimetresX, deviceY / millimetresY);
    }
    layout.unitsPerMm = pixelsPerMm;

    const QRectF frame(QPointF(qint32(file.U32(24)), qint32(file.U32(28))),
                       QPointF(qint32(file.U32(32)), qint32(file.U32(36))));
    // The bounds include their last pixel, so 0 to 99 is 100 wide. The 1 is added as a double,
    // which keeps the largest integer from overflowing.
    const QRectF bounds(QPointF(qint32(file.U32(8)), qint32(file.U32(12))),
                        QPointF(qint32(file.U32(16)) + 1.0, qint32(file.U32(20)) + 1.0));
    if (frame.width() > 0 && frame.height() > 0) {
        // The frame is in hundredths of a millimetre and the page in device pixels: at 4 pixels
        // per millimetre, 2540 units become 101.6 pixels. The size below comes from the frame
        // itself, at 2540 units to the inch.
        layout.frame = QRectF(frame.x() * pixelsPerMm.x() / 100, frame.y() * pixelsPerMm.y() / 100,
                              frame.width() * pixelsPerMm.x() / 100, frame.height() * pixelsPerMm.y() / 100);
        layout.size = HeaderSizeAt96Dpi(frame.width(), frame.height(), 2540);
    } else if (bounds.width() > 0 && bounds.height() > 0) {
        // The bounds are already in device pixels, so they need no conversion and count as 96 to
        // the inch.
        layout.frame = bounds;
        layout.size = HeaderSizeAt96Dpi(bounds.width(), bounds.height(), 96);
    } else {
        layout.frame = QRectF(0, 0, DefaultSide, DefaultSide);
        layout.size = QSize(DefaultSide, DefaultSide);
    }
    return layout;
}

// Expects the layout that CheckEmf() made from the same data. The Device is created first because
// the player keeps a reference to it.
void PlayEmf(QByteArrayView data, const Layout& layout, QPainter& painter, const QRect& target) {
    Device dc(painter, QRectF(target), layout.frame, layout.unitsPerMm, DcState{});
    Player player(dc);
    const Record file(data);
    qint64 at = layout.recordsBegin;
    while (at < layout.recordsEnd) {
        const qint64 size = file.U32(at + 4);
        // Stops quietly at a size that does not fit, keeping what has been drawn so far. It also
        // guarantees that sliced() stays in range and that the loop advances.
        if (size < 8 || size > layout.recordsEnd - at) {
            break;
        }
        player.Play(Record(data.sliced(qsizetype(at), qsizetype(size))));
        at += size;
    }
}

}  // namespace platform::metafile
