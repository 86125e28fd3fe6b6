#pragma once
// An advisory lock on a file (flock), so that visits to one game directory
// from several nodes take turns. The system releases the lock when its holder
// ends, however it ends, so a node that hangs up or is killed never leaves
// the game locked.

#include <string>

class FileLock {
  public:
    enum class Result { kLocked, kBusy, kFailed };
    // A player's visit holds the lock alone; readers of the game (the
    // sysop's bulletins) share it with each other, never with a visit.
    enum class Mode { kExclusive, kShared };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { unlock(); }

    // Takes the lock without waiting; kBusy when another holder has it. The
    // lock file is created when it is missing; it must be a regular file,
    // and a symbolic link in its place is refused, not followed. `error`
    // names the file and the cause on kFailed.
    Result try_lock(const std::string& path, std::string& error, Mode mode = Mode::kExclusive);
    // Tries again every 50 milliseconds, for up to `timeout_ms`, while
    // another holder has the lock.
    Result lock_within(const std::string& path, int timeout_ms, std::string& error,
                       Mode mode = Mode::kExclusive);
    void unlock();
    bool locked() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
