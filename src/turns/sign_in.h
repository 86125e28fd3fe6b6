#pragma once
// Player sign-in and the daily turn allowance (the main menu's G).

#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "state/dice.h"
#include "state/game_state.h"

struct Session;

// One visit of the caller to the world: sign-in (joining when the name is
// new), then the turn or the screen that says why there is none. A turn that
// begins is marked in the session's call record until the main line has
// saved it. The day's turns are the session's TURNS setting. The dates a slot
// keeps come from `clock`: the day of sign-in, and the day a turn ends.
// Returns the slot signed in, 0 when none (the game was full).
int16_t enter_game(Session& session, GameState& world, Dice& dice, Clock& clock);
bool player_known(const GameState& world, const std::string& name);
int16_t find_player(const GameState& world, const std::string& name);
// The highest free slot, given a starting square of free land; 0 when no
// slot is free or no free land was found.
int16_t join_game(GameState& world, Dice& dice);
// A fresh slot for the caller: the name in capitals, cut to 20 characters,
// and the day's `turns_per_day` turns.
void init_player_slot(GameState& world, int16_t slot, const std::string& caller_name,
                      int16_t turns_per_day, const CalendarDate& today);
bool player_alive(const GameState& world, int16_t slot);
bool game_won(const GameState& world, int16_t slot);
// Fresh turns on a new day (`today` is not the slot's last day), `turns_per_day`
// of them; true when one is left.
bool turn_available(GameState& world, int16_t slot, int16_t turns_per_day,
                    const CalendarDate& today);
// The turns the slot has left on `today`: all of the day's turns when its
// last turn was on another day (the year is not compared), else what it kept.
int16_t turns_left_today(const PlayerSlot& slot, const CalendarDate& today, int16_t turns_per_day);
