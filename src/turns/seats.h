#pragma once
// The ten seats as the sysop sees them: who holds each, how each stands, and
// a seat freed for the next newcomer (by the sysop, or by the purge of seats
// whose player stayed away).

#include <array>
#include <cstdint>
#include <string>

#include "state/game_state.h"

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
