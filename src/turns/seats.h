#pragma once
// The ten seats as the sysop sees them: who holds each, how each stands, and
// a seat freed for the next newcomer (by the sysop, or by the purge of seats
// whose player stayed away).

#include <array>
#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "state/game_state.h"
#include "state/hall_of_fame.h"

enum class SeatStanding {
    kFree,      // "none", "INACTIVE": the next newcomer takes it
    kActive,    // "ACTIVE"
    kDefeated,  // "LOSER"
    kOther,     // anything else a save may hold
};

SeatStanding seat_standing(const PlayerSlot& slot);

// What a seat holds on the map: squares with a settlement, and units (each
// ship's cargo counts as a unit of its own).
struct SeatHoldings {
    int settlements = 0;
    int units = 0;
};
std::array<SeatHoldings, kPlayerSlots> seat_holdings(const GameState& world);

// Frees seat `slot` (1..10) as a new world leaves it: the player's units,
// their cargo included, are gone; their settlements, keeps, mills and other
// ground stay on the map as nobody's, for anyone to take.
void free_seat(GameState& world, int slot);

// The news line of a seat freed: the player's name (control bytes shown as
// "?", so the line stays one line), then `how`.
std::string seat_freed_news(const PlayerSlot& slot, const std::string& how);

// The seat that has won the game: an active player with no other active
// player left and at least one defeated; 0 when nobody has.
int winning_seat(const GameState& world);

// The hall of fame's record of `world` as its game ends on `ended`: the
// winner alone when a player has won (and the end is a win, whatever made
// the game end), else the leaders by settlements (then units, then the seat's
// order), at most three, who hold a settlement.
HallRecord hall_record_of(const GameState& world, const std::optional<CalendarDate>& begun,
                          const CalendarDate& ended, HallRecord::End end);
