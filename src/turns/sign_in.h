#pragma once
// Player sign-in and the daily turn allowance (the main menu's G).

#include <cstdint>
#include <string>

#include "state/dice.h"
#include "state/game_state.h"

class Clock;
struct CalendarDate;
struct Session;

// One visit of the caller to the world: sign-in (joining when the name is
// new), then the turn or the screen that says why there is none. A turn that
// begins is marked in the session's call record until the main line has
// saved it. The dates a slot keeps come from `clock`: the day of sign-in, and
// the day a turn ends. Returns the slot signed in, 0 when none (the game was
// full).
int16_t enter_game(Session& session, GameState& world, Dice& dice, Clock& clock);
bool player_known(const GameState& world, const std::string& name);
int16_t find_player(const GameState& world, const std::string& name);
// The highest free slot, given a starting square of free land; 0 when no
// slot is free or no free land was found.
int16_t join_game(GameState& world, Dice& dice);
// A fresh slot for the caller: the name in capitals, cut to 20 characters.
void init_player_slot(GameState& world, int16_t slot, const std::string& caller_name,
                      const CalendarDate& today);
bool player_alive(const GameState& world, int16_t slot);
bool game_won(const GameState& world, int16_t slot);
// Three fresh turns on a new day; true when one is left.
bool turn_available(GameState& world, int16_t slot, const CalendarDate& today);
