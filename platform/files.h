#pragma once
// File names as the game writes them: "\" separates folders; on this system "/" does too.

#include <QByteArray>
#include <QString>

namespace platform {

// The name for the file system: every "\" becomes "/".
QString NativeFileName(const QString& name);

// Reads a whole file. Throws Error("Impossible d'ouvrir le fichier <name>"), with the name
// exactly as given, when it cannot be opened. Files larger than maxBytes are refused with the
// same message rather than read into memory.
QByteArray ReadWholeFile(const QString& name, qint64 maxBytes = 64 * 1024 * 1024);

}  // namespace platform
