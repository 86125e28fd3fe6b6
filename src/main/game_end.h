#pragma once
// The end of a game and the beginning of the next, as --new-game, the end of
// a season and the restart after a win all make it, while the caller holds
// the game's lock alone: the old game's record for the hall of fame is made
// from the world and the season on disk, and the new game begins all or
// nothing (state/new_game.h), its last steps finished by the next lock when
// they are cut off.

#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "main/sysop_outcome.h"
#include "state/hall_of_fame.h"

// Ends the game on disk (how: `end`, or a win when a player has won) and
// begins one on the world of `seed`; `report` says what was kept (one line,
// in code page 437: "A new game has begun, on the world of seed 7. The old
// game is kept as ..."). A failure before the new world is in leaves the old
// game whole and going on; one after it says what is left to finish.
Outcome end_game(HallRecord::End end, uint32_t seed, const CalendarDate& today,
                 std::string& report);
