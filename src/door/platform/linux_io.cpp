/*
 * Wraps read, write and poll so that an interrupting signal causes a retry instead of an error,
 * and prepares descriptors and terminal settings for raw bytes. The timed calls turn their timeout
 * into a deadline on the monotonic clock, so retries share one budget.
 */
#include "door/platform/linux_io.h"

#include <errno.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

ssize_t io_read(int fd, void* buffer, size_t count) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, count);
        if (n >= 0 || errno != EINTR) return n;
    }
}

long long io_monotonic_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int io_poll(struct pollfd* fds, nfds_t count, int timeout_ms) {
    // A negative timeout waits without limit, and its deadline is never consulted.
    long long deadline = io_monotonic_ms() + (timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        int n = ::poll(fds, count, timeout_ms);
        if (n >= 0 || errno != EINTR) return n;
        if (timeout_ms >= 0) {
            long long left = deadline - io_monotonic_ms();
            if (left <= 0) return 0;
            // Interrupted 300 ms into a 1000 ms wait, the next poll gets 700.
            timeout_ms = static_cast<int>(left);
        }
    }
}

ssize_t io_write_all(int fd, const void* bytes, size_t count, int timeout_ms) {
    const char* data = static_cast<const char*>(bytes);
    size_t written = 0;
    long long deadline = io_monotonic_ms() + timeout_ms;
    while (written < count) {
        ssize_t n = ::write(fd, data + written, count - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        // Time is checked only after a write takes nothing, so even a zero timeout makes one
        // attempt; running out returns the partial count.
        long long left = deadline - io_monotonic_ms();
        if (left <= 0) break;
        struct pollfd p = {fd, POLLOUT, 0};
        int ready = io_poll(&p, 1, static_cast<int>(left));
        // With POLLOUT also set, the loop writes again and lets errno decide.
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (p.revents & POLLOUT) == 0)
            return -1;
    }
    return static_cast<ssize_t>(written);
}

bool io_set_nonblocking(int fd, bool on) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

void io_raw_settings(struct termios& raw) {
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a multi-bit field, so it is cleared before CS8 is set.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
}
