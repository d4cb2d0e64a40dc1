#pragma once
// Little-endian fields of a file's bytes, as every format the game reads stores them. A field
// that is not wholly inside the bytes reads as 0, so a short or lying file can never be read
// past its end; Has() tells whether the bytes reach that far at all.

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

namespace platform {

class LittleEndian {
public:
    explicit LittleEndian(QByteArrayView bytes) : bytes(bytes) {}

    qsizetype Size() const { return bytes.size(); }
    // Whether the bytes are at least size long.
    bool Has(qint64 size) const { return size >= 0 && size <= bytes.size(); }

    quint8 U8(qint64 at) const { return Inside(at, 1) ? Byte(at) : 0; }
    quint16 U16(qint64 at) const { return Inside(at, 2) ? quint16(Byte(at) | Byte(at + 1) << 8) : 0; }
    qint16 I16(qint64 at) const { return qint16(U16(at)); }
    quint32 U32(qint64 at) const {
        if (!Inside(at, 4)) return 0;
        return quint32(Byte(at)) | quint32(Byte(at + 1)) << 8 | quint32(Byte(at + 2)) << 16 |
               quint32(Byte(at + 3)) << 24;
    }
    qint32 I32(qint64 at) const { return qint32(U32(at)); }
    float F32(qint64 at) const {
        const quint32 bits = U32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes [at, at + size), or an empty view when they are not all there.
    QByteArrayView Bytes(qint64 at, qint64 size) const {
        if (!Inside(at, size)) return {};
        return bytes.sliced(qsizetype(at), qsizetype(size));
    }

private:
    bool Inside(qint64 at, qint64 size) const {
        return at >= 0 && size >= 0 && at <= bytes.size() && size <= bytes.size() - at;
    }
    quint8 Byte(qint64 at) const { return quint8(bytes[qsizetype(at)]); }

    QByteArrayView bytes;
};

}  // namespace platform
