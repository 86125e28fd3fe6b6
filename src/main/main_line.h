#pragma once
// The game's main line: banner, terminal detection, the world on disk, and the
// main menu until the caller leaves.

#include "door/session.h"
#include "state/dice.h"
#include "state/game_lock.h"
#include "state/game_state.h"

// The call's game, for the caller of `session`, on `world` (loaded from disk
// for each visit and the scoreboard) with `dice`, which run on from visit to
// visit: one call is one process, so the sequence runs from its start for the
// whole call.
void tharnwold_main_line(Session& session, GameState& world, Dice& dice);
