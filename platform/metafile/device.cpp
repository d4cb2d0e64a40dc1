/*
 * Plays drawing calls in a Windows-style device context onto a QPainter. Coordinates pass from
 * logical units through the world transform and mapping mode to page units, then to the target
 * rectangle; pens, brushes, fonts and the clip are worked out in target units. Shapes go through
 * Emit, which paints them or, between BeginPath and EndPath, gathers them into a path that the
 * fill, stroke or clip calls consume. The painter carries two saved levels: the outer clips to the
 * target, the inner holds the picture's own clip. The clip also lives in the saved state, so
 * Restore must reapply it.
 */
#include "device.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform::metafile {

namespace {

// Save ignores requests beyond this depth, so a long run of saves cannot use up memory.
constexpr std::size_t MaxSavedStates = 1024;
// A clip cut into more pieces than this is replaced by its bounding box: region arithmetic
// grows with the number of pieces, and a hostile file could otherwise make each step slower.
constexpr int MaxClipRects = 2000;
constexpr int MaxClipPathElements = 10000;
// Upper bound for the pixel size MakeFont asks for, in target units after scaling.
constexpr double MaxFontPixels = 2048;
// Applied after the logical width has been scaled, so it limits what is painted and not what the
// picture may state.
constexpr double MaxPenPixels = 4096;
// FreeType cannot render a small font stretched very wide (a 64-pixel font at 25 times its
// width), and Qt then copies a glyph image that was never made: the stretched em stays within
// this many pixels.
constexpr double MaxStretchedEmPixels = 1024;

// Far beyond any screen, yet safe to convert to int.
int ClampToInt(double v) {
    // Written as a negated comparison so that NaN, which fails each comparison, also lands here
    // and does not reach lround.
    if (!(v > -1e8)) {
        return -100000000;
    }
    if (v > 1e8) {
        return 100000000;
    }
    // The value is within 1e8 of zero by now, so the rounded result fits an int. Halves round away
    // from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(v));
}

// The 1e15 limit does more than reject infinities: products of two entries stay below 1e30, so the
// determinant in Usable cannot overflow. Divisions by a zero extent or frame size show up here as
// infinity or NaN.
bool Finite(const QTransform& t) {
    const std::array<double, 9> m = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v) && std::abs(v) < 1e15; });
}

// A transform the painter can use: finite and not collapsing the plane.
bool Usable(const QTransform& t) {
    if (!Finite(t)) {
        return false;
    }
    // A zero determinant means the plane is squashed to a line or a point, as with a zero viewport
    // extent; such a mapping has no inverse.
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    return std::isfinite(det) && det != 0;
}

// Length of the image of a unit step along one logical axis, so rotation does not distort it. A
// scale of 2 turned by 90 degrees has m11 = 0 and m12 = 2, and the x scale still comes out as 2.
double AxisScale(const QTransform& t, bool yAxis) {
    return yAxis ? std::hypot(t.m21(), t.m22()) : std::hypot(t.m11(), t.m12());
}

// The raster operations of bitmaps that QPainter can do, as composition modes.
std::optional<QPainter::CompositionMode> BitmapMode(quint32 rop) {
    // The operation code sits in bits 16 and up: 0x00cc0020 shifts down to 0xcc. Codes without a
    // matching composition mode give nullopt, and Bitmap then draws nothing.
    switch (rop >> 16) {
    case 0xcc:  // SRCCOPY
        return QPainter::CompositionMode_SourceOver;
    case 0xee:  // SRCPAINT
        return QPainter::RasterOp_SourceOrDestination;
    case 0x88:  // SRCAND
        return QPainter::RasterOp_SourceAndDestination;
    case 0x66:  // SRCINVERT
        return QPainter::RasterOp_SourceXorDestination;
    case 0x33:  // NOTSRCCOPY
        return QPainter::RasterOp_NotSource;
    case 0x44:  // SRCERASE
        return QPainter::RasterOp_SourceAndNotDestination;
    case 0x11:  // NOTSRCERASE
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0xbb:  // MERGEPAINT
        return QPainter::RasterOp_NotSourceOrDestination;
    default:
        return std::nullopt;
    }
}

// The code is a truth table of eight bits in which the source selects between bit pairs two places
// apart. For 0xcc the pairs compare as 0x33 against 0x00, so the source matters; for 0xf0 both are
// 0x30, so it does not, and Bitmap hands the call to PatternBlit.
bool UsesSource(quint32 rop) {
    const quint32 code = (rop >> 16) & 0xff;
    // A raster operation uses the source when its result differs for source 0 and 1.
    return ((code >> 2) & 0x33) != (code & 0x33);
}

Qt::BrushStyle HatchStyle(quint32 hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// Where p lies on the ellipse of box, as Qt's arcs measure it: degrees counter-clockwise on
// screen, on the ellipse's own parameter rather than the true angle of the ray.
double ParamAngle(const QRectF& box, QPointF p) {
    // Dividing by the radii turns the ellipse into a circle. With radii 100 and 50 and p at 100
    // right and 50 up from the centre, the result is 45 degrees, although the ray itself rises at
    // about 26.6. Both radii must be non-zero, which Arc checks first.
    const QPointF c = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    // The centre has no direction, so it counts as angle 0.
    if (p == c) {
        return 0;
    }
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
}

QString FamilyFallback(const QString& face) {
    // Look-alikes of the faces Windows pictures name most often, installed on this system.
    static const std::array<std::pair<const char*, const char*>, 8> known = {{
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"comic sans ms", "Comic Neue"},
    }};
    // The match is on the whole name, ignoring case and outer spaces: " Arial " finds its
    // look-alike, "Arial Narrow" does not. An unknown face gives an empty string, which MakeFont
    // leaves out of the family list.
    const QString lower = face.trimmed().toLower();
    for (const auto& [name, fallback] : known) {
        if (lower == QLatin1String(name)) {
            return QString::fromLatin1(fallback);
        }
    }
    return {};
}

}  // namespace

// Red is in the lowest byte, the reverse of the usual 0xRRGGBB order: 0x00ff8000 gives red 0,
// green 128, blue 255. The top byte is ignored.
QColor ColorFromRef(quint32 ref) {
    return QColor(int(ref & 0xff), int((ref >> 8) & 0xff), int((ref >> 16) & 0xff));
}

// One byte becomes exactly one QChar, so character positions in the result match byte positions in
// the input. Bytes from 0x80 to 0x9f go through the table; the others keep their number as code
// point.
QString DecodeAnsi(QByteArrayView bytes) {
    static constexpr std::array<char16_t, 32> high = {
        0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
    };
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed; without this cast a byte such as 0xe9 would be negative and
        // miss the range test.
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xa0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

// The painter is held by reference and must outlive the device, whose destructor restores it. The
// target rectangle is in the coordinates the painter has on entry, and a clip the caller has set
// is narrowed, not replaced.
Device::Device(QPainter& painter, const QRectF& target, const QRectF& frame, QPointF unitsPerMm, const DcState& initial)
    : painter(painter), target(target), frame(frame), unitsPerMm(unitsPerMm), state(initial) {
    painter.save();
    painter.setClipRect(target, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Kept because target units are relative to this transform: painting methods set it again, or
    // multiply by it, before they draw.
    base = painter.worldTransform();
    // The inner level holds the metafile's own clip; ApplyClip returns to the outer one.
    painter.save();
}

// Undoes the two saves of the constructor, inner level first. ApplyClip pairs its restore with a
// save, so the count still matches here.
Device::~Device() {
    painter.restore();
    painter.restore();
}

// Maps the frame's corner and size onto the target's. A frame of 200 by 100 at the origin and a
// target of 400 by 300 at (10, 20) give scales 2 and 3 and an offset of (10, 20). An empty frame
// yields non-finite entries, which Usable rejects.
QTransform Device::PageToTarget() const {
    const double sx = target.width() / frame.width();
    const double sy = target.height() / frame.height();
    return QTransform(sx, 0, 0, sy, target.x() - frame.x() * sx, target.y() - frame.y() * sy);
}

// Worked out afresh on each call, so a change to the world transform, origins, extents or mapping
// mode takes effect with the next drawing. The result may be unusable, for instance after a zero
// window extent, so callers test it with Usable before mapping points.
QTransform Device::LogicalToTarget() const {
    double sx = 1;
    double sy = 1;
    const auto metric = [&](double mmPerUnit) {
        sx = mmPerUnit * unitsPerMm.x();
        sy = -mmPerUnit * unitsPerMm.y();  // metric modes count y upwards
    };
    switch (state.mapMode) {
    case MapLoMetric:
        // With 4 page units per millimetre this gives scales 0.4 and -0.4: ten logical units are
        // one millimetre, and a growing y moves up.
        metric(0.1);
        break;
    case MapHiMetric:
        metric(0.01);
        break;
    case MapLoEnglish:
        metric(0.254);
        break;
    case MapHiEnglish:
        metric(0.0254);
        break;
    case MapTwips:
        metric(25.4 / 1440);
        break;
    case MapIsotropic:
    case MapAnisotropic:
        sx = state.viewportExt.x() / state.windowExt.x();
        sy = state.viewportExt.y() / state.windowExt.y();
        if (state.mapMode == MapIsotropic) {
            // The smaller magnitude serves both axes so that shapes keep their proportions, while
            // each axis keeps its direction: scales 2 and -3 become 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    const QTransform page(sx, 0, 0, sy, state.viewportOrg.x() - state.windowOrg.x() * sx,
                          state.viewportOrg.y() - state.windowOrg.y() * sy);
    // Qt applies the left factor first, so the order is world, then page, then target. Swapping
    // factors would scale the translations wrongly.
    return state.world * page * PageToTarget();
}

void Device::Save() {
    if (saved.size() < MaxSavedStates) {
        saved.push_back(state);
    }
}

// A negative number counts back from the newest saved state, a positive one is a 1-based position.
// With three saved, -1 picks index 2 and 2 picks index 1. Zero and positions out of range change
// nothing.
void Device::Restore(int which) {
    const auto depth = qint64(saved.size());
    // The sum is done in 64 bits so that an extreme negative number cannot overflow.
    const qint64 level = which < 0 ? depth + which : qint64(which) - 1;
    if (which == 0 || level < 0 || level >= depth) {
        return;
    }
    state = saved[std::size_t(level)];
    // Drops the restored entry and the ones saved after it: restoring index 1 of three leaves one
    // entry.
    saved.resize(std::size_t(level));
    // The clip came back with the state, but the painter still has the old one. An open path is
    // not part of the state and stays as it is.
    ApplyClip();
}

// Builds the pen in target units, because PaintTargetPath draws shapes that are already mapped. No
// value means that no outline is wanted.
std::optional<QPen> Device::MakePen(const QTransform& toTarget) const {
    const Pen& pen = state.pen;
    const quint32 style = pen.style & 0xf;
    if (style == PenNull) {
        return std::nullopt;
    }
    // A cosmetic width is taken as target pixels already. Other widths follow the x scale alone,
    // even when the y scale differs.
    double width = pen.cosmetic ? pen.width : pen.width * AxisScale(toTarget, false);
    // Width 3 at scale 0.4 gives 1.2 and becomes a hairline. The negated test sends NaN the same
    // way.
    if (!(width >= 1.5)) {
        width = 0;  // Windows draws at least one pixel; Qt's width 0 is exactly one
    }
    width = std::min(width, MaxPenPixels);
    Qt::PenStyle qtStyle = Qt::SolidLine;
    // A plain pen wider than a pixel is always drawn solid.
    if (pen.extended || width == 0) {
        switch (style) {
        case 1:
            qtStyle = Qt::DashLine;
            break;
        case 2:
        case 8:
            qtStyle = Qt::DotLine;
            break;
        case 3:
            qtStyle = Qt::DashDotLine;
            break;
        case 4:
            qtStyle = Qt::DashDotDotLine;
            break;
        default:
            break;
        }
    }
    QPen qpen(pen.color, width, qtStyle);
    switch (pen.style & 0xf00) {
    case 0x100:
        qpen.setCapStyle(Qt::SquareCap);
        break;
    case 0x200:
        qpen.setCapStyle(Qt::FlatCap);
        break;
    default:
        qpen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (pen.style & 0xf000) {
    case 0x1000:
        qpen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        qpen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        qpen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return qpen;
}

// NoBrush tells the callers to skip filling. A pattern brush whose image is null falls back to its
// plain colour, so the area is still covered.
QBrush Device::MakeBrush() const {
    const Brush& brush = state.brush;
    switch (brush.style) {
    case BrushSolid:
        return QBrush(brush.color);
    case BrushHatched:
        return QBrush(brush.color, HatchStyle(brush.hatch));
    case BrushPattern:
    case BrushDibPattern:
    case BrushDibPatternPt:
        if (!brush.pattern.isNull()) {
            return QBrush(brush.pattern);
        }
        return QBrush(brush.color);
    default:
        return Qt::NoBrush;
    }
}

// Chooses family, style and size for text drawn in target units. Text paints without the logical
// transform, so the mapping's scale has to be built into the pixel size and the stretch here.
QFont Device::MakeFont(const QTransform& toTarget) const {
    const Font& f = state.font;
    QFont font;
    QStringList families;
    if (!f.face.isEmpty()) {
        // The named face comes first so that the look-alike is used only when Qt cannot find the
        // original.
        families << f.face;
        const QString fallback = FamilyFallback(f.face);
        if (!fallback.isEmpty()) {
            families << fallback;
        }
    }
    switch (f.pitchAndFamily & 0xf0) {
    case 0x10:
        font.setStyleHint(QFont::Serif);
        break;
    case 0x30:
        font.setStyleHint(QFont::Monospace);
        break;
    case 0x40:
        font.setStyleHint(QFont::Cursive);
        break;
    case 0x50:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    if (f.weight > 0) {
        font.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
    }
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);

    const double yScale = AxisScale(toTarget, true);
    double pixels;
    // 12 pixels at 96 to the inch are 3.175 mm, taken through page units to the target. The world
    // transform and mapping mode play no part in this case.
    if (f.height == 0) {
        // The default font is about 12 pixels high at the picture's own size.
        pixels = 12 * 25.4 / 96 * unitsPerMm.y() * std::abs(PageToTarget().m22());
    } else {
        pixels = std::abs(f.height) * yScale;
        if (f.height > 0) {
            // A positive height is the cell height: ascent plus descent.
            font.setPixelSize(100);
            // Measuring at 100 pixels gives the ratio of cell height to pixel size. If the cell is
            // 120 high there, a wanted cell of 36 needs a pixel size of 30.
            const QFontMetricsF metrics(font);
            if (metrics.height() > 0) {
                pixels *= 100 / metrics.height();
            }
        }
    }
    // Qt needs a pixel size above zero, so text scaled down to almost nothing still gets size 1.
    font.setPixelSize(int(std::clamp(std::round(pixels), 1.0, MaxFontPixels)));
    if (f.width != 0) {
        const QFontMetricsF metrics(font);
        const double average = metrics.averageCharWidth();
        if (average > 0) {
            // The wanted average width, in target units, becomes a percentage of the font's own:
            // 10 wanted against 8 measured gives a stretch of 125. This needs the final pixel
            // size, so it comes after it is set.
            const double wanted = std::abs(f.width) * AxisScale(toTarget, false);
            // For a 64-pixel font the limit is 1600 percent; for a 16-pixel one the formula gives
            // 6400 and the cap of 4000 applies. Above 1024 pixels the limit falls below 100.
            const double widest = std::clamp(100 * MaxStretchedEmPixels / font.pixelSize(), 1.0, 4000.0);
            font.setStretch(int(std::clamp(std::round(100 * wanted / average), 1.0, widest)));
        }
    }
    return font;
}

// Takes a shape already in target coordinates and paints it with the current pen and brush. The
// logical mapping is consulted for the pen width alone; mapping the shape here again would apply
// it twice.
void Device::PaintTargetPath(const QPainterPath& shape, bool fill, bool stroke) {
    const std::optional<QPen> pen = stroke ? MakePen(LogicalToTarget()) : std::nullopt;
    const QBrush brush = fill ? MakeBrush() : QBrush(Qt::NoBrush);
    if (!pen && brush.style() == Qt::NoBrush) {
        return;
    }
    // With just the base transform in force, the pen is not stretched or sheared by the logical
    // mapping.
    painter.setWorldTransform(base);
    painter.setPen(pen ? *pen : QPen(Qt::NoPen));
    painter.setBrush(brush);
    // The background colour shows in the gaps of hatched brushes and dashed pens when the mode is
    // opaque.
    painter.setBackground(state.backgroundColor);
    painter.setBackgroundMode(state.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.drawPath(shape);
}

// Common end of the shape methods. While a path is open, fill and stroke are ignored and the
// mapped outline is stored; the call that later consumes the path decides how it is painted. With
// an unusable mapping the shape is dropped.
void Device::Emit(const QPainterPath& shape, bool fill, bool stroke) {
    const QTransform toTarget = LogicalToTarget();
    if (!Usable(toTarget)) {
        return;
    }
    QPainterPath mapped = toTarget.map(shape);
    if (pathOpen) {
        path.addPath(mapped);
        return;
    }
    mapped.setFillRule(state.fillRule);
    PaintTargetPath(mapped, fill, stroke);
}

// The current position stays in logical units while the path holds target units. A later change of
// mapping therefore moves the position on screen but not the points already in the path.
void Device::MoveTo(QPointF p) {
    state.position = p;
    if (pathOpen) {
        const QTransform toTarget = LogicalToTarget();
        if (Usable(toTarget)) {
            path.moveTo(toTarget.map(p));
        }
    }
}

// A single point joined to the current position makes one segment, and Polyline then moves the
// position to its end.
void Device::LineTo(QPointF p) {
    Polyline(QPolygonF{p}, true);
}

// From the current position, three points make three segments; otherwise the first point is the
// start and they make two.
void Device::Polyline(const QPolygonF& points, bool fromCurrent) {
    if (points.isEmpty()) {
        return;
    }
    const QTransform toTarget = LogicalToTarget();
    if (Usable(toTarget)) {
        if (pathOpen) {
            if (!fromCurrent) {
                path.moveTo(toTarget.map(points.first()));
            } else if (path.elementCount() == 0) {
                // A fresh path has no start point, and Qt would begin the line at (0, 0).
                path.moveTo(toTarget.map(state.position));
            }
            for (const QPointF& p : points) {
                path.lineTo(toTarget.map(p));
            }
        } else {
            QPainterPath line(fromCurrent ? state.position : points.first());
            for (qsizetype i = fromCurrent ? 0 : 1; i < points.size(); ++i) {
                line.lineTo(points[i]);
            }
            QPainterPath mapped = toTarget.map(line);
            PaintTargetPath(mapped, false, true);
        }
    }
    // Done even when the mapping is unusable, so that later relative drawing still starts from the
    // right place.
    if (fromCurrent) {
        state.position = points.last();
    }
}

// Points come in threes, two controls and an end, after a start that is either the current
// position or the first point. An incomplete last group is left out: seven points from the current
// position give two curves and leave the position at points[5].
void Device::PolyBezier(const QPolygonF& points, bool fromCurrent) {
    const qsizetype first = fromCurrent ? 0 : 1;
    if (points.size() <= first) {
        return;
    }
    QPainterPath curve(fromCurrent ? state.position : points.first());
    qsizetype i = first;
    for (; i + 2 < points.size(); i += 3) {
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    const QTransform toTarget = LogicalToTarget();
    if (Usable(toTarget)) {
        const QPainterPath mapped = toTarget.map(curve);
        if (pathOpen) {
            if (fromCurrent && path.elementCount() > 0) {
                // Continues the current figure; addPath would begin a new one, and closing or
                // filling the figure would then give another shape.
                path.connectPath(mapped);
            } else {
                path.addPath(mapped);
            }
        } else {
            PaintTargetPath(mapped, false, true);
        }
    }
    if (fromCurrent && i > first) {
        state.position = points[i - 1];
    }
}

void Device::Polygon(const QPolygonF& points) {
    if (points.size() < 2) {
        return;
    }
    QPainterPath shape;
    shape.addPolygon(points);
    shape.closeSubpath();
    Emit(shape, true, true);
}

// The rings go into one path so that the fill rule sees them together. Painted one by one, an
// inner ring would be filled over instead of forming a hole.
void Device::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath shape;
    for (const QPolygonF& polygon : polygons) {
        if (polygon.size() >= 2) {
            shape.addPolygon(polygon);
            shape.closeSubpath();
        }
    }
    Emit(shape, true, true);
}

// Rings stay open and unfilled, and lines with fewer than two points are skipped. The current
// position does not change.
void Device::PolyPolyline(const std::vector<QPolygonF>& polylines) {
    QPainterPath shape;
    for (const QPolygonF& line : polylines) {
        if (line.size() >= 2) {
            shape.addPolygon(line);
        }
    }
    Emit(shape, false, true);
}

void Device::Rectangle(const QRectF& box) {
    QPainterPath shape;
    // Corners may arrive in either order, for instance under a mapping whose y grows upwards,
    // hence the normalizing.
    shape.addRect(box.normalized());
    Emit(shape, true, true);
}

// The corner size is that of the whole ellipse, while Qt wants radii: a corner of 20 by 10 gives
// radii 10 and 5.
void Device::RoundRect(const QRectF& box, QSizeF corner) {
    QPainterPath shape;
    shape.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    Emit(shape, true, true);
}

void Device::Ellipse(const QRectF& box) {
    QPainterPath shape;
    shape.addEllipse(box.normalized());
    Emit(shape, true, true);
}

void Device::Arc(const QRectF& rawBox, QPointF start, QPointF end, ArcKind kind) {
    const QRectF box = rawBox.normalized();
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    const QTransform toTarget = LogicalToTarget();
    // Arcs run counter-clockwise on screen unless the file asks otherwise; a mirroring
    // mapping turns the logical direction round.
    bool counterClockwise = !state.clockwiseArcs;
    // A negative determinant means the mapping mirrors. The angles are measured in logical space,
    // so the direction must be reversed there to look the same on screen.
    if (toTarget.m11() * toTarget.m22() - toTarget.m12() * toTarget.m21() < 0) {
        counterClockwise = !counterClockwise;
    }
    const double a0 = ParamAngle(box, start);
    // From 90 to 0 degrees the difference is -90: counter-clockwise this becomes 270, clockwise it
    // stays. Equal angles give 0 and become a full turn, so coinciding start and end points draw
    // the whole ellipse.
    double sweep = std::fmod(ParamAngle(box, end) - a0, 360.0);
    if (counterClockwise && sweep <= 0) {
        sweep += 360;
    } else if (!counterClockwise && sweep >= 0) {
        sweep -= 360;
    }
    QPainterPath shape;
    if (kind == ArcKind::Pie) {
        shape.moveTo(box.center());
        shape.arcTo(box, a0, sweep);
        shape.closeSubpath();
    } else {
        shape.arcMoveTo(box, a0);
        if (kind == ArcKind::ArcTo) {
            // Begins with a straight line from the current position to the start of the arc, and
            // the arc then continues the same figure.
            QPainterPath joined(state.position);
            joined.lineTo(shape.currentPosition());
            shape = joined;
        }
        shape.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord) {
            shape.closeSubpath();
        }
    }
    if (kind == ArcKind::ArcTo) {
        // Recorded before the mapping is tested and in logical units, so the next drawing
        // continues from the arc's end even if nothing is painted.
        state.position = shape.currentPosition();
    }
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    // Emit would add the arc as a separate figure, so an arc that continues an open path is joined
    // here. An empty path has nothing to join to and goes through Emit.
    if (pathOpen && kind == ArcKind::ArcTo && Usable(toTarget) && path.elementCount() > 0) {
        path.connectPath(toTarget.map(shape));
        return;
    }
    Emit(shape, closed, true);
}

// Draws a line from the current position to the start of the arc, then the arc, and leaves the
// position at its end. The negated radius test also rejects NaN.
void Device::AngleArc(QPointF center, double radius, double startDegrees, double sweepDegrees) {
    if (!(radius > 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) {
        return;
    }
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // This extra path serves to find the point at the start angle; it is not painted.
    arc.arcMoveTo(box, startDegrees);
    QPainterPath shape(state.position);
    shape.lineTo(arc.currentPosition());
    // Limits the sweep to ten turns either way, so that a huge angle cannot produce an endless run
    // of curve segments.
    shape.arcTo(box, startDegrees, std::clamp(sweepDegrees, -3600.0, 3600.0));
    state.position = shape.currentPosition();
    const QTransform toTarget = LogicalToTarget();
    if (pathOpen && Usable(toTarget) && path.elementCount() > 0) {
        path.connectPath(toTarget.map(shape));
        return;
    }
    Emit(shape, false, true);
}

// Does nothing while a path is open, since a pixel has no outline to add. The floor picks the
// pixel that contains the point: (10.7, 3.2) colours the one at (10, 3).
void Device::SetPixel(QPointF p, const QColor& color) {
    const QTransform toTarget = LogicalToTarget();
    if (!Usable(toTarget) || pathOpen) {
        return;
    }
    const QPointF at = toTarget.map(p);
    painter.setWorldTransform(base);
    painter.fillRect(QRect(ClampToInt(std::floor(at.x())), ClampToInt(std::floor(at.y())), 1, 1), color);
}

namespace {

// Where each character of a text starts along the baseline, in target units, and how far the
// whole text reaches. Without advances of its own (dx) the text is laid out by the font.
struct TextRun {
    std::vector<double> starts;  // empty: the font's own advances
    double width = 0;
};

// Advances arrive in logical units and are scaled to target units. With dx of 10 and 12 and a
// scale of 2, the starts are 0 and 20 and the width is 44.
TextRun LayOutText(const QString& text, const std::vector<double>& dx, double xScale, const QFontMetricsF& metrics) {
    TextRun run;
    if (dx.empty()) {
        run.width = metrics.horizontalAdvance(text);
        return run;
    }
    run.starts.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        run.starts.push_back(run.width);
        // Characters beyond the end of dx advance by nothing, and neither does a non-finite value.
        // The clamp keeps one absurd advance from pushing the sum out of range.
        const double advance = i < qsizetype(dx.size()) ? dx[std::size_t(i)] * xScale : 0;
        run.width += std::isfinite(advance) ? std::clamp(advance, -1e7, 1e7) : 0;
    }
    return run;
}

// Where the text's baseline starts relative to the reference point, by the text alignment.
QPointF AlignedStart(quint32 textAlign, double width, const QFontMetricsF& metrics) {
    double x = 0;  // left
    // TextCenter serves as mask and as value: its bits include the one of TextRight, so both must
    // be compared exactly.
    switch (textAlign & TextCenter) {
    case TextCenter:
        x = -width / 2;
        break;
    case TextRight:
        x = -width;
        break;
    default:
        break;
    }
    double y = metrics.ascent();  // top
    // In GDI the baseline bits include the bottom bit, so this test has to come first. With ascent
    // 20 and descent 5, the baseline lies 20 below the reference for top and 5 above it for
    // bottom.
    if ((textAlign & TextBaseline) == TextBaseline) {
        y = 0;
    } else if (textAlign & TextBottom) {
        y = -metrics.descent();
    }
    return QPointF(x, y);
}

// Draws the laid-out text from start, in the painter's current (turned) coordinates.
void DrawTextRun(QPainter& painter, const QString& text, const TextRun& run, QPointF start) {
    if (run.starts.empty()) {
        painter.drawText(start, text);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Keep a surrogate pair together; the low half's advance follows the pair.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // A high surrogate with no partner at the end of the text is drawn alone, which keeps the
        // slice within bounds.
        painter.drawText(QPointF(start.x() + run.starts[std::size_t(i)], start.y()), text.mid(i, length));
        i += length - 1;
    }
}

}  // namespace

// Paints in this order: the opaque box, then the text's own background, then the glyphs. The
// origin is mapped to the target, but the glyphs are not drawn through the logical transform, so a
// mirroring mapping does not turn them round. While a path is open, text is neither drawn nor
// added.
void Device::Text(QPointF reference, const QString& text, const std::vector<double>& dx, quint32 options,
                  const std::optional<QRectF>& rect) {
    const QTransform toTarget = LogicalToTarget();
    if (!Usable(toTarget) || pathOpen) {
        return;
    }
    painter.setWorldTransform(base);
    // Comes before the empty-text test because a call with no characters can still be used to fill
    // its rectangle.
    if (rect && (options & TextOptionOpaque)) {
        QPainterPath box;
        box.addRect(rect->normalized());
        painter.fillPath(toTarget.map(box), state.backgroundColor);
    }
    if (text.isEmpty()) {
        return;
    }
    const bool clipped = rect && (options & TextOptionClipped);
    bool hidden = false;  // clipped to nothing: only the current position moves
    if (clipped) {
        // Confines the box clip to this text. Its restore below must run on each way out, or
        // ApplyClip and the destructor would pop the wrong level.
        painter.save();
        hidden = ClipToTextBox(*rect, toTarget);
    }
    const bool useCurrent = (state.textAlign & TextUpdateCp) != 0;
    const QPointF origin = toTarget.map(useCurrent ? state.position : reference);
    const QFont font = MakeFont(toTarget);
    // Measured for the painter's own device, so that alignment and background agree with what is
    // drawn there.
    const QFontMetricsF metrics(font, painter.device());
    const double xScale = AxisScale(toTarget, false);
    const TextRun run = LayOutText(text, dx, xScale, metrics);
    const QPointF start = AlignedStart(state.textAlign, run.width, metrics);

    if (!hidden) {
        painter.save();
        painter.translate(origin);
        // The escapement is in tenths of a degree counter-clockwise, while Qt turns clockwise for
        // positive angles: 900 becomes a turn of -90.
        painter.rotate(-state.font.escapement / 10.0);
        if (state.opaqueBackground) {
            // Filled after the turn, so the background box follows slanted text.
            painter.fillRect(QRectF(start.x(), start.y() - metrics.ascent(), run.width, metrics.height()),
                             state.backgroundColor);
        }
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(font);
        painter.setPen(state.textColor);
        DrawTextRun(painter, text, run, start);
        painter.restore();
    }
    if (clipped) {
        painter.restore();
    }
    // The width is in target units and goes back to logical ones: 44 at scale 2 moves the position
    // by 22. The sign makes the position advance to the right on screen when the x axis is
    // mirrored. This happens for hidden text too.
    if (useCurrent && xScale > 0) {
        const double sign = toTarget.m11() < 0 ? -1 : 1;
        state.position.rx() += sign * run.width / xScale;
    }
}

// Expects the painter to be on the base transform, as the clip is given in target units, and to
// have been saved by the caller. Returns true when nothing of the box remains visible.
bool Device::ClipToTextBox(const QRectF& rect, const QTransform& toTarget) {
    QPainterPath box;
    box.addRect(rect.normalized());
    // Only what lies inside the target can show. Cut down to it, the clip keeps small
    // coordinates: Qt applies it again for every character, and a box hundreds of thousands of
    // pixels long (turned by the world transform) took a quarter of a second each time.
    QPainterPath inside;
    inside.addRect(target);
    const QPainterPath clip = toTarget.map(box).intersected(inside);
    painter.setClipPath(clip, Qt::IntersectClip);
    return clip.boundingRect().isEmpty();
}

void Device::Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, quint32 rop) {
    if (!UsesSource(rop)) {
        PatternBlit(dest, rop);
        return;
    }
    const std::optional<QPainter::CompositionMode> mode = BitmapMode(rop);
    const QTransform toTarget = LogicalToTarget();
    if (!mode || pathOpen || !Usable(toTarget) || source.width() == 0 || source.height() == 0 || dest.width() == 0 ||
        dest.height() == 0) {
        return;
    }
    // Image pixels to logical units: source's corner onto dest's, extents' signs mirroring.
    const double sx = dest.width() / source.width();
    const double sy = dest.height() / source.height();
    // The signs of the extents carry the mirroring: a source 10 wide from 0 and a destination 100
    // with width -20 give scale -2, so source column 10 lands at 80.
    const QTransform toLogical(sx, 0, 0, sy, dest.x() - source.x() * sx, dest.y() - source.y() * sy);
    const QTransform full = toLogical * toTarget;
    if (!Usable(full)) {
        return;
    }
    // Cuts the source to the pixels the image has. The transform maps image coordinates, so
    // drawing this part onto itself keeps the remainder in its right place.
    const QRectF shown = source.normalized() & QRectF(image.rect());
    if (shown.isEmpty()) {
        return;
    }
    painter.setWorldTransform(full * base);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, state.smoothStretch);
    painter.setCompositionMode(*mode);
    painter.drawImage(shown, image, shown);
    // The modes set above stay on the painter, and later shapes do not set them, so they must go
    // back to their defaults here.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setWorldTransform(base);
}

// Handles the operations whose result does not depend on a source image. Codes outside the list
// draw nothing, nor does a brush without a style.
void Device::PatternBlit(const QRectF& dest, quint32 rop) {
    QBrush fill;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop >> 16) {
    case 0xf0:  // PATCOPY
        fill = MakeBrush();
        break;
    case 0x5a:  // PATINVERT
        fill = MakeBrush();
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case 0x00:  // BLACKNESS
        fill = QBrush(Qt::black);
        break;
    case 0xff:  // WHITENESS
        fill = QBrush(Qt::white);
        break;
    case 0x55:  // DSTINVERT
        // Exclusive-or with white flips each colour bit: a channel of 0x30 becomes 0xcf.
        fill = QBrush(Qt::white);
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    default:
        return;
    }
    const QTransform toTarget = LogicalToTarget();
    if (fill.style() == Qt::NoBrush || pathOpen || !Usable(toTarget)) {
        return;
    }
    QPainterPath box;
    box.addRect(dest.normalized());
    painter.setWorldTransform(base);
    painter.setCompositionMode(mode);
    painter.setBackground(state.backgroundColor);
    painter.setBackgroundMode(state.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.fillPath(toTarget.map(box), fill);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A turned box becomes its upright bounding rectangle, since regions are built here from
// rectangles. An unusable mapping gives an empty region: intersecting with it hides everything,
// excluding it changes nothing.
QRegion Device::TargetRegion(const QRectF& box) const {
    const QTransform toTarget = LogicalToTarget();
    if (!Usable(toTarget)) {
        return {};
    }
    const QRectF r = toTarget.mapRect(box.normalized());
    // The corners of a QRect are inclusive, hence the minus one: edges at 10 and 20 cover pixels
    // 10 to 19. A box without width comes out empty.
    return QRegion(QRect(QPoint(ClampToInt(r.left()), ClampToInt(r.top())),
                         QPoint(ClampToInt(r.right()) - 1, ClampToInt(r.bottom()) - 1)));
}

void Device::IntersectClip(const QRectF& box) {
    // Having no clip of its own means the whole target is visible, so that is the starting point
    // for combining.
    const QRegion current = state.clip.value_or(QRegion(target.toAlignedRect()));
    SetClip(current & TargetRegion(box));
}

void Device::ExcludeClip(const QRectF& box) {
    const QRegion current = state.clip.value_or(QRegion(target.toAlignedRect()));
    SetClip(current - TargetRegion(box));
}

// The rectangles are in page units, so the world transform and mapping mode are left out. An empty
// list is an empty region, which under modes 1 and 5 leaves nothing visible.
void Device::CombineClip(const std::vector<QRectF>& pageRects, int mode) {
    const QTransform toTarget = PageToTarget();
    if (!Usable(toTarget)) {
        return;
    }
    const auto toRect = [&](const QRectF& page) {
        const QRectF t = toTarget.mapRect(page.normalized());
        return QRect(QPoint(ClampToInt(t.left()), ClampToInt(t.top())),
                     QPoint(ClampToInt(t.right()) - 1, ClampToInt(t.bottom()) - 1));
    };
    QRegion region;
    if (pageRects.size() > std::size_t(MaxClipRects)) {
        QRectF bounds;
        for (const QRectF& r : pageRects) {
            bounds |= r.normalized();
        }
        region = QRegion(toRect(bounds));
    } else {
        for (const QRectF& r : pageRects) {
            region += toRect(r);
        }
    }
    CombineClipRegion(region, mode);
}

// With a current clip of columns 0 to 9 and a region of 5 to 14, mode 1 leaves 5 to 9, mode 2
// gives 0 to 14, mode 3 gives 0 to 4 and 10 to 14, mode 4 leaves 0 to 4, and mode 5 gives 5 to 14.
// Other modes leave the clip alone.
void Device::CombineClipRegion(const QRegion& region, int mode) {
    const QRegion current = state.clip.value_or(QRegion(target.toAlignedRect()));
    switch (mode) {
    case 1:
        SetClip(current & region);
        break;
    case 2:
        SetClip(current | region);
        break;
    case 3:
        SetClip(current ^ region);
        break;
    case 4:
        SetClip(current - region);
        break;
    case 5:
        SetClip(region);
        break;
    default:
        break;
    }
}

void Device::ResetClip() {
    // No value lifts the picture's own clip, while an empty region would hide everything.
    SetClip(std::nullopt);
}

void Device::SetClip(std::optional<QRegion> clip) {
    // The bounding box may show more than the exact clip would, but it keeps later combining
    // cheap.
    if (clip && clip->rectCount() > MaxClipRects) {
        clip = QRegion(clip->boundingRect());
    }
    state.clip = std::move(clip);
    ApplyClip();
}

// The restore also brings back the base transform, so the region is read in target units. It
// discards pens, brushes and modes set since, and must not run between another save and its
// restore. The region is intersected, so a clip larger than the target still cannot draw outside
// it.
void Device::ApplyClip() {
    // Back to the outer level, which clips to the target, then narrow it down again.
    painter.restore();
    painter.save();
    if (state.clip) {
        painter.setClipRegion(*state.clip, Qt::IntersectClip);
    }
}

void Device::BeginPath() {
    pathOpen = true;
    path = QPainterPath();
}

// Keeps the gathered path, which waits for a fill, stroke or clip call; AbortPath is the one that
// throws it away.
void Device::EndPath() {
    pathOpen = false;
}

void Device::AbortPath() {
    pathOpen = false;
    path = QPainterPath();
}

void Device::CloseFigure() {
    if (pathOpen) {
        path.closeSubpath();
    }
}

// Uses the brush and fill rule in force now, not those at the time the figures were added. The
// path is used up, so a second call paints nothing.
void Device::FillPath() {
    pathOpen = false;
    path.setFillRule(state.fillRule);
    PaintTargetPath(path, true, false);
    path = QPainterPath();
}

void Device::StrokePath() {
    pathOpen = false;
    // The points keep the mapping they were added with, but the pen width follows the mapping in
    // force now.
    PaintTargetPath(path, false, true);
    path = QPainterPath();
}

void Device::StrokeAndFillPath() {
    pathOpen = false;
    path.setFillRule(state.fillRule);
    PaintTargetPath(path, true, true);
    path = QPainterPath();
}

// Turns the gathered path into a region and combines it with the clip by the same modes as
// CombineClipRegion. The path is used up, and its points are already in target units.
void Device::SelectClipPath(int mode) {
    pathOpen = false;
    path.setFillRule(state.fillRule);
    // Region arithmetic walks every scan line of a polygon, so the path is cut down to the
    // target first; a path too long to cut cheaply counts as its bounding box.
    const QRectF area(target.toAlignedRect());
    QRegion region;
    if (path.elementCount() > MaxClipPathElements) {
        region = QRegion((path.boundingRect() & area).toAlignedRect());
    } else {
        QPainterPath box;
        box.addRect(area);
        for (const QPolygonF& polygon : path.intersected(box).toFillPolygons()) {
            QPolygon points;
            points.reserve(polygon.size());
            for (const QPointF& p : polygon) {
                points << QPoint(ClampToInt(p.x()), ClampToInt(p.y()));
            }
            // Polygons are joined one after another, and the check that follows each join keeps
            // the region small while the loop runs, not just at the end.
            region += QRegion(points, state.fillRule);
            if (region.rectCount() > MaxClipRects) {
                region = QRegion(region.boundingRect());
            }
        }
    }
    path = QPainterPath();
    CombineClipRegion(region, mode);
}

}  // namespace platform::metafile
