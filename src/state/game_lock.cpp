#include "state/game_lock.h"

#include "door/platform/files.h"

FileLock::Result lock_game(FileLock& lock, std::string& error, int wait_ms,
                           FileLock::Waiting* waiting) {
    FileLock::Result result =
        lock.lock_within(kGameLockName, wait_ms, error, FileLock::Mode::kExclusive, waiting);
    // With the lock held no other node can be in the middle of a save, so
    // every temporary file of the save is a leftover.
    if (result == FileLock::Result::kLocked) remove_stale_temporaries(kSaveFileName);
    return result;
}
