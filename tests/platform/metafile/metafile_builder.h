#pragma once
// Small metafiles assembled record by record, for the metafile tests.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <vector>

namespace testmeta {

// Little-endian bytes.
class Bytes {
public:
    Bytes& U8(int v);
    Bytes& U16(int v);
    Bytes& U32(quint32 v);
    Bytes& I32(qint32 v) { return U32(quint32(v)); }
    Bytes& F32(float v);
    Bytes& Raw(const QByteArray& bytes);
    Bytes& Pad(int alignment);
    const QByteArray& Data() const { return data; }
    qsizetype Size() const { return data.size(); }

private:
    QByteArray data;
};

quint32 ColorRef(QColor color);

// A 16-bit Windows metafile. Helpers take their arguments in the natural order and store them
// the way the format does (last first).
class Wmf {
public:
    // placeable: with the Aldus header giving box in units of unitsPerInch.
    static Wmf Placeable(QRect box, int unitsPerInch);
    static Wmf Standard();

    // A record with its 16-bit parameters as stored.
    Wmf& Record(quint16 function, std::initializer_list<int> stored);
    Wmf& Record(quint16 function, const QByteArray& payload);

    Wmf& SetMapMode(int mode) { return Record(0x0103, {mode}); }
    Wmf& SetWindowOrg(int x, int y) { return Record(0x020b, {y, x}); }
    Wmf& SetWindowExt(int x, int y) { return Record(0x020c, {y, x}); }
    Wmf& SetViewportOrg(int x, int y) { return Record(0x020d, {y, x}); }
    Wmf& SetViewportExt(int x, int y) { return Record(0x020e, {y, x}); }
    Wmf& SetBkMode(int mode) { return Record(0x0102, {mode}); }
    Wmf& SetPolyFillMode(int mode) { return Record(0x0106, {mode}); }
    Wmf& SetTextAlign(int align) { return Record(0x012e, {align}); }
    Wmf& SetTextColor(QColor color);
    Wmf& SetBkColor(QColor color);
    Wmf& CreatePen(int style, int width, QColor color);
    Wmf& CreateBrush(int style, QColor color, int hatch = 0);
    Wmf& CreateFont(int height, const QString& face, int weight = 400, int escapement = 0);
    Wmf& Select(int index) { return Record(0x012d, {index}); }
    Wmf& Delete(int index) { return Record(0x01f0, {index}); }
    Wmf& SaveDc() { return Record(0x001e, std::initializer_list<int>{}); }
    Wmf& RestoreDc(int which) { return Record(0x0127, {which}); }
    Wmf& MoveTo(int x, int y) { return Record(0x0214, {y, x}); }
    Wmf& LineTo(int x, int y) { return Record(0x0213, {y, x}); }
    Wmf& Rectangle(int l, int t, int r, int b) { return Record(0x041b, {b, r, t, l}); }
    Wmf& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
    Wmf& RoundRect(int l, int t, int r, int b, int w, int h) { return Record(0x061c, {h, w, b, r, t, l}); }
    // function: 0x0817 arc, 0x0830 chord, 0x081a pie.
    Wmf& ArcRecord(quint16 function, QRect box, QPoint start, QPoint end) {
        return Record(function,
                      {end.y(), end.x(), start.y(), start.x(), box.bottom(), box.right(), box.top(), box.left()});
    }
    Wmf& Polygon(const std::vector<QPoint>& points) { return Poly(0x0324, points); }
    Wmf& Polyline(const std::vector<QPoint>& points) { return Poly(0x0325, points); }
    Wmf& PolyPolygon(const std::vector<std::vector<QPoint>>& polygons);
    Wmf& TextOut(int x, int y, const QByteArray& text);
    Wmf& ExtTextOut(int x, int y, const QByteArray& text, const std::vector<int>& dx = {});
    Wmf& StretchDib(QRect dest, QRect source, const QByteArray& dib);
    Wmf& DibStretchBlt(QRect dest, QRect source, const QByteArray& dib);

    // With the header's sizes filled in and the end-of-file record.
    QByteArray Build() const;

private:
    Wmf& Poly(quint16 function, const std::vector<QPoint>& points);

    bool placeable = false;
    QRect box;
    int unitsPerInch = 96;
    int objects = 0;
    qint64 maxRecordWords = 3;
    Bytes records;
};

// An enhanced metafile whose reference device has 1000 pixels to 254 mm, so that one pixel is
// 0.254 mm and a frame of 2540 hundredths of a millimetre is 100 device pixels.
class Emf {
public:
    // frame in hundredths of a millimetre; bounds in device pixels, inclusive.
    Emf(QRect frame, QRect bounds);

    Emf& Record(quint32 type, const QByteArray& payload);
    Emf& U32Record(quint32 type, std::initializer_list<quint32> values);

    Emf& SetMapMode(int mode) { return U32Record(17, {quint32(mode)}); }
    Emf& SetWindowExt(int x, int y) { return U32Record(9, {quint32(x), quint32(y)}); }
    Emf& SetWindowOrg(int x, int y) { return U32Record(10, {quint32(x), quint32(y)}); }
    Emf& SetViewportExt(int x, int y) { return U32Record(11, {quint32(x), quint32(y)}); }
    Emf& SetViewportOrg(int x, int y) { return U32Record(12, {quint32(x), quint32(y)}); }
    Emf& SetBkMode(int mode) { return U32Record(18, {quint32(mode)}); }
    Emf& SetTextColor(QColor color) { return U32Record(24, {ColorRef(color)}); }
    Emf& CreatePen(int index, int style, int width, QColor color);
    Emf& CreateBrush(int index, int style, QColor color, int hatch = 0);
    Emf& CreateFont(int index, int height, const QString& face);
    Emf& Select(quint32 index) { return U32Record(37, {index}); }
    Emf& Delete(int index) { return U32Record(40, {quint32(index)}); }
    Emf& SaveDc() { return U32Record(33, {}); }
    Emf& RestoreDc(int which) { return U32Record(34, {quint32(which)}); }
    Emf& MoveTo(int x, int y) { return U32Record(27, {quint32(x), quint32(y)}); }
    Emf& LineTo(int x, int y) { return U32Record(54, {quint32(x), quint32(y)}); }
    Emf& Rectangle(int l, int t, int r, int b) { return Box(43, l, t, r, b); }
    Emf& Ellipse(int l, int t, int r, int b) { return Box(42, l, t, r, b); }
    Emf& Pie(QRect box, QPoint start, QPoint end);
    // type: 3 polygon, 4 polyline; small: the 16-bit variant.
    Emf& Poly(quint32 type, const std::vector<QPoint>& points, bool small);
    Emf& PolyPolygon(const std::vector<std::vector<QPoint>>& polygons, bool small);
    Emf& SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
    Emf& ExtTextOutW(int x, int y, const QString& text);
    Emf& StretchDiBits(QRect dest, QRect source, const QByteArray& packedDib, int infoSize);
    Emf& BeginPath() { return U32Record(59, {}); }
    Emf& EndPath() { return U32Record(60, {}); }
    Emf& FillPath() { return U32Record(62, {0, 0, 0, 0}); }

    QByteArray Build() const;

private:
    Emf& Box(quint32 type, int l, int t, int r, int b) {
        return U32Record(type, {quint32(l), quint32(t), quint32(r), quint32(b)});
    }

    QRect frame;
    QRect bounds;
    int records = 1;
    Bytes body;
};

// Packed device-independent bitmaps of a small picture, top row first in `rows`.
enum class DibKind { Rgb24, Rgb32TopDown, Palette8, Palette4, Palette1, Bitfields565, Rle8, Core24 };
struct PackedDib {
    QByteArray bytes;
    int infoSize = 0;  // header, masks and colour table
};
PackedDib MakeDib(DibKind kind, const std::vector<std::vector<QRgb>>& rows);

// The picture read and drawn on white into an image of the given size.
QImage Render(const QByteArray& metafile, QSize size = QSize(100, 100));

// Pixels in rect that are not white.
int InkIn(const QImage& image, QRect rect);

}  // namespace testmeta
