#pragma once
// Player sign-in and the daily turn allowance (the main menu's G).

#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "rules/turn_view.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"

struct Session;

// What sign-in decided for the caller: the slot, and whether a turn is to be
// played or which screen says why not.
struct SignIn {
    int16_t player = 0;  // 0 when the caller could not join
    bool turn = false;
    SignInScreen screen = SignInScreen::kGameFull;  // when there is no turn
};

// What sign-in would decide for the caller `name` on `world` on `today` with
// the day's `turns_per_day`, changing nothing and drawing no dice: a newcomer who finds
// a free slot is taken to play (the search for a starting square may still
// find the game full).
SignIn sign_in_outlook(const GameState& world, const std::string& name, int16_t turns_per_day,
                       const CalendarDate& today);
// Whether a visit with this outlook leaves the world as it is: a full game, a
// won game and a day's turns used up change nothing, so such a visit needs
// neither the game's lock nor a save.
bool visit_changes_nothing(const SignIn& outlook);

// Signs the caller in on `world`: a newcomer joins (drawing the starting
// square), a player who holds nothing is marked "LOSER", and a new day
// (`today` is not the slot's last day) brings the session's TURNS setting of
// fresh turns. Shows nothing.
SignIn sign_in(Session& session, GameState& world, Dice& dice, const CalendarDate& today);
// The screen of a sign-in without a turn, then its key.
void show_sign_in_screen(Session& session, const GameState& world, SignInScreen screen);
// The turn of the signed-in player, counted off once it is over; its news is
// added to `news`. The turn is marked in the session's call record until the
// main line has saved it. The slot's last day is read from `clock` when the
// turn ends (a turn that runs past midnight was played on the new day).
void play_turn(Session& session, GameState& world, Dice& dice, NewsLog& news, int16_t player,
               Clock& clock);

// One whole visit of the caller to the world: sign-in, then the turn or the
// screen that says why there is none. Returns the slot signed in, 0 when none
// (the game was full). The days come from `clock`.
int16_t enter_game(Session& session, GameState& world, Dice& dice, NewsLog& news, Clock& clock);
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
// Fresh turns on a new day (`today` is not the slot's last day),
// `turns_per_day` of them; true when one is left.
bool turn_available(GameState& world, int16_t slot, int16_t turns_per_day,
                    const CalendarDate& today);
// The turns the slot has left on `today`: all of the day's turns when its
// last turn was on another day (the year is not compared), else what it kept,
// but never more than the day's turns.
int16_t turns_left_today(const PlayerSlot& slot, const CalendarDate& today, int16_t turns_per_day);
