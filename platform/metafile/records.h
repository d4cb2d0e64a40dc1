#pragma once
// What the WMF and the EMF players share: the error of a broken file, the table of the objects
// a file creates, and how a bitmap record's colours and source rectangle are read. Only the
// metafile player uses this.

#include "device.h"
#include "dib.h"
#include "platform/core/error.h"

#include <QRectF>

#include <functional>
#include <map>
#include <queue>
#include <variant>
#include <vector>

namespace platform::metafile {

inline constexpr quint32 EmfSignature = 0x464d4520;  // " EMF"
// A pattern brush larger than this is drawn in its colour instead.
inline constexpr qint64 MaxPatternPixels = 1024 * 1024;

// A header or a record size that does not hold together.
[[noreturn]] void Fail();

// Pens, brushes and fonts; palettes, regions and old bitmap brushes hold their slot as
// nothing, since selecting them changes nothing here.
using Object = std::variant<std::monostate, Pen, Brush, Font>;

// The player's table of objects. A WMF file lets each new object take the lowest free index;
// an EMF file names the index itself. Indices from capacity on are never filled.
class ObjectTable {
public:
    explicit ObjectTable(quint32 capacity) : capacity(capacity) {}
    // At the lowest free index; nothing once the table is full.
    void Add(Object object);
    void Put(quint32 index, Object object);
    const Object* Find(quint32 index) const;
    void Delete(quint32 index);

private:
    quint32 capacity;
    std::map<quint32, Object> objects;
    std::priority_queue<quint32, std::vector<quint32>, std::greater<>> freed;
    quint32 next = 0;
};

// What a bitmap record's colour table holds, from its usage field.
DibColors ColorUsage(quint32 usage);

// A source rectangle of a bitmap given to StretchDIBits and SetDIBitsToDevice: for a
// bottom-up bitmap its y counts from the bottom row.
QRectF DibSource(const Dib& dib, double x, double y, double width, double height);

}  // namespace platform::metafile
