#pragma once
// The end of a game and the beginning of the next, as --new-game, the end of
// a season and the restart after a win all make it, while the caller holds
// the game's lock:
//
//   1. The old GAMEDAT.MAP and EVENTS.DAT are kept under dated names
//      (GAMEDAT-2024-05-14.MAP, EVENTS-2024-05-14.DAT, then -2, -3 ...).
//   2. The new world, made from the seed, is written whole over GAMEDAT.MAP:
//      until then nothing of the old game has changed, and a failure takes
//      the kept names back.
//   3. EVENTS.DAT starts empty; SEASON.DAT says the new game began today.
//   4. The old game's record is appended to HALLFAME.DAT.

#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "main/sysop_outcome.h"
#include "state/hall_of_fame.h"

// Ends the game on disk (how: `end`, or a win when a player has won) and
// begins one on the world of `seed`; `report` says what was kept (one line,
// in code page 437: "A new game has begun, on the world of seed 7. The old
// game is kept as ..."). A failure before the new world is in leaves the old game
// whole and going on; one after it says what the new game lacks.
Outcome end_game(HallRecord::End end, uint32_t seed, const CalendarDate& today,
                 std::string& report);
