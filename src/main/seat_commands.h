#pragma once
// The sysop's commands about the ten seats: the list of players (--players,
// --players --tsv) and a seat freed by hand (--remove-player NAME|SEAT).

#include <string>

#include "door/call/call_info.h"
#include "door/platform/platform.h"
#include "main/sysop_outcome.h"

// The seats' lines, read under the lock shared with the other readers: as a
// table for a person, or as tab-separated values with a header line for a
// script (`tsv`). Turns left are counted for `today` with the TURNS setting.
Outcome list_players(const DoorSettings& settings, const CalendarDate& today, bool tsv,
                     SysopMessages& messages);

// Frees the seat `who` names: a seat letter A..J (or number 1..10), or a
// player's name as the door matches names (without regard to case, on their
// first 20 characters). Refused, changing nothing, when it names no player or
// more than one seat, or while a player is in the game.
Outcome remove_player(const std::string& who, SysopMessages& messages);
