#pragma once
// File names as the game writes them ("\" separates folders; on this system "/" does too), and
// the one way the game reads a file.

#include <QByteArray>
#include <QString>

namespace platform {

// The name for the file system: every "\" becomes "/".
QString NativeFileName(const QString& name);

enum class FileStatus {
    Read,        // bytes holds the whole file
    Missing,     // no such file or folder
    NotAFile,    // a folder, a pipe, a device or a socket: never read
    Unreadable,  // exists but cannot be opened or read
    TooLarge,    // longer than allowed: bytes holds only the first maxBytes + 1
};

struct FileBytes {
    FileStatus status = FileStatus::Read;
    QByteArray bytes;
};

// Reads a file named as the game names files, relative to the current folder. Only a regular
// file (links followed) is read; it is opened without blocking, so a pipe or a device named by
// a parent never holds the game, and at most maxBytes + 1 bytes are read, whatever size the
// file system reports for it. Never throws.
FileBytes ReadFileBytes(const QString& name, qint64 maxBytes);

// Pictures and glyphs are refused beyond this size.
inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;

// Reads a whole picture file. Throws Error("Impossible d'ouvrir le fichier <name>"), with the
// name exactly as given, when it is not a readable regular file of at most maxBytes.
QByteArray ReadWholeFile(const QString& name, qint64 maxBytes = MaxPictureFileBytes);

}  // namespace platform
