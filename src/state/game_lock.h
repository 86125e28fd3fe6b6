#pragma once
// The world on disk and the lock that lets one node at a time change it.
// GAMEDAT.MAP is written only while GAMEDAT.LCK is held: after a visit (G),
// when a first start makes the world, and by any other command that changes
// the world.

#include <string>

#include "door/platform/file_lock.h"

// The save file and its lock, always in the game's working directory.
inline constexpr const char* kSaveFileName = "GAMEDAT.MAP";
inline constexpr const char* kGameLockName = "GAMEDAT.LCK";

// Takes the game's lock, waiting up to `wait_ms` (0: trying once) for
// another holder to let it go; the lock is ours the moment it is let go.
// kBusy when the time passed first, kFailed (with `error` naming the file
// and the cause) when the lock file cannot be made or locked, or is a
// symbolic link. Once the lock is held, whatever a save killed half-way left
// beside GAMEDAT.MAP is removed. `waiting` says how the wait passes its time
// (a node with a caller: CallerLineWaiting, which watches the line).
FileLock::Result lock_game(FileLock& lock, std::string& error, int wait_ms = 0,
                           FileLock::Waiting* waiting = nullptr);
