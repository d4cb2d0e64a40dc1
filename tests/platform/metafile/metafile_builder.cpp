/*
 * Builds small WMF, EMF and packed DIB byte strings for tests, then renders metafiles and counts
 * the marks they leave. Bytes is the little-endian writer under it all; Wmf and Emf collect
 * finished records in a buffer, and their Build methods put the file header in front and the end
 * record behind. The headers hold totals gathered while records are added, so Build comes after
 * the last record. MakeDib output goes into the bitmap records, and Render output goes to InkIn.
 */
#include "metafile_builder.h"

#include "platform/metafile/metafile.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace testmeta {

// Keeps the low eight bits only, so -1 is stored as ff and the wider writers can pass values
// unmasked.
Bytes& Bytes::U8(int v) {
    data.append(char(v & 0xff));
    return *this;
}

Bytes& Bytes::U16(int v) {
    return U8(v).U8(v >> 8);
}

Bytes& Bytes::U32(quint32 v) {
    return U16(int(v & 0xffff)).U16(int(v >> 16));
}

// Copies the bit pattern without converting the number: 1.0f comes out as 00 00 80 3f.
Bytes& Bytes::F32(float v) {
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

Bytes& Bytes::Raw(const QByteArray& bytes) {
    data.append(bytes);
    return *this;
}

// Alignment counts from the start of this buffer, not of the final file. A size that already fits
// gets nothing added.
Bytes& Bytes::Pad(int alignment) {
    while (data.size() % alignment != 0) {
        data.append('\0');
    }
    return *this;
}

// Red is in the lowest byte, so the file order is red, green, blue, zero, the reverse of a DIB's
// blue, green, red. Alpha is dropped. QColor(255, 128, 0) gives 0x000080ff.
quint32 ColorRef(QColor color) {
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// ---- WMF ----

Wmf Wmf::Placeable(QRect box, int unitsPerInch) {
    Wmf wmf;
    wmf.placeable = true;
    wmf.box = box;
    wmf.unitsPerInch = unitsPerInch;
    return wmf;
}

Wmf Wmf::Standard() {
    return Wmf();
}

// Values go out exactly in the order given, so callers must pass them in file order, not in the
// order of the drawing call.
Wmf& Wmf::Record(quint16 function, std::initializer_list<int> stored) {
    Bytes payload;
    for (const int v : stored) {
        payload.U16(v);
    }
    return Record(function, payload.Data());
}

Wmf& Wmf::Record(quint16 function, const QByteArray& payload) {
    Bytes padded;
    padded.Raw(payload).Pad(2);
    // WMF sizes are in 16-bit words and include the record's own header: two words of size and one
    // of function. A 5-byte payload is padded to 6, giving 3 + 3 = 6 words.
    const qint64 words = 3 + padded.Size() / 2;
    records.U32(quint32(words)).U16(function).Raw(padded.Data());
    maxRecordWords = std::max(maxRecordWords, words);
    // The count only grows, as deleting an object (0x01f0) does not lower it, so the header
    // announces at least as many slots as are ever in use at once.
    if ((function & 0xff) >= 0xf7 || function == 0x0142) {
        ++objects;  // the functions that create an object
    }
    return *this;
}

Wmf& Wmf::SetTextColor(QColor color) {
    return Record(0x0209, Bytes().U32(ColorRef(color)).Data());
}

Wmf& Wmf::SetBkColor(QColor color) {
    return Record(0x0201, Bytes().U32(ColorRef(color)).Data());
}

Wmf& Wmf::CreatePen(int style, int width, QColor color) {
    return Record(0x02fa, Bytes().U16(style).U16(width).U16(0).U32(ColorRef(color)).Data());
}

Wmf& Wmf::CreateBrush(int style, QColor color, int hatch) {
    return Record(0x02fc, Bytes().U16(style).U32(ColorRef(color)).U16(hatch).Data());
}

Wmf& Wmf::CreateFont(int height, const QString& face, int weight, int escapement) {
    Bytes font;
    font.U16(height).U16(0).U16(escapement).U16(escapement).U16(weight);
    font.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    // Cutting at 31 leaves at least one zero in the 32-byte name field, so even a long name is
    // terminated.
    QByteArray name = face.toLatin1().left(31);
    name.append(QByteArray(32 - name.size(), '\0'));
    font.Raw(name);
    return Record(0x02fb, font.Data());
}

Wmf& Wmf::Poly(quint16 function, const std::vector<QPoint>& points) {
    Bytes payload;
    payload.U16(int(points.size()));
    for (const QPoint& p : points) {
        payload.U16(p.x()).U16(p.y());
    }
    return Record(function, payload.Data());
}

// All the point counts come before the first point. Two triangles give 2, 3, 3 and then twelve
// coordinates.
Wmf& Wmf::PolyPolygon(const std::vector<std::vector<QPoint>>& polygons) {
    Bytes payload;
    payload.U16(int(polygons.size()));
    for (const auto& polygon : polygons) {
        payload.U16(int(polygon.size()));
    }
    for (const auto& polygon : polygons) {
        for (const QPoint& p : polygon) {
            payload.U16(p.x()).U16(p.y());
        }
    }
    return Record(0x0538, payload.Data());
}

Wmf& Wmf::TextOut(int x, int y, const QByteArray& text) {
    // The length is the unpadded one, while the position after the text starts on a whole word:
    // "abc" stores length 3 but takes 4 bytes. Here y goes before x.
    return Record(0x0521, Bytes().U16(int(text.size())).Raw(text).Pad(2).U16(y).U16(x).Data());
}

Wmf& Wmf::ExtTextOut(int x, int y, const QByteArray& text, const std::vector<int>& dx) {
    Bytes payload;
    // The options word is 0, so no clipping rectangle stands between it and the text. The spacings
    // follow the padded text, and an empty dx writes none.
    payload.U16(y).U16(x).U16(int(text.size())).U16(0).Raw(text).Pad(2);
    for (const int d : dx) {
        payload.U16(d);
    }
    return Record(0x0a32, payload.Data());
}

Wmf& Wmf::StretchDib(QRect dest, QRect source, const QByteArray& dib) {
    Bytes payload;
    // The word after the raster operation is the colour usage, which DibStretchBlt does not have.
    // Both store each rectangle backwards: height, width, y, x.
    payload.U32(0x00cc0020).U16(0);
    payload.U16(source.height()).U16(source.width()).U16(source.y()).U16(source.x());
    payload.U16(dest.height()).U16(dest.width()).U16(dest.y()).U16(dest.x());
    return Record(0x0f43, payload.Raw(dib).Data());
}

Wmf& Wmf::DibStretchBlt(QRect dest, QRect source, const QByteArray& dib) {
    Bytes payload;
    payload.U32(0x00cc0020);
    payload.U16(source.height()).U16(source.width()).U16(source.y()).U16(source.x());
    payload.U16(dest.height()).U16(dest.width()).U16(dest.y()).U16(dest.x());
    return Record(0x0b41, payload.Raw(dib).Data());
}

QByteArray Wmf::Build() const {
    Bytes file;
    if (placeable) {
        Bytes header;
        header.U32(0x9ac6cdd7).U16(0);
        // QRect::right() is left + width - 1, so the far edges are computed by hand: a box 100
        // wide at 0 ends at 100, not 99.
        header.U16(box.left()).U16(box.top()).U16(box.left() + box.width());
        header.U16(box.top() + box.height()).U16(unitsPerInch).U32(0);
        int checksum = 0;
        for (int i = 0; i < 10; ++i) {
            // The checksum is the XOR of the ten words before it. The quint8 casts stop bytes of
            // 0x80 and up from being sign-extended into the high bits.
            checksum ^= quint8(header.Data()[2 * i]) | quint8(header.Data()[2 * i + 1]) << 8;
        }
        file.Raw(header.U16(checksum).Data());
    }
    // The file size in words covers the 9-word header, the records and the 3-word end record, but
    // not the placeable header. One 7-word record gives 19.
    const qint64 words = 9 + records.Size() / 2 + 3;
    file.U16(1).U16(9).U16(0x0300).U32(quint32(words)).U16(objects);
    file.U32(quint32(maxRecordWords)).U16(0);
    file.Raw(records.Data());
    file.U32(3).U16(0);  // end of file
    return file.Data();
}

// ---- EMF ----

Emf::Emf(QRect frame, QRect bounds) : frame(frame), bounds(bounds) {}

Emf& Emf::Record(quint32 type, const QByteArray& payload) {
    Bytes padded;
    padded.Raw(payload).Pad(4);
    // Unlike WMF, EMF sizes are in bytes, include the 8 bytes of type and size, and are multiples
    // of 4.
    body.U32(type).U32(quint32(8 + padded.Size())).Raw(padded.Data());
    ++records;
    return *this;
}

Emf& Emf::U32Record(quint32 type, std::initializer_list<quint32> values) {
    Bytes payload;
    for (const quint32 v : values) {
        payload.U32(v);
    }
    return Record(type, payload.Data());
}

// The index is the object's slot in the handle table. Slot 0 belongs to the metafile itself and
// Build declares 16 slots, so 1 to 15 are usable.
Emf& Emf::CreatePen(int index, int style, int width, QColor color) {
    return U32Record(38, {quint32(index), quint32(style), quint32(width), 0, ColorRef(color)});
}

Emf& Emf::CreateBrush(int index, int style, QColor color, int hatch) {
    return U32Record(39, {quint32(index), quint32(style), ColorRef(color), quint32(hatch)});
}

Emf& Emf::CreateFont(int index, int height, const QString& face) {
    Bytes payload;
    payload.U32(quint32(index)).I32(height).I32(0).I32(0).I32(0).I32(400);
    payload.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    for (int i = 0; i < 32; ++i) {
        payload.U16(i < face.size() ? face[i].unicode() : 0);
    }
    return Record(82, payload.Data());
}

Emf& Emf::Pie(QRect box, QPoint start, QPoint end) {
    return U32Record(47, {quint32(box.left()), quint32(box.top()), quint32(box.left() + box.width()),
                          quint32(box.top() + box.height()), quint32(start.x()), quint32(start.y()), quint32(end.x()),
                          quint32(end.y())});
}

Emf& Emf::Poly(quint32 type, const std::vector<QPoint>& points, bool small) {
    Bytes payload;
    // The bounds are a fixed 0, 0, 100, 100 and do not follow the points.
    payload.U32(0).U32(0).U32(100).U32(100).U32(quint32(points.size()));
    for (const QPoint& p : points) {
        if (small) {
            payload.U16(p.x()).U16(p.y());
        } else {
            payload.I32(p.x()).I32(p.y());
        }
    }
    // The 16-bit form of each poly record is numbered 83 above the 32-bit one, so polygon 3
    // becomes 86. Callers pass the 32-bit type either way.
    return Record(small ? type + 83 : type, payload.Data());
}

Emf& Emf::PolyPolygon(const std::vector<std::vector<QPoint>>& polygons, bool small) {
    Bytes payload;
    quint32 total = 0;
    for (const auto& polygon : polygons) {
        total += quint32(polygon.size());
    }
    // The total number of points precedes the per-polygon counts, which is why it is summed in a
    // pass of its own.
    payload.U32(0).U32(0).U32(100).U32(100).U32(quint32(polygons.size())).U32(total);
    for (const auto& polygon : polygons) {
        payload.U32(quint32(polygon.size()));
    }
    for (const auto& polygon : polygons) {
        for (const QPoint& p : polygon) {
            if (small) {
                payload.U16(p.x()).U16(p.y());
            } else {
                payload.I32(p.x()).I32(p.y());
            }
        }
    }
    return Record(small ? 91 : 8, payload.Data());
}

Emf& Emf::SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy) {
    return Record(35, Bytes().F32(m11).F32(m12).F32(m21).F32(m22).F32(dx).F32(dy).Data());
}

Emf& Emf::ExtTextOutW(int x, int y, const QString& text) {
    Bytes payload;
    payload.U32(0).U32(0).U32(0).U32(0).U32(1).F32(0).F32(0);
    // Offsets count from the start of the record: 8 for type and size, 16 for bounds, 12 for mode
    // and scales, 40 for the text fields, so the string begins at 76. Adding a field before the
    // string means changing this sum.
    const quint32 stringAt = 8 + 16 + 12 + 40;
    payload.I32(x).I32(y).U32(quint32(text.size())).U32(stringAt).U32(0);
    // Four zeros are the clipping rectangle; the last is the offset of the spacing array, and no
    // such array is written.
    payload.U32(0).U32(0).U32(0).U32(0).U32(0);
    for (const QChar c : text) {
        payload.U16(c.unicode());
    }
    return Record(84, payload.Data());
}

Emf& Emf::StretchDiBits(QRect dest, QRect source, const QByteArray& packedDib, int infoSize) {
    Bytes payload;
    payload.U32(0).U32(0).U32(0).U32(0);
    payload.I32(dest.x()).I32(dest.y()).I32(source.x()).I32(source.y());
    payload.I32(source.width()).I32(source.height());
    // The fixed fields end at byte 80, where the DIB is appended whole. infoSize marks where its
    // header and colours stop: with 48 bytes of them, the pixels start at 128.
    const quint32 infoAt = 80;
    payload.U32(infoAt).U32(quint32(infoSize)).U32(infoAt + quint32(infoSize));
    payload.U32(quint32(packedDib.size() - infoSize)).U32(0).U32(0x00cc0020);
    payload.I32(dest.width()).I32(dest.height());
    return Record(81, payload.Raw(packedDib).Data());
}

QByteArray Emf::Build() const {
    Bytes eof;
    // The end record is 20 bytes with no palette, and its last field repeats its size.
    eof.U32(14).U32(20).U32(0).U32(16).U32(20);
    const quint32 total = quint32(88 + body.Size() + eof.Size());
    Bytes file;
    file.U32(1).U32(88);
    file.I32(bounds.left()).I32(bounds.top()).I32(bounds.right()).I32(bounds.bottom());
    file.I32(frame.left()).I32(frame.top()).I32(frame.left() + frame.width());
    file.I32(frame.top() + frame.height());
    // The record count includes the header and end record. Record counts neither, so the header
    // must be covered by the initial value of records and the end record by the + 1.
    file.U32(0x464d4520).U32(0x10000).U32(total).U32(quint32(records + 1));
    file.U16(16).U16(0).U32(0).U32(0).U32(0);
    // The reference device is 1000 pixels across 254 mm, that is 100 per inch. The frame is in
    // hundredths of a millimetre, so 2540 units of it match 100 pixels.
    file.I32(1000).I32(1000).I32(254).I32(254);
    file.Raw(body.Data()).Raw(eof.Data());
    return file.Data();
}

// ---- bitmaps ----

namespace {

Bytes InfoHeader(int width, int height, int bitCount, int compression, int colorsUsed) {
    Bytes h;
    h.U32(40).I32(width).I32(height).U16(1).U16(bitCount).U32(quint32(compression));
    h.U32(0).U32(2835).U32(2835).U32(quint32(colorsUsed)).U32(0);
    return h;
}

}  // namespace

// Rows are given top first. There must be at least one, and all must be as long as the first,
// which sets the width.
PackedDib MakeDib(DibKind kind, const std::vector<std::vector<QRgb>>& rows) {
    const int height = int(rows.size());
    const int width = int(rows.front().size());
    std::vector<QRgb> palette;
    for (const auto& row : rows) {
        for (const QRgb c : row) {
            // Colours are numbered by first appearance, comparing alpha too. The caller must keep
            // them within the depth: 2, 16 or 256.
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
                palette.push_back(c);
            }
        }
    }
    const auto index = [&](QRgb c) { return int(std::find(palette.begin(), palette.end(), c) - palette.begin()); };
    const auto writePalette = [&](Bytes& b) {
        for (const QRgb c : palette) {
            b.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c)).U8(0);
        }
    };

    Bytes info;
    Bytes bits;
    switch (kind) {
    case DibKind::Rgb24:
    case DibKind::Core24:
        if (kind == DibKind::Core24) {
            info.U32(12).U16(width).U16(height).U16(1).U16(24);
        } else {
            info = InfoHeader(width, height, 24, 0, 0);
        }
        // A positive height means the bottom row is stored first, so rows are walked backwards
        // here and in the other bottom-up kinds.
        for (int y = height - 1; y >= 0; --y) {
            for (const QRgb c : rows[std::size_t(y)]) {
                bits.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c));
            }
            // Each row is filled to 4 bytes. Padding the whole buffer does this because every
            // earlier row already ended on a multiple of 4: three pixels take 9 bytes, stored as
            // 12.
            bits.Pad(4);
        }
        break;
    case DibKind::Rgb32TopDown:
        // The negative height marks rows as stored top first. Four-byte pixels need no padding.
        info = InfoHeader(width, -height, 32, 0, 0);
        for (const auto& row : rows) {
            for (const QRgb c : row) {
                bits.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c)).U8(0);
            }
        }
        break;
    case DibKind::Palette8:
    case DibKind::Palette4:
    case DibKind::Palette1: {
        const int depth = kind == DibKind::Palette8 ? 8 : kind == DibKind::Palette4 ? 4 : 1;
        info = InfoHeader(width, height, depth, 0, int(palette.size()));
        writePalette(info);
        for (int y = height - 1; y >= 0; --y) {
            int accumulator = 0;
            int used = 0;
            for (const QRgb c : rows[std::size_t(y)]) {
                // The leftmost pixel ends up in the highest bits. At depth 4, indices 1, 2, 3 give
                // 0x12, and the leftover 3 is shifted up to 0x30 after the loop.
                accumulator = accumulator << depth | index(c);
                used += depth;
                if (used == 8) {
                    bits.U8(accumulator);
                    accumulator = used = 0;
                }
            }
            if (used > 0) {
                bits.U8(accumulator << (8 - used));
            }
            bits.Pad(4);
        }
        break;
    }
    case DibKind::Bitfields565:
        info = InfoHeader(width, height, 16, 3, 0);
        // The three channel masks count as part of the info block, so infoSize becomes 52 and the
        // pixels start after them.
        info.U32(0xf800).U32(0x07e0).U32(0x001f);
        for (int y = height - 1; y >= 0; --y) {
            for (const QRgb c : rows[std::size_t(y)]) {
                bits.U16((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3);
            }
            bits.Pad(4);
        }
        break;
    case DibKind::Rle8:
        info = InfoHeader(width, height, 8, 1, int(palette.size()));
        writePalette(info);
        for (int y = height - 1; y >= 0; --y) {
            for (const QRgb c : rows[std::size_t(y)]) {
                // Every pixel is its own run of length one, even beside an equal neighbour:
                // indices 5, 5 become 1 5 1 5. Then 0 0 ends the row, and 0 1 after the last row
                // ends the bitmap.
                bits.U8(1).U8(index(c));
            }
            bits.U8(0).U8(0);
        }
        bits.U8(0).U8(1);
        break;
    }
    PackedDib dib;
    dib.infoSize = int(info.Size());
    dib.bytes = info.Data() + bits.Data();
    return dib;
}

QImage Render(const QByteArray& metafile, QSize size) {
    const std::unique_ptr<platform::Graphic> graphic = platform::ReadMetafile(metafile);
    QImage image(size, QImage::Format_RGB32);
    // The white ground is what InkIn takes as unmarked.
    image.fill(Qt::white);
    QPainter painter(&image);
    graphic->Draw(painter, image.rect());
    // Painting must be finished before the image is handed back.
    painter.end();
    return image;
}

// Counts every pixel that is not pure white, so faint antialiased edges count as well. Both ends
// are inclusive, as QRect defines them: QRect(2, 3, 4, 5) covers 20 pixels. The rectangle should
// lie inside the image.
int InkIn(const QImage& image, QRect rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++ink;
            }
        }
    }
    return ink;
}

}  // namespace testmeta
