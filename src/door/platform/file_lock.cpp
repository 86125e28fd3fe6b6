#include "door/platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "door/platform/files.h"
#include "door/platform/linux_io.h"

namespace {

int lock_operation(FileLock::Mode mode) {
    return mode == FileLock::Mode::kShared ? LOCK_SH : LOCK_EX;
}

// flock without waiting: 0 when taken, else the cause (EWOULDBLOCK: another
// holder has it).
int flock_now(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// The signal that takes a waiting thread out of its flock: its handler does
// nothing and is installed without SA_RESTART, so the flock returns EINTR.
// Only a lock's own waiting thread ever receives it.
int leave_signal() {
    return SIGRTMIN;
}

void on_leave_signal(int) {}

void install_leave_handler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = on_leave_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(leave_signal(), &action, nullptr);
    });
}

// How long the door waits, each time, for a waiting thread to take the
// signal to leave. It leaves at the first signal unless the signal came just
// before the thread entered flock; then the next one takes it out.
constexpr int kLeaveRetryMs = 10;

// A place in the system's queue for a lock: a thread of its own blocks in
// flock until the lock is given to it (or it is asked to leave), then makes
// `descriptor()` readable. The door waits on that descriptor with whatever
// else it watches.
class QueuedWait {
  public:
    QueuedWait(int fd, int operation) : fd_(fd), operation_(operation) {
        done_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (done_ < 0) {
            outcome_ = errno;
            return;
        }
        install_leave_handler();
        // The thread takes no signal but the one to leave: the door's own
        // signals (a hang-up, a stop from the BBS) reach the door's thread.
        sigset_t only_leave, before;
        sigfillset(&only_leave);
        sigdelset(&only_leave, leave_signal());
        pthread_sigmask(SIG_SETMASK, &only_leave, &before);
        int cause = pthread_create(&thread_, nullptr, &QueuedWait::run, this);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (cause != 0) {
            outcome_ = cause;
            return;
        }
        running_ = true;
    }
    ~QueuedWait() {
        finish();
        if (done_ >= 0) ::close(done_);
    }
    QueuedWait(const QueuedWait&) = delete;
    QueuedWait& operator=(const QueuedWait&) = delete;

    bool waiting() const { return running_; }
    int descriptor() const { return done_; }
    // The wait has ended: the lock was given, or flock failed.
    bool ended() const {
        if (!running_) return true;
        struct pollfd p = {done_, POLLIN, 0};
        return io_poll(&p, 1, 0) > 0;
    }
    // Ends the wait, taking the thread out of the queue if it is still in it.
    // 0 when the lock was given (also just as it was asked to leave), EINTR
    // when it left without it, else the cause of the failure.
    int finish() {
        if (!running_) return outcome_;
        leaving_.store(true);
        while (!ended()) {
            pthread_kill(thread_, leave_signal());
            struct pollfd p = {done_, POLLIN, 0};
            io_poll(&p, 1, kLeaveRetryMs);
        }
        pthread_join(thread_, nullptr);
        running_ = false;
        return outcome_;
    }

  private:
    static void* run(void* self) {
        auto* wait = static_cast<QueuedWait*>(self);
        int outcome = EINTR;
        while (!wait->leaving_.load()) {
            if (::flock(wait->fd_, wait->operation_) == 0) {
                outcome = 0;
                break;
            }
            if (errno != EINTR) {
                outcome = errno;
                break;
            }
        }
        wait->outcome_ = outcome;  // read after the join
        uint64_t one = 1;
        ssize_t ignored = ::write(wait->done_, &one, sizeof one);
        (void)ignored;
        return nullptr;
    }

    int fd_;
    int operation_;
    int done_ = -1;
    pthread_t thread_{};
    bool running_ = false;
    std::atomic<bool> leaving_{false};
    int outcome_ = EINTR;
};

// The system's steady clock and a plain wait on the lock, for a waiter that
// watches nothing else (the sysop's commands).
class PlainWaiting : public FileLock::Waiting {
  public:
    int64_t milliseconds() override { return io_monotonic_ms(); }
    void pass(int descriptor, int timeout_ms) override {
        struct pollfd p = {descriptor, POLLIN, 0};
        io_poll(&p, 1, timeout_ms);
    }
};

}  // namespace

FileLock::Result FileLock::try_lock(const std::string& path, std::string& error, Mode mode) {
    return lock_within(path, 0, error, mode);
}

FileLock::Result FileLock::lock_within(const std::string& path, int timeout_ms, std::string& error,
                                       Mode mode, Waiting* waiting) {
    unlock();
    // Closed on every way out but the lock taken, after any waiting thread
    // has let go of it (the thread is ended first, also when `pass` ends the
    // program).
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } file{open_regular_file(path, O_RDWR | O_CREAT, 0664, Links::kRefuse, error)};
    if (file.fd < 0) return Result::kFailed;
    int cause = flock_now(file.fd, lock_operation(mode));
    if (cause == EWOULDBLOCK && timeout_ms > 0) {
        PlainWaiting plain;
        if (waiting == nullptr) waiting = &plain;
        QueuedWait queued(file.fd, lock_operation(mode));
        // A thread that cannot be started leaves the lock busy, as if the
        // time had passed: the caller is told to try again.
        if (queued.waiting()) {
            int64_t deadline = waiting->milliseconds() + timeout_ms;
            for (;;) {
                int64_t left = deadline - waiting->milliseconds();
                if (queued.ended() || left <= 0) break;
                waiting->pass(queued.descriptor(), static_cast<int>(left));
            }
            cause = queued.finish();
            if (cause == EINTR) cause = EWOULDBLOCK;
        }
    }
    if (cause == 0) {
        fd_ = file.fd;
        file.fd = -1;
        return Result::kLocked;
    }
    if (cause == EWOULDBLOCK) return Result::kBusy;
    error = "cannot lock " + path + ": " + std::strerror(cause);
    return Result::kFailed;
}

void FileLock::unlock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
