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

ReadResult read_file_part(const std::string& path, FilePart part, size_t limit, std::string& bytes,
                          bool& whole, std::string& error) {
    bytes.clear();
    whole = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::kMissing;
        error = failure("cannot open", path, errno);
        return ReadResult::kFailed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        ::close(fd);
        return ReadResult::kFailed;
    }
    size_t size = static_cast<size_t>(info.st_size);
    size_t wanted = size < limit ? size : limit;
    off_t from = part == FilePart::kEnd ? static_cast<off_t>(size - wanted) : 0;
    bytes.resize(wanted);
    size_t got = 0;
    while (got < wanted) {
        ssize_t n = ::pread(fd, bytes.data() + got, wanted - got, from + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure("cannot read", path, errno);
            ::close(fd);
            return ReadResult::kFailed;
        }
        if (n == 0) break;  // the file shrank while it was read
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    whole = got == size;
    return ReadResult::kRead;
}

KeepResult keep_file_as(const std::string& path, const std::string& kept_path, std::string& error) {
    if (::link(path.c_str(), kept_path.c_str()) == 0) return KeepResult::kKept;
    if (errno == EEXIST) return KeepResult::kNameTaken;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP &&
        errno != ENOSYS) {
        error = failure("cannot keep " + path + " as", kept_path, errno);
        return KeepResult::kFailed;
    }
    // No links here (a FAT or network file system): a copy of its bytes.
    int from = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) {
        error = failure("cannot open", path, errno);
        return KeepResult::kFailed;
    }
    int to = ::open(kept_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (to < 0) {
        int cause = errno;
        ::close(from);
        if (cause == EEXIST) return KeepResult::kNameTaken;
        error = failure("cannot create", kept_path, cause);
        return KeepResult::kFailed;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure("cannot read", path, errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!write_all(to, buffer, static_cast<size_t>(n))) {
            error = failure("cannot write", kept_path, errno);
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(to) != 0) {
        error = failure("cannot flush", kept_path, errno);
        ok = false;
    }
    if (::close(to) != 0 && ok) {
        error = failure("cannot close", kept_path, errno);
        ok = false;
    }
    ::close(from);
    if (!ok) ::unlink(kept_path.c_str());
    return ok ? KeepResult::kKept : KeepResult::kFailed;
}
