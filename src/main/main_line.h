#pragma once
// The game's main line: banner, terminal detection, the world on disk, and the
// main menu until the caller leaves.

#include "state/game_lock.h"

void tharnwold_main_line();
