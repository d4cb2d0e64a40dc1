#pragma once
// The drawing side of the metafile player: a small Windows-like device context on a QPainter.
// Both the WMF and the EMF players keep their records' state here (mapping, selected pen,
// brush and font, colours, modes, clipping, saved states) and draw through it in the
// metafile's logical coordinates. Only the metafile player uses this.

#include "platform/core/bytes.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

namespace platform::metafile {

// One record's fields. Reads outside the record give 0, so a short record can never read past
// its end; Has() tells the player whether a record is long enough to use.
using Record = LittleEndian;

// GDI's COLORREF: red in the low byte.
QColor ColorFromRef(quint32 ref);

// Text in the Windows Western code page, as 8-bit metafile text is written.
QString DecodeAnsi(QByteArrayView bytes);

enum MapMode : int {
    MapText = 1,
    MapLoMetric = 2,
    MapHiMetric = 3,
    MapLoEnglish = 4,
    MapHiEnglish = 5,
    MapTwips = 6,
    MapIsotropic = 7,
    MapAnisotropic = 8,
};

struct Pen {
    quint32 style = 0;  // PS_* style, end cap and join bits
    double width = 0;   // logical units, or device pixels when cosmetic
    bool cosmetic = false;
    bool extended = false;  // an extended pen, which keeps its dashes at any width
    QColor color = Qt::black;
};

struct Brush {
    quint32 style = 0;  // BS_SOLID, BS_NULL, BS_HATCHED, or a pattern
    QColor color = Qt::white;
    quint32 hatch = 0;
    QImage pattern;  // for pattern brushes
};

struct Font {
    double height = 0;  // logical units: negative for the character height, positive for the cell
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 pitchAndFamily = 0;
    QString face;
};

// Record constants shared by both formats.
inline constexpr quint32 PenNull = 5;
inline constexpr quint32 BrushSolid = 0;
inline constexpr quint32 BrushNull = 1;
inline constexpr quint32 BrushHatched = 2;
inline constexpr quint32 BrushPattern = 3;
inline constexpr quint32 BrushDibPattern = 5;
inline constexpr quint32 BrushDibPatternPt = 6;
inline constexpr quint32 TextUpdateCp = 1;
// Where the reference point of a text lies (SetTextAlign): left (0), right or in the centre,
// whose bits cover the right's; at the top (0), the bottom or on the baseline, whose bits cover
// the bottom's.
inline constexpr quint32 TextRight = 2;
inline constexpr quint32 TextCenter = 6;
inline constexpr quint32 TextBottom = 8;
inline constexpr quint32 TextBaseline = 24;
inline constexpr quint32 TextOptionOpaque = 2;
inline constexpr quint32 TextOptionClipped = 4;

// Everything SaveDC keeps.
struct DcState {
    int mapMode = MapText;
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world;  // EMF only
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    bool opaqueBackground = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint32 textAlign = 0;
    bool smoothStretch = false;
    bool clockwiseArcs = false;
    QPointF position{0, 0};
    std::optional<QRegion> clip;  // in target coordinates; none: the whole target
};

class Device {
public:
    // frame: the picture's frame in page coordinates (the coordinates the window and viewport
    // map to: a placeable WMF's bounding box units, the reference device's pixels of an
    // EMF), which is stretched onto target. unitsPerMm: page units per millimetre, for the
    // metric mapping modes.
    Device(QPainter& painter, const QRectF& target, const QRectF& frame, QPointF unitsPerMm, const DcState& initial);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DcState& State() { return state; }

    void Save();
    // Negative: that many levels back; positive: the level of that number (the first save is 1).
    void Restore(int which);

    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    // fromCurrent: the ...To variants, which start at and move the current position.
    void Polyline(const QPolygonF& points, bool fromCurrent);
    void PolyBezier(const QPolygonF& points, bool fromCurrent);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& polylines);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void Arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void AngleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF p, const QColor& color);

    // dx: the advance of each character in logical units, or empty for the font's own.
    void Text(QPointF reference, const QString& text, const std::vector<double>& dx, quint32 options,
              const std::optional<QRectF>& rect);

    // Draws source (in image pixels, top row 0) of image into dest (logical), with a raster
    // operation. Extents may be negative to mirror.
    void Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, quint32 rop);
    // A raster operation without a source bitmap: brush fills, black, white, inversion.
    void PatternBlit(const QRectF& dest, quint32 rop);

    void IntersectClip(const QRectF& box);
    void ExcludeClip(const QRectF& box);
    // Rectangles in page coordinates combined with the clip: 1 and, 2 or, 3 xor, 4 diff,
    // 5 copy. Too many of them count as their bounding box.
    void CombineClip(const std::vector<QRectF>& pageRects, int mode);
    void ResetClip();

    // EMF paths: while a path is open, drawing adds to it instead of painting.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void SelectClipPath(int mode);

private:
    QTransform LogicalToTarget() const;
    QTransform PageToTarget() const;
    std::optional<QPen> MakePen(const QTransform& toTarget) const;
    QBrush MakeBrush() const;
    QFont MakeFont(const QTransform& toTarget) const;
    // Paints a shape given in logical coordinates, or adds it to the open path.
    void Emit(const QPainterPath& shape, bool fill, bool stroke);
    void PaintTargetPath(const QPainterPath& path, bool fill, bool stroke);
    // Clips the painter to a text's box (logical); returns whether nothing of it can show.
    bool ClipToTextBox(const QRectF& rect, const QTransform& toTarget);
    void SetClip(std::optional<QRegion> clip);
    void CombineClipRegion(const QRegion& region, int mode);
    void ApplyClip();
    QRegion TargetRegion(const QRectF& box) const;

    QPainter& painter;
    QTransform base;
    QRectF target;
    QRectF frame;
    QPointF unitsPerMm;
    DcState state;
    std::vector<DcState> saved;
    bool pathOpen = false;
    QPainterPath path;  // in target coordinates
};

}  // namespace platform::metafile
