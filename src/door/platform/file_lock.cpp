#include "door/platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "door/platform/files.h"

FileLock::Result FileLock::try_lock(const std::string& path, std::string& error, Mode mode) {
    unlock();
    int fd = open_regular_file(path, O_RDWR | O_CREAT, 0664, Links::kRefuse, error);
    if (fd < 0) return Result::kFailed;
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
