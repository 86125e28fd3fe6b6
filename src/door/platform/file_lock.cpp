#include "door/platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "door/platform/files.h"

FileLock::Result FileLock::try_lock(const std::string& path, std::string& error) {
    unlock();
    int fd = open_regular_file(path, O_RDWR | O_CREAT, 0664, Links::kRefuse, error);
    if (fd < 0) return Result::kFailed;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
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

void FileLock::unlock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
