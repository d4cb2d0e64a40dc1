/*
 * Turns a name with either separator into a native path and reads that file in chunks up to a
 * limit. ReadFileBytes does the work and reports every failure as a status. ReadWholeFile calls it
 * and turns any status but Read into an Error, so the reason for the failure is lost there.
 */
#include "files.h"

#include "error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

QString NativeFileName(const QString& name) {
    QString native = name;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}

namespace {

// The file descriptor, closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor number twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// ENOTDIR means a folder in the path is really a file, so "a/b" is Missing when "a" is a file; a
// refused permission is Unreadable.
FileStatus StatusOfOpenError(int error) {
    return error == ENOENT || error == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
}

}  // namespace

FileBytes ReadFileBytes(const QString& name, qint64 maxBytes) {
    FileBytes result;
    if (name.isEmpty()) {
        result.status = FileStatus::Missing;
        return result;
    }
    const QByteArray path = QFile::encodeName(NativeFileName(name));
    // Looked at before it is opened, so that opening never touches a device; checked again once
    // open, in case the name was pointed elsewhere in between.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        result.status = StatusOfOpenError(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileStatus::NotAFile;
        return result;
    }
    const Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        result.status = StatusOfOpenError(errno);
        return result;
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = FileStatus::NotAFile;
        return result;
    }
    constexpr qint64 chunk = 64 * 1024;
    // The extra byte tells a full file from a longer one: with maxBytes 100, a 100-byte file ends
    // on a read of 0, while a 101st byte ends the loop as TooLarge.
    while (result.bytes.size() <= maxBytes) {
        const qint64 want = std::min(chunk, maxBytes + 1 - result.bytes.size());
        const qsizetype at = result.bytes.size();
        result.bytes.resize(at + want);
        const ssize_t got = ::read(file.Get(), result.bytes.data() + at, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR) {
            // Drops the unfilled tail, which would otherwise count as file content.
            result.bytes.resize(at);
            continue;
        }
        if (got < 0) {
            result.bytes.clear();
            result.status = FileStatus::Unreadable;
            return result;
        }
        result.bytes.resize(at + got);
        if (got == 0) return result;
    }
    result.status = FileStatus::TooLarge;
    return result;
}

QByteArray ReadWholeFile(const QString& name, qint64 maxBytes) {
    FileBytes file = ReadFileBytes(name, maxBytes);
    if (file.status != FileStatus::Read) {
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(name));
    }
    // A member of a local is not moved implicitly; without std::move the array would be copied.
    return std::move(file.bytes);
}

}  // namespace platform
