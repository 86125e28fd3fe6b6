#include "turns/seats.h"

SeatStanding seat_standing(const PlayerSlot& slot) {
    if (slot.name == "none" && slot.status == "INACTIVE") return SeatStanding::kFree;
    if (slot.status == "ACTIVE") return SeatStanding::kActive;
    if (slot.status == "LOSER") return SeatStanding::kDefeated;
    return SeatStanding::kOther;
}

std::array<SeatHoldings, kPlayerSlots> seat_holdings(const GameState& world) {
    std::array<SeatHoldings, kPlayerSlots> holdings{};
    for (const auto& column : world.map)
        for (const MapCell& cell : column) {
            if (cell.owner < 1 || cell.owner > kPlayerSlots) continue;
            SeatHoldings& seat = holdings[cell.owner - 1];
            if (cell.population > 0) ++seat.settlements;
            if (cell.unit != kNoUnit) ++seat.units;
            if (cell.unit != kNoUnit && cell.cargo != kNoUnit) ++seat.units;
        }
    return holdings;
}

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
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name + " " + how;
}
