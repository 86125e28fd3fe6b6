#pragma once
// The game's main line: banner, terminal detection, the world on disk, and the
// main menu until the caller leaves.

// The save file, always in the game's working directory.
constexpr const char* kSaveFileName = "GAMEDAT.MAP";

void tharnwold_main_line();
