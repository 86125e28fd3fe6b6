// A preload library for the kill-point tests: it counts the operations by
// which the program changes a file (an open for writing, a write to a file
// so opened, a flush, a rename, a link, a removal, a truncation) and kills
// the program with SIGKILL just before the one numbered THARNWOLD_KILL_AT
// (from 1). THARNWOLD_FAIL_AT instead makes that operation fail without doing
// it, as on a full disk (ENOSPC; EIO for a removal or a change of mode), and
// the program goes on. With THARNWOLD_KILL_LOG set, each counted operation is
// appended to that file as "number operation name", so a test can say where a
// kill or a failure fell. Without either number it only counts and logs.
//
// Only the program's own calls pass through here; what the C library does
// inside itself does not, and neither do writes to descriptors the program
// did not open here (its standard output to the caller, its standard error).

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

long kill_at = -1;
long fail_at = -1;
long counted = 0;
int log_fd = -1;
bool started = false;
constexpr int kTracked = 1024;
bool tracked[kTracked];  // descriptors opened here for writing

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void start() {
    if (started) return;
    started = true;
    if (const char* at = getenv("THARNWOLD_KILL_AT")) kill_at = strtol(at, nullptr, 10);
    if (const char* at = getenv("THARNWOLD_FAIL_AT")) fail_at = strtol(at, nullptr, 10);
    if (const char* path = getenv("THARNWOLD_KILL_LOG")) {
        auto real_open = next<int (*)(const char*, int, ...)>("open");
        log_fd = real_open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

// One more operation on `what`; the program dies before it when its number
// has come. False when it is to fail instead: the caller then returns -1 with
// errno set to `failure` and does nothing.
bool operation(const char* op, const char* what, int failure = ENOSPC) {
    start();
    ++counted;
    if (log_fd >= 0) {
        char line[600];
        int n = snprintf(line, sizeof line, "%ld %s %s\n", counted, op, what ? what : "");
        if (n > 0) {
            auto real_write = next<ssize_t (*)(int, const void*, size_t)>("write");
            ssize_t ignored = real_write(log_fd, line, static_cast<size_t>(n));
            (void)ignored;
        }
    }
    if (counted == kill_at) kill(getpid(), SIGKILL);
    if (counted != fail_at) return true;
    errno = failure;
    return false;
}

bool writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0 ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

void track(int fd, bool writing) {
    if (fd >= 0 && fd < kTracked) tracked[fd] = writing;
}

bool is_tracked(int fd) {
    return fd >= 0 && fd < kTracked && tracked[fd];
}

char descriptor_name[32];
const char* fd_name(int fd) {
    snprintf(descriptor_name, sizeof descriptor_name, "fd %d", fd);
    return descriptor_name;
}

mode_t mode_of(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

// An open, counted when it may write; the descriptor it gives is followed.
template <typename Open>
int counted_open(const char* path, int flags, Open real_open) {
    bool writing = writes(flags);
    if (writing && !operation("open", path)) return -1;
    int fd = real_open();
    track(fd, writing);
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return counted_open(path, flags, [&] {
        return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
    });
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return counted_open(path, flags, [&] {
        return next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
    });
}

int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return counted_open(path, flags, [&] {
        return next<int (*)(int, const char*, int, ...)>("openat")(directory, path, flags, mode);
    });
}

int close(int fd) {
    track(fd, false);
    return next<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (is_tracked(fd) && !operation("write", fd_name(fd))) return -1;
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    if (is_tracked(fd) && !operation("write", fd_name(fd))) return -1;
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (is_tracked(fd) && !operation("write", fd_name(fd))) return -1;
    return next<ssize_t (*)(int, const struct iovec*, int)>("writev")(fd, parts, count);
}

int fsync(int fd) {
    if (!operation("fsync", fd_name(fd))) return -1;
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    if (!operation("fsync", fd_name(fd))) return -1;
    return next<int (*)(int)>("fdatasync")(fd);
}

int ftruncate(int fd, off_t length) {
    if (!operation("truncate", fd_name(fd))) return -1;
    return next<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int fchmod(int fd, mode_t mode) {
    if (!operation("chmod", fd_name(fd), EIO)) return -1;
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int rename(const char* from, const char* to) {
    if (!operation("rename", to)) return -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_directory, const char* from, int to_directory, const char* to) {
    if (!operation("rename", to)) return -1;
    return next<int (*)(int, const char*, int, const char*)>("renameat")(from_directory, from,
                                                                         to_directory, to);
}

int link(const char* from, const char* to) {
    if (!operation("link", to)) return -1;
    return next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    if (!operation("link", to)) return -1;
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(
        from_directory, from, to_directory, to, flags);
}

int unlink(const char* path) {
    if (!operation("unlink", path, EIO)) return -1;
    return next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int directory, const char* path, int flags) {
    if (!operation("unlink", path, EIO)) return -1;
    return next<int (*)(int, const char*, int)>("unlinkat")(directory, path, flags);
}

int remove(const char* path) {
    if (!operation("unlink", path, EIO)) return -1;
    return next<int (*)(const char*)>("remove")(path);
}

}  // extern "C"
