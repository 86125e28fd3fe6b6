#include "door/platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

std::string failure(const std::string& what, const std::string& path, int error_number) {
    return what + " " + path + ": " + std::strerror(error_number);
}

// The directory part of a path, for flushing the rename: "." for a bare name.
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes every byte, retrying after signals and short writes; false with
// errno set when the descriptor refuses (ENOSPC on a full disk).
bool write_all(int fd, const char* data, size_t count) {
    size_t written = 0;
    while (written < count) {
        ssize_t n = ::write(fd, data + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Opens a new temporary file beside `path`. The name carries the process id,
// so two nodes saving at once never share one; a file left by a crashed
// process that had the same id is stale and is replaced.
int open_temporary(const std::string& path, std::string& temporary) {
    temporary = path + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 1) return fd;
        if (::unlink(temporary.c_str()) != 0) return -1;
    }
    return -1;
}

}  // namespace

bool replace_file_whole(const std::string& path, const std::string& bytes, std::string& error) {
    std::string temporary;
    int fd = open_temporary(path, temporary);
    if (fd < 0) {
        error = failure("cannot create", temporary, errno);
        return false;
    }
    struct stat old_file;
    if (::stat(path.c_str(), &old_file) == 0) ::fchmod(fd, old_file.st_mode & 07777);

    bool written = write_all(fd, bytes.data(), bytes.size());
    int cause = errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        cause = errno;
        error = failure("cannot flush", temporary, cause);
    } else if (!written) {
        error = failure("cannot write", temporary, cause);
    }
    if (::close(fd) != 0 && written) {
        written = false;
        cause = errno;
        error = failure("cannot close", temporary, cause);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        cause = errno;
        error = failure("cannot rename " + temporary + " to", path, cause);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk once the directory is flushed; a
    // failure here leaves the new file in place, so it is not reported.
    int directory = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool append_whole_line(const std::string& path, const std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = failure("cannot open", path, errno);
        return false;
    }
    ssize_t n;
    do {
        n = ::write(fd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    bool ok = true;
    if (n < 0) {
        error = failure("cannot write to", path, errno);
        ok = false;
    } else if (static_cast<size_t>(n) != bytes.size()) {
        error = "cannot write to " + path + ": only " + std::to_string(n) + " of " +
                std::to_string(bytes.size()) + " bytes written";
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = failure("cannot close", path, errno);
        ok = false;
    }
    return ok;
}
