#pragma once
// The Linux system calls the door uses, in one place, so that their error
// paths (EINTR, short writes, hang-ups) are handled once and can be tested.

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

// read() that retries on EINTR; returns bytes read, 0 at end of file, -1 on
// error (EAGAIN included: nothing there now).
ssize_t io_read(int fd, void* buffer, size_t count);
// Writes all of `count` bytes to a descriptor, waiting with poll() at most
// `timeout_ms` in all for it to take them. Returns the bytes written; -1 when
// the other end is gone (EPIPE, EIO, hang-up).
ssize_t io_write_all(int fd, const void* bytes, size_t count, int timeout_ms);
// poll() that retries on EINTR until the timeout is used up; returns as poll().
int io_poll(struct pollfd* fds, nfds_t count, int timeout_ms);
bool io_set_nonblocking(int fd, bool on);
// Terminal settings for raw bytes: no echo, no line editing, no keys that
// raise signals or stop output, no output processing, 8 bits, one byte reads.
void io_raw_settings(struct termios& settings);
// Milliseconds of a steady clock, for timeouts.
long long io_monotonic_ms();

// What a line knows of its input since the waiter last looked at it, so that
// it reads only when there may be bytes: the waiter's poll found bytes or a
// hang-up (kReady: a read will not block), or found nothing, or a read took
// all there was (kEmpty: nothing to read until the next wait), or nothing is
// known (kUnknown: the line must look for itself).
enum class LineInput { kUnknown, kReady, kEmpty };
// What a line knows after a read of `got` bytes (0: nothing was there) into
// `capacity`: a short read took all there was; a full one may have left more.
inline LineInput after_read(size_t got, size_t capacity) {
    return got < capacity ? LineInput::kEmpty : LineInput::kUnknown;
}
