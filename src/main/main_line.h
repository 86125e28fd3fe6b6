#pragma once
// The game's main line: banner, terminal detection, the world on disk, and the
// main menu until the caller leaves.

// The save file, always in the game's working directory.
constexpr const char* kSaveFileName = "GAMEDAT.MAP";
// The lock of the game directory. Visits to the game from several nodes on
// one game directory take turns: each holds the lock from sign-in to the save.
constexpr const char* kLockFileName = "GAMEDAT.LCK";

bool detect_rip();
void tharnwold_main_line();
