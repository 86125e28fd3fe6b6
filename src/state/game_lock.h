#pragma once
// The world on disk and the lock that lets one node at a time change it.
// GAMEDAT.MAP is written only while GAMEDAT.LCK is held: after a visit (G),
// when a first start makes the world, and by any other command that changes
// the world.

#include <string>

#include "door/platform/file_lock.h"
#include "state/game_files.h"

// Takes the game's lock, waiting up to `wait_ms` (0: trying once) for
// another holder to let it go; the lock is ours the moment it is let go.
// kBusy when the time passed first, kFailed (with `error` naming the file
// and the cause) when the lock file cannot be made or locked, or is a
// symbolic link. Once the lock is held, whatever a save killed half-way left
// beside the game's files is removed, what became of a turn that was in
// progress is settled (state/turn_record.h), and a new game cut off half-way
// is finished or undone (state/new_game.h); when that fails the lock is let go
// again and the answer is kFailed with the cause. `waiting` says how the wait passes its time
// (a node with a caller: CallerLineWaiting, which watches the line).
FileLock::Result lock_game(FileLock& lock, std::string& error, int wait_ms = 0,
                           FileLock::Waiting* waiting = nullptr);

// Takes the game's lock to read the game, shared with other readers (the
// sysop's bulletins, the list of players), waiting up to `wait_ms` for a
// visit to end. When a node or a command was cut off half-way through its
// writing, the lock is taken alone instead, as lock_game takes it, so that
// what was left half done is settled before the game is read.
FileLock::Result lock_game_to_read(FileLock& lock, std::string& error, int wait_ms);
