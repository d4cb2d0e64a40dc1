#pragma once
// What the tests of the data files share: where the build puts them, and reading their bytes.

#include <QByteArray>
#include <QString>

#include <cstdint>

// The run folder the build writes the data files into.
inline const QString RunFolder = QStringLiteral(VOSTREL_RUN_DIR);

// The path of a file of the run folder's bitmap folder.
QString Bitmap(const QString& name);
// The whole file; a failure of the test when it cannot be read.
QByteArray ReadAll(const QString& path);
// Little-endian numbers at a place in a file's bytes.
std::uint32_t U16(const QByteArray& bytes, qsizetype at);
std::uint32_t U32(const QByteArray& bytes, qsizetype at);
