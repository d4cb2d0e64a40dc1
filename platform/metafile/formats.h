#pragma once
// The two metafile formats: checking a file's structure when it is read, and playing its
// records onto a painter. Only the metafile picture uses this.

#include "platform/metafile/metafile.h"

#include <QByteArrayView>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace platform::metafile {

// Files with more records are refused: drawing them would take too long to be a picture.
inline constexpr qint64 MaxRecords = 500000;

// Where a checked file's records are and how its picture is framed.
struct Layout {
    qsizetype recordsBegin = 0;
    qsizetype recordsEnd = 0;  // the end of the last record, or of the end-of-file record
    QRectF frame;              // in page coordinates; stretched onto the drawing's target
    QPointF unitsPerMm;        // page units per millimetre
    QSize size;
};

// Both throw Error("MetaFichier incorrect") when the header or a record size does not fit.
Layout CheckWmf(QByteArrayView data);
Layout CheckEmf(QByteArrayView data);

// data must be what the matching Check... accepted.
void PlayWmf(QByteArrayView data, const Layout& layout, QPainter& painter, const QRect& target);
void PlayEmf(QByteArrayView data, const Layout& layout, QPainter& painter, const QRect& target);

// The picture's own size from a frame given in units per inch: at 96 dots per inch, at least
// one pixel and at most MaxPictureSide, keeping the proportions when it is cut down.
QSize SizeAt96Dpi(double width, double height, double unitsPerInch);
// The same for the frame a header states (a placeable WMF's bounding box, an EMF's frame or
// bounds), which must itself fit: beyond MaxPictureSide on either side the file is refused with
// Error("MetaFichier incorrect").
QSize HeaderSizeAt96Dpi(double width, double height, double unitsPerInch);

}  // namespace platform::metafile
