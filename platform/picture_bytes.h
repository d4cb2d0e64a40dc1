#pragma once
// Little-endian fields of picture file headers. Callers check that offset + size is inside
// the data before reading.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

inline quint8 ByteAt(const QByteArray& data, qsizetype offset) {
    return static_cast<quint8>(data[offset]);
}

inline quint16 ReadU16(const QByteArray& data, qsizetype offset) {
    return static_cast<quint16>(ByteAt(data, offset) | (ByteAt(data, offset + 1) << 8));
}

inline quint32 ReadU32(const QByteArray& data, qsizetype offset) {
    return static_cast<quint32>(ReadU16(data, offset)) |
           (static_cast<quint32>(ReadU16(data, offset + 2)) << 16);
}

inline qint32 ReadI32(const QByteArray& data, qsizetype offset) {
    return static_cast<qint32>(ReadU32(data, offset));
}

inline qint16 ReadI16(const QByteArray& data, qsizetype offset) {
    return static_cast<qint16>(ReadU16(data, offset));
}

}  // namespace platform
