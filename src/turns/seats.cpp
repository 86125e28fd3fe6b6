/*
 * Works out each seat's standing, holdings and hall of fame entry from the world, and empties a
 * seat. Holdings are counted afresh from the map, while a win rests on the status texts alone.
 * hall_record_of looks for a winner first and ranks by holdings only when there is none.
 */
#include "turns/seats.h"

#include <algorithm>

#include "turns/sign_in.h"

SeatStanding seat_standing(const PlayerSlot& slot) {
    if (slot_is_free(slot)) return SeatStanding::kFree;
    if (slot.status == "ACTIVE") return SeatStanding::kActive;
    if (slot.status == "LOSER") return SeatStanding::kDefeated;
    return SeatStanding::kOther;
}

std::array<SeatHoldings, kPlayerSlots> seat_holdings(const GameState& world) {
    std::array<SeatHoldings, kPlayerSlots> holdings{};
    for (const auto& column : world.map)
        for (const MapCell& cell : column) {
            // Owner 0 is nobody, and a number above the last seat would index past the array.
            if (cell.owner < 1 || cell.owner > kPlayerSlots) continue;
            SeatHoldings& seat = holdings[cell.owner - 1];
            if (cell.population > 0) ++seat.settlements;
            if (cell.unit != kNoUnit) ++seat.units;
            // A loaded ship gives 2; cargo on a square without a unit gives 0.
            if (cell.unit != kNoUnit && cell.cargo != kNoUnit) ++seat.units;
        }
    return holdings;
}

// `slot` must not be 0: that would match every unowned square, then index before the first player.
void free_seat(GameState& world, int slot) {
    for (auto& column : world.map)
        for (MapCell& cell : column) {
            if (cell.owner != slot) continue;
            cell.unit = kNoUnit;
            cell.cargo = kNoUnit;
            cell.moves = 0;
            cell.owner = 0;
        }
    world.players[slot - 1] = PlayerSlot{};
}

std::string seat_freed_news(const PlayerSlot& slot, const std::string& how) {
    std::string name = slot.name;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and turn into
    // "?".
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name + " " + how;
}

int winning_seat(const GameState& world) {
    // game_won ignores the slot's own status, so a defeated seat could pass without the ACTIVE
    // test.
    for (int slot = 1; slot <= kPlayerSlots; ++slot)
        if (world.players[slot - 1].status == "ACTIVE" && game_won(world, slot)) return slot;
    return 0;
}

HallRecord hall_record_of(const GameState& world, const std::optional<CalendarDate>& begun,
                          const CalendarDate& ended, HallRecord::End end) {
    HallRecord record;
    record.begun = begun;
    record.ended = ended;
    record.end = end;
    const auto holdings = seat_holdings(world);
    auto entry = [&](int slot) {
        const PlayerSlot& seat = world.players[slot - 1];
        const SeatHoldings& held = holdings[slot - 1];
        return HallPlayer{slot,        seat.name,     held.settlements, held.units,
                          seat.social, seat.military, seat.arcane};
    };
    if (int winner = winning_seat(world)) {
        record.end = HallRecord::End::kWon;
        record.players.push_back(entry(winner));
        return record;
    }
    std::vector<int> leaders;
    for (int slot = 1; slot <= kPlayerSlots; ++slot)
        if (seat_standing(world.players[slot - 1]) != SeatStanding::kFree &&
            holdings[slot - 1].settlements > 0)
            leaders.push_back(slot);
    // Seats were added in ascending order, so 2 and 7 with equal holdings stay 2, 7.
    std::stable_sort(leaders.begin(), leaders.end(), [&](int a, int b) {
        const SeatHoldings& first = holdings[a - 1];
        const SeatHoldings& second = holdings[b - 1];
        if (first.settlements != second.settlements) return first.settlements > second.settlements;
        return first.units > second.units;
    });
    // Resizing a shorter list would pad it with slot 0, which entry would use as index -1.
    if (leaders.size() > kHallPlayersPerGame) leaders.resize(kHallPlayersPerGame);
    for (int slot : leaders) record.players.push_back(entry(slot));
    return record;
}
