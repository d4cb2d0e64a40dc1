/*
 * Holds what both players use: the error they throw, the numbering of created objects and the
 * reading of bitmap fields.
 */
#include "records.h"

namespace platform::metafile {

void Fail() {
    throw Error(QStringLiteral("MetaFichier incorrect"));
}

void ObjectTable::Add(Object object) {
    quint32 index;
    // Freed indices are below next, so the smallest of them goes first; only then is a new one
    // opened.
    if (!freed.empty()) {
        index = freed.top();
        freed.pop();
    } else if (next < capacity) {
        index = next++;
    } else {
        return;
    }
    objects[index] = std::move(object);
}

void ObjectTable::Put(quint32 index, Object object) {
    if (index < capacity) {
        objects[index] = std::move(object);
    }
}

const Object* ObjectTable::Find(quint32 index) const {
    const auto found = objects.find(index);
    return found == objects.end() ? nullptr : &found->second;
}

void ObjectTable::Delete(quint32 index) {
    // Only an index that was filled is freed, so deleting twice cannot hand it out twice.
    if (objects.erase(index) > 0) {
        freed.push(index);
    }
}

DibColors ColorUsage(quint32 usage) {
    return usage == 1 ? DibColors::PaletteIndices : DibColors::Rgb;
}

QRectF DibSource(const Dib& dib, double x, double y, double width, double height) {
    if (dib.bottomUp) {
        // In an image 100 rows high, y 10 and height 20 become y 70 from the top.
        y = dib.image.height() - y - height;
    }
    return QRectF(x, y, width, height);
}

}  // namespace platform::metafile
