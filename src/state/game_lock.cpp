#include "state/game_lock.h"

#include "door/platform/files.h"
#include "state/new_game.h"
#include "state/news_log.h"
#include "state/season_file.h"
#include "state/turn_record.h"

namespace {

// The game's files that are replaced whole, and so may have a temporary
// file beside them after a kill.
constexpr const char* kReplacedFiles[] = {kSaveFileName, kEventLogName, kTurnRecordName,
                                          kNewGameRecordName, kSeasonFileName};

// Whether a writer of the game was cut off half-way and left something to
// settle. With the lock held by readers only, no writer is at work, so any
// temporary file beside the game's files is a leftover.
bool game_files_unsettled() {
    for (const char* name : kReplacedFiles)
        if (has_temporaries(name)) return true;
    return turn_in_progress_on_disk() || new_game_cut_off();
}

}  // namespace

FileLock::Result lock_game(FileLock& lock, std::string& error, int wait_ms,
                           FileLock::Waiting* waiting) {
    FileLock::Result result =
        lock.lock_within(kGameLockName, wait_ms, error, FileLock::Mode::kExclusive, waiting);
    if (result != FileLock::Result::kLocked) return result;
    // With the lock held no other node can be in the middle of a save, so
    // every temporary file of the game's files is a leftover, a turn in
    // progress was cut off or saved, and a new game that is half done was
    // cut off.
    for (const char* name : kReplacedFiles) remove_stale_temporaries(name);
    // A turn cut off comes first: its record belongs to the game on disk,
    // which a new game cut off after it may not have replaced yet.
    GameFileResult turn = settle_turn_record();
    if (!turn.done()) {
        lock.unlock();
        error = "the turn played before cannot be settled: " + turn.cause;
        return FileLock::Result::kFailed;
    }
    GameFileResult settled = settle_new_game();
    if (!settled.done()) {
        lock.unlock();
        error = "the new game begun before cannot be finished or undone: " + settled.cause;
        return FileLock::Result::kFailed;
    }
    return result;
}

FileLock::Result lock_game_to_read(FileLock& lock, std::string& error, int wait_ms) {
    FileLock::Result result =
        lock.lock_within(kGameLockName, wait_ms, error, FileLock::Mode::kShared);
    if (result != FileLock::Result::kLocked || !game_files_unsettled()) return result;
    lock.unlock();
    return lock_game(lock, error, wait_ms);
}
