#include "state/game_lock.h"

#include "door/io/door_input.h"
#include "door/platform/files.h"
#include "door/platform/platform.h"

namespace {

// A node's wait for the lock, by the door's clock, with its caller's line watched.
class CallerWaiting : public FileLock::Waiting {
  public:
    explicit CallerWaiting(Session& session) : session_(session) {}
    int64_t milliseconds() override { return platform.clock->milliseconds(); }
    void pass(int descriptor, int timeout_ms) override {
        door_wait_for_descriptor(session_, descriptor, timeout_ms);
    }

  private:
    Session& session_;
};

FileLock::Result taken(FileLock::Result result) {
    // With the lock held no other node can be in the middle of a save, so
    // every temporary file of the save is a leftover.
    if (result == FileLock::Result::kLocked) remove_stale_temporaries(kSaveFileName);
    return result;
}

}  // namespace

FileLock::Result lock_game(FileLock& lock, std::string& error, int wait_ms) {
    return taken(lock.lock_within(kGameLockName, wait_ms, error));
}

FileLock::Result lock_game(Session& session, FileLock& lock, std::string& error, int wait_ms) {
    CallerWaiting waiting(session);
    return taken(
        lock.lock_within(kGameLockName, wait_ms, error, FileLock::Mode::kExclusive, &waiting));
}
