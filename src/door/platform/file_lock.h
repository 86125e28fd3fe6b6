#pragma once
// An advisory lock on a file (flock), so that visits to one game directory
// from several nodes take turns. The system releases the lock when its holder
// ends, however it ends, so a node that hangs up or is killed never leaves
// the game locked.

#include <cstdint>
#include <string>

class FileLock {
  public:
    enum class Result { kLocked, kBusy, kFailed };
    // A player's visit holds the lock alone; readers of the game (the
    // sysop's bulletins) share it with each other, never with a visit.
    enum class Mode { kExclusive, kShared };
    // How a wait for the lock passes its time, for a waiter that watches
    // other things meanwhile (a door: the caller's line) or keeps its own
    // clock. Without one a wait blocks on the lock alone, by the system's
    // steady clock.
    class Waiting {
      public:
        virtual ~Waiting() = default;
        // Milliseconds from a fixed moment, never going back.
        virtual int64_t milliseconds() = 0;
        // Blocks for at most `timeout_ms`, returning early once `descriptor`
        // is readable (the lock has been handed over). It may end the
        // program; the wait is then given up.
        virtual void pass(int descriptor, int timeout_ms) = 0;
    };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { unlock(); }

    // Takes the lock without waiting; kBusy when another holder has it. The
    // lock file is created when it is missing; it must be a regular file,
    // and a symbolic link in its place is refused, not followed. `error`
    // names the file and the cause on kFailed.
    Result try_lock(const std::string& path, std::string& error, Mode mode = Mode::kExclusive);
    // Takes the lock as try_lock does, or when another holder has it, waits
    // for up to `timeout_ms` for it to be let go. The wait is a place in the
    // system's queue for the lock (a thread of its own blocks in flock), so
    // the lock is ours the moment the holder lets it go, and the wait costs
    // nothing meanwhile. kBusy when the time passed first.
    Result lock_within(const std::string& path, int timeout_ms, std::string& error,
                       Mode mode = Mode::kExclusive, Waiting* waiting = nullptr);
    void unlock();
    bool locked() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
