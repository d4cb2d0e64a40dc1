/*
 * Builds paths in the run folder and reads file bytes for the data tests; `at` must leave room for
 * the number read.
 */
#include "data_files.h"

#include <QFile>

#include <gtest/gtest.h>

QString Bitmap(const QString& name) {
    return RunFolder + QStringLiteral("/bitmap/") + name;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    return file.readAll();
}

std::uint32_t U16(const QByteArray& bytes, qsizetype at) {
    // Going through unsigned char keeps a byte such as 0xFF from sign-extending.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t U32(const QByteArray& bytes, qsizetype at) {
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}
