// Windows metafiles of the 16-bit kind: an optional placeable header (the Aldus one, with a
// bounding box and units per inch), the metafile header, then records of 16-bit words, each
// with its size in words and a function number, parameters stored last first.

#include "platform/core/error.h"

#include "device.h"
#include "dib.h"
#include "formats.h"
#include "log.h"
#include "records.h"

#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <variant>
#include <vector>

namespace platform::metafile {

namespace {

constexpr quint32 PlaceableKey = 0x9ac6cdd7;
// In a placeable file the metafile header starts this many bytes in, and the records and the end
// of the file shift with it.
constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype HeaderSize = 18;
constexpr int DefaultSide = 256;  // pixels, for a file that never gives its extent
// An object table holds at most this many objects: its indices are 16-bit.
constexpr quint32 MaxObjects = 65535;

// The function number is the 16-bit word at byte 4 of a record, behind the 32-bit size. Eof has no
// case in Player::Play, since ScanRecords ends the range with it.
enum Function : quint16 {
    Eof = 0x0000,
    SaveDc = 0x001e,
    CreatePalette = 0x00f7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    RestoreDc = 0x0127,
    SelectObject = 0x012d,
    SetTextAlign = 0x012e,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01f0,
    CreatePatternBrush = 0x01f9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020b,
    SetWindowExt = 0x020c,
    SetViewportOrg = 0x020d,
    SetViewportExt = 0x020e,
    OffsetWindowOrg = 0x020f,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02fa,
    CreateFontIndirect = 0x02fb,
    CreateBrushIndirect = 0x02fc,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041b,
    SetPixel = 0x041f,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061c,
    PatBlt = 0x061d,
    CreateRegion = 0x06ff,
    Arc = 0x0817,
    Pie = 0x081a,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0a32,
    DibStretchBlt = 0x0b41,
    SetDibToDev = 0x0d33,
    StretchDib = 0x0f43,
};

// Plays records one at a time onto a Device. State records change dc.State(), create records fill
// the object table, and drawing records call the device, which uses the state as it then stands;
// the records must therefore come in file order. A record too short for its parameters draws
// nothing, and a create record too short still takes its table index. One Player serves one
// drawing, so each drawing begins with an empty table.
class Player {
public:
    explicit Player(Device& dc) : dc(dc) {}

    void Play(const Record& record) {
        // The helpers below read their parameters from r, so it has to be set before any of them
        // runs.
        r = record;
        switch (r.U16(4)) {
        case SaveDc:
            dc.Save();
            break;
        case RestoreDc:
            dc.Restore(P(0));
            break;
        case SetBkMode:
            // Values other than 1 and 2 leave the current mode as it was; the map mode and the
            // fill mode below treat unknown values the same way.
            if (P(0) == 1 || P(0) == 2) {
                dc.State().opaqueBackground = P(0) == 2;
            }
            break;
        case SetMapMode:
            if (P(0) >= MapText && P(0) <= MapAnisotropic) {
                dc.State().mapMode = P(0);
            }
            break;
        case SetPolyFillMode:
            if (P(0) == 1 || P(0) == 2) {
                dc.State().fillRule = P(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            }
            break;
        case SetStretchBltMode:
            dc.State().smoothStretch = P(0) == 4;  // HALFTONE
            break;
        case SetTextAlign:
            dc.State().textAlign = r.U16(6);
            break;
        case SetBkColor:
            // The byte counts given to Has include the 6 bytes of size and function: two parameter
            // words end at byte 10, four at 14. A colour fills two words, as a point does.
            if (r.Has(10)) {
                dc.State().backgroundColor = ColorFromRef(r.U32(6));
            }
            break;
        case SetTextColor:
            if (r.Has(10)) {
                dc.State().textColor = ColorFromRef(r.U32(6));
            }
            break;
        case SetWindowOrg:
            if (r.Has(10)) {
                dc.State().windowOrg = Point(0);
            }
            break;
        case SetWindowExt:
            if (r.Has(10)) {
                SetExtent(dc.State().windowExt, Point(0));
            }
            break;
        case SetViewportOrg:
            if (r.Has(10)) {
                dc.State().viewportOrg = Point(0);
            }
            break;
        case SetViewportExt:
            if (r.Has(10)) {
                SetExtent(dc.State().viewportExt, Point(0));
            }
            break;
        case OffsetWindowOrg:
            if (r.Has(10)) {
                dc.State().windowOrg += Point(0);
            }
            break;
        case OffsetViewportOrg:
            if (r.Has(10)) {
                dc.State().viewportOrg += Point(0);
            }
            break;
        case ScaleWindowExt:
            if (r.Has(14)) {
                Scale(dc.State().windowExt);
            }
            break;
        case ScaleViewportExt:
            if (r.Has(14)) {
                Scale(dc.State().viewportExt);
            }
            break;
        case MoveTo:
            if (r.Has(10)) {
                dc.MoveTo(Point(0));
            }
            break;
        case LineTo:
            if (r.Has(10)) {
                dc.LineTo(Point(0));
            }
            break;
        case Rectangle:
            if (r.Has(14)) {
                dc.Rectangle(Box(0));
            }
            break;
        case Ellipse:
            if (r.Has(14)) {
                dc.Ellipse(Box(0));
            }
            break;
        case RoundRect:
            if (r.Has(18)) {
                // The corner's height and width are stored before the box, so the box starts at
                // the third parameter: 6 bytes plus 6 words make the 18 checked above.
                dc.RoundRect(Box(2), QSizeF(P(1), P(0)));
            }
            break;
        case Arc:
        case Chord:
        case Pie:
            if (r.Has(22)) {
                // The three records share one layout and differ only in how the curve is closed.
                // With parameters stored last first, the end point comes at 0, the start point at
                // 2 and the box at 4.
                const auto kind = r.U16(4) == Arc     ? Device::ArcKind::Arc
                                  : r.U16(4) == Chord ? Device::ArcKind::Chord
                                                      : Device::ArcKind::Pie;
                dc.Arc(Box(4), Point(2), Point(0), kind);
            }
            break;
        case SetPixel:
            if (r.Has(14)) {
                // The colour takes the first two parameters, so the point begins at the third.
                dc.SetPixel(Point(2), ColorFromRef(r.U32(6)));
            }
            break;
        case Polygon:
        case Polyline:
            // The point count is at byte 6 and the points follow from byte 8. If the record cannot
            // hold that many, nothing is drawn.
            if (const std::optional<QPolygonF> points = Points(8, r.U16(6))) {
                if (r.U16(4) == Polygon) {
                    dc.Polygon(*points);
                } else {
                    dc.Polyline(*points, false);
                }
            }
            break;
        case PolyPolygon:
            PlayPolyPolygon();
            break;
        case TextOut:
            PlayTextOut();
            break;
        case ExtTextOut:
            PlayExtTextOut();
            break;
        case PatBlt:
            if (r.Has(18)) {
                // The raster operation fills parameters 0 and 1; height, width, y and x follow,
                // which is why the rectangle is read backwards from 5 to 2.
                dc.PatternBlit(QRectF(P(5), P(4), P(3), P(2)), r.U32(6));
            }
            break;
        case DibBitBlt:
            PlayDibBitBlt();
            break;
        case DibStretchBlt:
            PlayDibStretchBlt();
            break;
        case StretchDib:
            if (r.Has(28)) {
                // Eleven parameter words end at byte 28, where the bitmap starts. The operation is
                // at 6, the colour usage at 10, then the source's height, width, y and x, then the
                // same four for the destination.
                if (const std::optional<Dib> dib = PackedDib(28, r.U16(10))) {
                    dc.Bitmap(QRectF(P(10), P(9), P(8), P(7)), dib->image, DibSource(*dib, P(6), P(5), P(4), P(3)),
                              r.U32(6));
                }
            }
            break;
        case SetDibToDev:
            if (r.Has(24)) {
                // Source and destination share one width and height here, so nothing is stretched.
                // Parameters 1 and 2 are not used, and as the record carries no raster operation a
                // fixed one is passed.
                if (const std::optional<Dib> dib = PackedDib(24, r.U16(6))) {
                    dc.Bitmap(QRectF(P(8), P(7), P(6), P(5)), dib->image, DibSource(*dib, P(4), P(3), P(6), P(5)),
                              0xcc0020);
                }
            }
            break;
        case ExcludeClipRect:
            if (r.Has(14)) {
                dc.ExcludeClip(Box(0));
            }
            break;
        case IntersectClipRect:
            if (r.Has(14)) {
                dc.IntersectClip(Box(0));
            }
            break;
        case SelectObject:
            // An index with no object is ignored and the current pen, brush and font stay.
            if (const Object* object = objects.Find(r.U16(6))) {
                Select(*object);
            }
            break;
        case DeleteObject:
            // The index becomes free for the next create record. A selected object stays in use,
            // since Select copied it into the state.
            objects.Delete(r.U16(6));
            break;
        case CreatePenIndirect:
            // Each create record must add something, even when it cannot be read, because later
            // records name objects by the index this order gives them.
            objects.Add(ReadPen());
            break;
        case CreateBrushIndirect:
            objects.Add(ReadBrush());
            break;
        case CreateFontIndirect:
            objects.Add(ReadFont());
            break;
        case DibCreatePatternBrush:
            objects.Add(ReadPatternBrush());
            break;
        case CreatePatternBrush:
        case CreatePalette:
        case CreateRegion:
            // The empty object keeps the numbering right: if a palette is created second it holds
            // index 1, and the pen after it gets 2. Without it, later selections would pick the
            // wrong object.
            objects.Add(std::monostate{});
            break;
        default:
            // Records without a picture of their own, or not played here.
            qCDebug(LogMetafile) << "WMF record not played:" << Qt::hex << r.U16(4);
            break;
        }
    }

private:
    // The i-th 16-bit parameter, counted as stored.
    int P(int i) const { return r.I16(6 + 2 * qint64(i)); }
    // A point stored as y then x, from the i-th parameter on.
    QPointF Point(int i) const { return QPointF(P(i + 1), P(i)); }
    // A box stored as bottom, right, top, left, from the i-th parameter on.
    QRectF Box(int i) const { return QRectF(QPointF(P(i + 3), P(i + 2)), QPointF(P(i + 1), P(i))); }

    // An extent with a side of 0 is dropped whole and the old one stays, the same rule
    // FirstMapping::Note applies when the file is checked.
    static void SetExtent(QPointF& extent, QPointF value) {
        if (value.x() != 0 && value.y() != 0) {
            extent = value;
        }
    }

    // Stored as y denominator, y numerator, x denominator, x numerator.
    void Scale(QPointF& extent) const {
        // A zero denominator leaves both directions unscaled, not just its own.
        if (P(0) == 0 || P(2) == 0) {
            return;
        }
        // The arithmetic is in doubles, so fractions are kept. With parameters 1, 2, 2, 3 an
        // extent of 100 by 200 becomes 100 * 3 / 2 = 150 by 200 * 2 / 1 = 400. A zero numerator
        // gives a side of 0, which SetExtent refuses.
        SetExtent(extent, QPointF(extent.x() * P(3) / P(2), extent.y() * P(1) / P(0)));
    }

    // Reads count points from byte at, 4 bytes each, or returns nothing if the record ends before
    // the last one. A count of 0 gives an empty polygon.
    std::optional<QPolygonF> Points(qint64 at, qint64 count) const {
        if (!r.Has(at + 4 * count)) {
            return std::nullopt;
        }
        QPolygonF points;
        points.reserve(qsizetype(count));
        for (qint64 i = 0; i < count; ++i) {
            // Points in these lists are stored x first, unlike the single points that Point reads.
            points << QPointF(r.I16(at + 4 * i), r.I16(at + 4 * i + 2));
        }
        return points;
    }

    // The number of polygons is at byte 6, their point counts from byte 8, and all the points
    // follow in one run. For two polygons of 3 and 4 points the counts are at 8 and 10, the points
    // at 12 and 24, and the record needs 40 bytes.
    void PlayPolyPolygon() {
        const qint64 polygons = r.U16(6);
        const qint64 countsAt = 8;
        if (!r.Has(countsAt + 2 * polygons)) {
            return;
        }
        qint64 at = countsAt + 2 * polygons;
        std::vector<QPolygonF> shapes;
        shapes.reserve(std::size_t(polygons));
        for (qint64 i = 0; i < polygons; ++i) {
            const qint64 count = r.U16(countsAt + 2 * i);
            const std::optional<QPolygonF> points = Points(at, count);
            if (!points) {
                // One list that does not fit drops the whole record, so no part of the shape is
                // drawn alone.
                return;
            }
            shapes.push_back(*points);
            at += 4 * count;
        }
        // The polygons go to the device in one call, as one shape, not as separate ones.
        dc.PolyPolygon(shapes);
    }

    void PlayTextOut() {
        const qint64 length = r.U16(6);
        // The string is padded to an even length, and its position comes after it, y before x.
        // With 5 characters the string fills bytes 8 to 12, y is at 14 and x at 16, so the record
        // needs 18 bytes.
        const qint64 after = 8 + length + (length & 1);
        if (!r.Has(after + 4)) {
            return;
        }
        const QPointF at(r.I16(after + 2), r.I16(after));
        dc.Text(at, DecodeAnsi(r.Bytes(8, length)), {}, 0, std::nullopt);
    }

    // The fixed part is y, x, length and options, ending at byte 14. A rectangle follows only if
    // the options ask for one, then the string, then perhaps the character advances, so each
    // offset depends on the parts before it.
    void PlayExtTextOut() {
        if (!r.Has(14)) {
            return;
        }
        const QPointF at(P(1), P(0));
        const qint64 length = r.U16(10);
        const quint32 options = r.U16(12);
        qint64 textAt = 14;
        std::optional<QRectF> rect;
        if (options & (TextOptionOpaque | TextOptionClipped)) {
            if (!r.Has(22)) {
                return;
            }
            // This rectangle is stored left, top, right, bottom, the reverse of what Box reads.
            rect = QRectF(QPointF(r.I16(14), r.I16(16)), QPointF(r.I16(18), r.I16(20)));
            textAt = 22;
        }
        if (!r.Has(textAt + length)) {
            return;
        }
        std::vector<double> dx;
        // The advances start on an even offset: with a rectangle and 3 characters the text is at
        // 22, the advances at 22 + 3 + 1 = 26, and they end at 32.
        const qint64 dxAt = textAt + length + (length & 1);
        // Advances are optional. If the record has no room for all of them, dx stays empty and the
        // text is still drawn.
        if (length > 0 && r.Has(dxAt + 2 * length)) {
            dx.reserve(std::size_t(length));
            for (qint64 i = 0; i < length; ++i) {
                dx.push_back(r.I16(dxAt + 2 * i));
            }
        }
        dc.Text(at, DecodeAnsi(r.Bytes(textAt, length)), dx, options, rect);
    }

    // With a bitmap: rop, source y, x, height, width, destination y, x, then the bitmap;
    // without one there is a reserved word before the height.
    void PlayDibBitBlt() {
        // Nine parameter words and no bitmap make exactly 24 bytes. A bitmap would start at 22,
        // and 2 bytes could not hold one, so the size alone tells the two forms apart. The
        // reserved word moves the destination up by one parameter.
        if (r.Size() == 24) {
            dc.PatternBlit(QRectF(P(8), P(7), P(6), P(5)), r.U32(6));
        } else if (r.Has(22)) {
            if (const std::optional<Dib> dib = PackedDib(22, 0)) {
                dc.Bitmap(QRectF(P(7), P(6), P(5), P(4)), dib->image, QRectF(P(3), P(2), P(5), P(4)), r.U32(6));
            }
        }
    }

    void PlayDibStretchBlt() {
        // Told apart by size as in PlayDibBitBlt: eleven words with the reserved one end at 28,
        // while a bitmap starts at 26 after ten. The source has its own height and width here, at
        // parameters 2 and 3, so the picture can be stretched.
        if (r.Size() == 28) {
            dc.PatternBlit(QRectF(P(10), P(9), P(8), P(7)), r.U32(6));
        } else if (r.Has(26)) {
            if (const std::optional<Dib> dib = PackedDib(26, 0)) {
                dc.Bitmap(QRectF(P(9), P(8), P(7), P(6)), dib->image, QRectF(P(5), P(4), P(3), P(2)), r.U32(6));
            }
        }
    }

    // Takes everything from byte at to the record's end as the bitmap. Callers check with Has that
    // the record reaches at, or the length would be negative.
    std::optional<Dib> PackedDib(qint64 at, quint16 usage) const {
        return DecodePackedDib(r.Bytes(at, r.Size() - at), ColorUsage(usage));
    }

    Object ReadPen() const {
        if (!r.Has(16)) {
            // The empty object still takes a table index; the other readers below do the same for
            // a short record.
            return std::monostate{};
        }
        Pen pen;
        pen.style = r.U16(6);
        // The width is stored as a point, of which only x, the second parameter, is used. The
        // colour comes after its unused y, at byte 12.
        pen.width = std::abs(P(1));
        pen.color = ColorFromRef(r.U32(12));
        return pen;
    }

    Object ReadBrush() const {
        if (!r.Has(14)) {
            return std::monostate{};
        }
        Brush brush;
        brush.style = r.U16(6);
        brush.color = ColorFromRef(r.U32(8));
        brush.hatch = r.U16(12);
        return brush;
    }

    Object ReadPatternBrush() const {
        if (!r.Has(10)) {
            return std::monostate{};
        }
        Brush brush;
        // The style word in the record is not consulted: whatever it says, the brush becomes a
        // bitmap pattern. The colour usage is at byte 8 and the bitmap starts at 10.
        brush.style = BrushDibPatternPt;
        brush.color = QColor(128, 128, 128);  // stands in for a pattern that cannot be shown
        if (const std::optional<Dib> dib = PackedDib(10, r.U16(8))) {
            // The product is taken in 64 bits so that large sides cannot overflow. 2048 by 512 is
            // exactly the limit and is kept; anything above it, like a bitmap that cannot be
            // decoded, leaves the grey colour.
            if (qint64(dib->image.width()) * dib->image.height() <= MaxPatternPixels) {
                brush.pattern = dib->image;
            }
        }
        return brush;
    }

    Object ReadFont() const {
        if (!r.Has(24)) {
            return std::monostate{};
        }
        Font font;
        font.height = P(0);
        font.width = P(1);
        // Parameter 3 is passed over, so the weight is read from 4.
        font.escapement = P(2);
        font.weight = P(4);
        font.italic = r.U8(16) != 0;
        font.underline = r.U8(17) != 0;
        font.strikeOut = r.U8(18) != 0;
        font.pitchAndFamily = r.U8(23);
        // The face name starts at byte 24 and takes at most 32 bytes, fewer if the record ends
        // sooner. It is cut at the first zero byte, and without one all the bytes count.
        QByteArrayView face = r.Bytes(24, std::min<qint64>(32, r.Size() - 24));
        if (const qsizetype end = face.indexOf('\0'); end >= 0) {
            face = face.first(end);
        }
        font.face = DecodeAnsi(face);
        return font;
    }

    // Copies the object into the state's matching field. An empty object matches none of the
    // three, so selecting a palette or an unreadable pen changes nothing.
    void Select(const Object& object) {
        if (const auto* pen = std::get_if<Pen>(&object)) {
            dc.State().pen = *pen;
        } else if (const auto* brush = std::get_if<Brush>(&object)) {
            dc.State().brush = *brush;
        } else if (const auto* font = std::get_if<Font>(&object)) {
            dc.State().font = *font;
        }
    }

    Device& dc;
    // The record being played, replaced at the start of each Play.
    Record r{QByteArrayView()};
    ObjectTable objects{MaxObjects};
};

// Where a checked file's records lie: behind the metafile header, itself behind the placeable
// one if there is one, up to the end of the file the header gives.
struct WmfExtent {
    bool placeable = false;
    qsizetype recordsBegin = 0;
    // Counted from the start of the data, like recordsBegin, so it includes the placeable header.
    qint64 end = 0;
};

// Finds the metafile header and checks it, giving the range the records may fill. In a placeable
// file whose header states 19 words, the records begin at 22 + 18 = 40 and end at 22 + 38 = 60.
WmfExtent CheckHeader(const Record& file) {
    WmfExtent extent;
    extent.placeable = file.U32(0) == PlaceableKey;
    const qsizetype headerAt = extent.placeable ? PlaceableSize : 0;
    if (file.Size() < headerAt + HeaderSize) {
        Fail();
    }
    const quint16 type = file.U16(headerAt);
    const quint16 headerWords = file.U16(headerAt + 2);
    const quint16 version = file.U16(headerAt + 4);
    // The size is in 16-bit words and does not count the placeable header. Widening before
    // doubling keeps a large value from wrapping to a small one that would pass.
    const qint64 fileBytes = qint64(file.U32(headerAt + 6)) * 2;
    if ((type != 1 && type != 2) || headerWords != HeaderSize / 2 || (version != 0x0100 && version != 0x0300)) {
        Fail();
    }
    // Bytes behind the stated end are allowed and ignored; only a file that is too short is
    // refused.
    if (fileBytes < HeaderSize || fileBytes > file.Size() - headerAt) {
        Fail();  // the file is shorter than its header says
    }
    extent.recordsBegin = headerAt + HeaderSize;
    extent.end = headerAt + fileBytes;
    return extent;
}

// The first window and viewport the file sets, which frame a standard metafile's picture.
struct FirstMapping {
    std::optional<QPointF> windowOrg;
    std::optional<QPointF> windowExt;
    std::optional<QPointF> viewportOrg;
    std::optional<QPointF> viewportExt;

    // Keeps value if function sets one of the four and it is the first (an extent with a side
    // of 0 does not count).
    void Note(quint16 function, QPointF value) {
        std::optional<QPointF>* slot = Slot(function);
        const bool extent = function == SetWindowExt || function == SetViewportExt;
        // An extent with a zero side leaves its slot empty, so a later usable one can still fill
        // it.
        if (slot != nullptr && !*slot && (!extent || (value.x() != 0 && value.y() != 0))) {
            *slot = value;
        }
    }

private:
    std::optional<QPointF>* Slot(quint16 function) {
        switch (function) {
        case SetWindowOrg:
            return &windowOrg;
        case SetWindowExt:
            return &windowExt;
        case SetViewportOrg:
            return &viewportOrg;
        case SetViewportExt:
            return &viewportExt;
        default:
            return nullptr;
        }
    }
};

// Walks the records up to the end-of-file record or the end of the file: each must hold its
// size and function and fit in the file, and there may be at most MaxRecords of them. Returns
// where the last one ends.
qint64 ScanRecords(const Record& file, const WmfExtent& extent, FirstMapping& mapping) {
    qint64 at = extent.recordsBegin;
    qint64 records = 0;
    while (at < extent.end) {
        // The smallest record is 6 bytes, a 32-bit size and a 16-bit function, so a shorter
        // remainder cannot be one.
        if (extent.end - at < 6) {
            Fail();
        }
        const qint64 bytes = qint64(file.U32(at)) * 2;
        const quint16 function = file.U16(at + 4);
        // A size under 6 bytes is refused because a size of 0 would never move the loop on.
        // Comparing with what is left, not adding to at, keeps the record inside the range.
        if (bytes < 6 || bytes > extent.end - at || ++records > MaxRecords) {
            Fail();
        }
        // Only a record with two parameters can set an origin or an extent. They are signed and
        // stored y first, as Player::Point reads them.
        if (bytes >= 10) {
            mapping.Note(function, QPointF(qint16(file.U16(at + 8)), qint16(file.U16(at + 6))));
        }
        at += bytes;
        // The end-of-file record counts as part of the range; whatever follows it is neither
        // checked nor played.
        if (function == Eof) {
            break;
        }
    }
    return at;
}

// The picture's frame and size: a placeable file's bounding box, or else the first window,
// or else a square of DefaultSide pixels.
void SetFrame(const Record& file, bool placeable, const FirstMapping& mapping, Layout& layout) {
    // A standard file states no units per inch, so one of its units counts as one pixel.
    double unitsPerInch = 96;
    if (placeable) {
        unitsPerInch = file.U16(14);
        // The sizes below divide by this value.
        if (unitsPerInch == 0) {
            Fail();
        }
        const QRectF box(QPointF(qint16(file.U16(6)), qint16(file.U16(8))),
                         QPointF(qint16(file.U16(10)), qint16(file.U16(12))));
        // A box without area is not an error: the frame stays empty and the window is tried next,
        // still at the header's units per inch.
        if (box.width() != 0 && box.height() != 0) {
            layout.frame = box;
        }
    }
    if (placeable && !layout.frame.isNull()) {
        // A box of 1440 by 720 at 1440 units per inch gives 96 by 48 pixels. A box that is too
        // large is refused here, while a window that is too large is only scaled down below.
        layout.size = HeaderSizeAt96Dpi(layout.frame.width(), layout.frame.height(), unitsPerInch);
    } else if (mapping.windowExt) {
        // Without a usable bounding box the window gives the size; the picture fills the
        // viewport the file chose for its window, or the window itself.
        const QPointF windowExt = *mapping.windowExt;
        layout.size = SizeAt96Dpi(windowExt.x(), windowExt.y(), unitsPerInch);
        layout.frame = mapping.viewportExt
                           ? QRectF(mapping.viewportOrg.value_or(QPointF(0, 0)),
                                    QSizeF(mapping.viewportExt->x(), mapping.viewportExt->y()))
                           : QRectF(mapping.windowOrg.value_or(QPointF(0, 0)), QSizeF(windowExt.x(), windowExt.y()));
    }
    if (layout.frame.isNull()) {
        // The square is 256 pixels whatever the units: at 1440 units per inch its side is 256 *
        // 1440 / 96 = 3840 units.
        const double side = DefaultSide * unitsPerInch / 96;
        layout.frame = QRectF(0, 0, side, side);
        layout.size = QSize(DefaultSide, DefaultSide);
    }
    layout.unitsPerMm = QPointF(unitsPerInch / 25.4, unitsPerInch / 25.4);
}

}  // namespace

// The order matters: the header gives the range to scan, the scan finds the first window and
// viewport, and the frame is chosen from those. Each step may throw, so a Layout is returned only
// for a file that passed them all.
Layout CheckWmf(QByteArrayView data) {
    const Record file(data);
    const WmfExtent extent = CheckHeader(file);
    FirstMapping mapping;
    Layout layout;
    layout.recordsBegin = extent.recordsBegin;
    layout.recordsEnd = qsizetype(ScanRecords(file, extent, mapping));
    SetFrame(file, extent.placeable, mapping, layout);
    return layout;
}

void PlayWmf(QByteArrayView data, const Layout& layout, QPainter& painter, const QRect& target) {
    // The player's window and viewport both start on the frame, so a file that draws in its
    // frame's units without setting a window needs no mapping, and one that sets its window
    // has it stretched onto the frame, as a program showing a picture does.
    DcState initial;
    initial.mapMode = MapAnisotropic;
    initial.windowOrg = initial.viewportOrg = layout.frame.topLeft();
    initial.windowExt = initial.viewportExt = QPointF(layout.frame.width(), layout.frame.height());
    Device dc(painter, QRectF(target), layout.frame, layout.unitsPerMm, initial);
    Player player(dc);
    const Record file(data);
    qint64 at = layout.recordsBegin;
    // recordsEnd is where ScanRecords stopped, so this walk meets the same records in the same
    // order.
    while (at < layout.recordsEnd) {
        const qint64 bytes = qint64(file.U32(at)) * 2;
        // The same limits as in ScanRecords, but here a bad size ends the drawing quietly instead
        // of throwing, and a size of 0 cannot keep the loop running.
        if (bytes < 6 || bytes > layout.recordsEnd - at) {
            break;
        }
        // The player gets just this record's bytes, so its offsets count from the record's own
        // start and its size checks stop at the record's end.
        player.Play(Record(data.sliced(qsizetype(at), qsizetype(bytes))));
        at += bytes;
    }
}

}  // namespace platform::metafile
