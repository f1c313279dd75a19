// The new file on POSIX: mkstemp beside the target, write, fsync, then link() to the
// target's name, which fails rather than replace a file that is there (rename() would
// replace it); where the file system has no links, renameat2 with RENAME_NOREPLACE.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tool/new_file.h"

namespace {

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The folder's own entry flushed too, so that the new name survives a crash.
void SyncFolder(const char* path) {
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = std::strrchr(folder, '/');
    if (slash == folder) slash[1] = 0;
    else if (slash) *slash = 0;
    else snprintf(folder, sizeof folder, ".");
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

NewFileResult Fail(char* error, std::size_t errorSize, const char* what, const char* path, int code) {
    snprintf(error, errorSize, "cannot %s %s: %s", what, path, std::strerror(code));
    return code == EEXIST ? NewFileExists : NewFileFailed;
}

// Puts the temporary file under the target's name, never over a file.
int PlaceNoReplace(const char* temporary, const char* path) {
    if (link(temporary, path) == 0) {
        unlink(temporary);
        return 0;
    }
    const int code = errno;
    if (code != EPERM && code != ENOTSUP && code != EOPNOTSUPP && code != ENOSYS && code != EXDEV) return code;
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

}  // namespace

bool PathExists(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0;
}

NewFileResult WriteNewFile(const char* path, const unsigned char* bytes, std::size_t size, char* error,
                           std::size_t errorSize) {
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s~XXXXXX", path) >= static_cast<int>(sizeof temporary)) {
        return Fail(error, errorSize, "create", path, ENAMETOOLONG);
    }
    const int fd = mkstemp(temporary);
    if (fd < 0) return Fail(error, errorSize, "create a file beside", path, errno);
    // An account file is read and written by its owner and read by the rest, as others are.
    fchmod(fd, 0644);
    const bool written = WriteAll(fd, bytes, size) && fsync(fd) == 0;
    const int writeCode = errno;
    if (close(fd) != 0 || !written) {
        unlink(temporary);
        return Fail(error, errorSize, "write", path, written ? errno : writeCode);
    }
    const int placed = PlaceNoReplace(temporary, path);
    if (placed != 0) {
        unlink(temporary);
        return Fail(error, errorSize, "create", path, placed);
    }
    SyncFolder(path);
    return NewFileWritten;
}
