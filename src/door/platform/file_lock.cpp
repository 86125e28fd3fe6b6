#include "door/platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

FileLock::Result FileLock::try_lock(const std::string& path, std::string& error, Mode mode) {
    unlock();
    // A shared lock needs only to read the lock file, so a reader that may
    // not write the game directory can still take it once the file exists.
    int fd = mode == Mode::kShared ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::kFailed;
    }
    for (;;) {
        if (::flock(fd, (mode == Mode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::kLocked;
        }
        if (errno == EINTR) continue;
        int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) return Result::kBusy;
        error = "cannot lock " + path + ": " + std::strerror(cause);
        return Result::kFailed;
    }
}

FileLock::Result FileLock::lock_within(const std::string& path, int timeout_ms, std::string& error,
                                       Mode mode) {
    const struct timespec step = {0, 50 * 1000000L};
    for (int waited = 0;; waited += 50) {
        Result result = try_lock(path, error, mode);
        if (result != Result::kBusy || waited >= timeout_ms) return result;
        nanosleep(&step, nullptr);
    }
}

void FileLock::unlock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
