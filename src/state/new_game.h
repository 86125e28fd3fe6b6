#pragma once
// A new game in the game directory, all or nothing: the old game kept under
// dated names ("GAMEDAT-2024-05-14.MAP" and "EVENTS-2024-05-14.DAT", then
// "-2", "-3" ... for more games that day), the new world written, the news
// log emptied, SEASON.DAT told that the new game begins today, and the old
// game's line added to the hall of fame (HALLFAME.DAT). A record of the new game, GAMEDAT.NEW, is
// written before anything is changed and removed when all is done; a new game cut off between the
// two (a kill, a power cut) is finished or undone by the next node or command that takes the game's
// lock (lock_game): finished when the new world is in place, else undone, so the dated copies never
// stay beside a game that goes on, and a new world never carries the old news.

#include <cstdint>
#include <string>
#include <vector>

#include "door/platform/platform.h"
#include "state/file_result.h"
#include "state/game_files.h"

struct NewGameResult {
    enum class Stage {
        kDone,       // the new game has begun and is whole
        kKeeping,    // the old game could not be kept: nothing was changed
        kWorld,      // the new world could not be written: the old game goes on
        kFinishing,  // the new game has begun, but its last steps failed
    };
    Stage stage = Stage::kDone;
    std::string cause;              // when not done
    std::vector<std::string> kept;  // the dated names the old game is kept under
};

// Ends the game in the working directory and begins a new one on the world
// of `seed`, keeping the old game under names dated `today`; `hall_line` is
// the old game's line for HALLFAME.DAT ("" for none). The caller holds the
// game's lock alone. kFinishing leaves the record in place, and the next
// lock_game finishes the new game.
NewGameResult begin_new_game(uint32_t seed, const CalendarDate& today,
                             const std::string& hall_line = "");

// Whether a new game was cut off half-way (its record is there).
bool new_game_cut_off();

// Finishes or undoes a new game that was cut off; nothing when there is
// none. Only while the game's lock is held alone (lock_game calls it).
GameFileResult settle_new_game();
