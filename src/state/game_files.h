#pragma once
// The names of the game's own files, always in the game's working directory.

// The world (state/game_state.h) and the lock that lets one node at a time
// change it (state/game_lock.h).
inline constexpr const char* kSaveFileName = "GAMEDAT.MAP";
inline constexpr const char* kGameLockName = "GAMEDAT.LCK";
// The turns in progress and the turns cut off that their players have not
// been told of yet (state/turn_record.h).
inline constexpr const char* kTurnRecordName = "GAMEDAT.TRN";
// The record of a new game in progress (state/new_game.h).
inline constexpr const char* kNewGameRecordName = "GAMEDAT.NEW";
