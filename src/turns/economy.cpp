#include "turns/economy.h"

#include <array>
#include <cmath>

#include "state/dice.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"
#include "turns/random_events.h"

// The game's numbers are signed 16-bit and wrap as such: sums are made in int
// and stored back with an explicit conversion, so values read from a save
// file (a population of -30000, a production of 32767) never overflow.

namespace {

constexpr int kPopulationCap = 30000;

int16_t wrap16(int value) {
    return static_cast<int16_t>(value);
}

void add16(int16_t& value, int amount) {
    value = wrap16(value + amount);
}

// The Social level a settlement of this size needs to stay content.
int unrest_threshold(int population) {
    if (population >= 0 && population <= 99) return 0;
    if (population >= 100 && population <= 249) return 20;
    if (population >= 250 && population <= 499) return 100;
    if (population >= 500 && population <= 999) return 500;
    if (population >= 1000 && population <= 2499) return 1000;
    return 2500;  // 2500 and more, or negative
}

// What each own Mill next to a settlement adds to its growth, by Social level.
// From 250 to 499 a Mill gives 4, as much as from 1000 up.
int mill_multiplier(int social) {
    if (social >= 0 && social <= 49) return 1;
    if (social >= 50 && social <= 249) return 2;
    if (social >= 250 && social <= 499) return 4;
    if (social >= 500 && social <= 999) return 3;
    return 4;  // 1000 and more, or negative
}

// A study code, "-" or anything else builds nothing.
void build_unit(MapCell& cell, PlayerSlot& player) {
    if (cell.unit != kNoUnit) return;
    const UnitKind* kind = unit_kind_built_by(cell.build);
    if (kind == nullptr) return;
    const UnitBuild& price = kind->build;
    if (cell.production < price.production || cell.population <= price.population ||
        player.arcane_pool < price.pool)
        return;
    add16(cell.production, -price.production);
    add16(cell.population, -price.population);
    add16(player.arcane_pool, -price.pool);
    cell.unit = kind->code;
}

// Study: the byte 1 Social, "!" Military, "?" Arkyn; each ten production
// points give one level and the remainder stays for the next turn.
void study(MapCell& cell, PlayerSlot& player) {
    int16_t* science = nullptr;
    if (cell.build == kBuildSocial) science = &player.social;
    if (cell.build == kBuildMilitary) science = &player.military;
    if (cell.build == kBuildArkyn) science = &player.arcane;
    if (science == nullptr) return;
    add16(*science, cell.production / 10);
    cell.production = wrap16(cell.production % 10);
}

bool owned_by(const MapCell& cell, int16_t player) {
    return cell.owner == player;
}

using PopulationGrid = std::array<std::array<int16_t, kMapSize>, kMapSize>;

// Pass 1: revolt on a 6 and unrest for settlements too large for the Social
// level; every square's population goes into the new-population grid.
void unrest_pass(GameState& world, Dice& dice, int16_t player, PopulationGrid& new_population) {
    PlayerSlot& slot = player_slot(world, player);
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(world, x, y);
            if (owned_by(cell, player)) {
                bool six = roll_dice(dice, "1d6") == 6;
                if (six && slot.social < unrest_threshold(cell.population))
                    settlement_revolt(world, x, y);
            }
            if (owned_by(cell, player) && slot.social < unrest_threshold(cell.population))
                settlement_unrest(world, dice, x, y);
            new_population[x - 1][y - 1] = cell.population;
        }
}

// Pass 2: growth from size, water and own Mills, production from the ground
// around, and large settlements spreading onto the land around them.
void growth_pass(GameState& world, int16_t player, PopulationGrid& new_population) {
    const int multiplier = mill_multiplier(player_slot(world, player).social);
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(world, x, y);
            if (!owned_by(cell, player) || cell.population <= 0) continue;
            const int population = cell.population;
            int16_t& grown = new_population[x - 1][y - 1];
            add16(grown, population / 100 + 1);

            int water = 0;
            int mills = 0;
            for (int nx = x - 1; nx <= x + 1; ++nx)
                for (int ny = y - 1; ny <= y + 1; ++ny) {
                    if (!on_map(nx, ny)) continue;
                    const MapCell& near = cell_at(world, nx, ny);
                    if (near.terrain == kTerrainWater) ++water;
                    if (near.terrain == kTerrainMill && owned_by(near, player)) {
                        ++mills;
                        add16(cell.production, 1);
                    }
                    if (near.terrain == kTerrainImpassable) add16(cell.production, 1);
                    if (near.terrain == kTerrainX) add16(cell.production, 2);
                }
            add16(grown, water);
            add16(grown, mills * multiplier);

            if (population > 250) {
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    for (int ny = y - 1; ny <= y + 1; ++ny) {
                        if (!on_map(nx, ny)) continue;
                        MapCell& near = cell_at(world, nx, ny);
                        if (near.terrain != kTerrainLand) continue;
                        if (owned_by(near, player)) {
                            add16(new_population[nx - 1][ny - 1], population / 250);
                        } else if (near.owner == 0 && near.unit == kNoUnit &&
                                   near.population == 0) {
                            add16(new_population[nx - 1][ny - 1], population / 250);
                            near.owner = static_cast<uint8_t>(player);
                        }
                    }
            }
            // The cap applies once, here; neighbours processed later may
            // still add to this square.
            if (grown > kPopulationCap) grown = kPopulationCap;
        }
}

// Pass 3: the new populations go onto the map; the player's squares pay
// their income, build, study and refill their units' moves.
void income_pass(GameState& world, int16_t player, const PopulationGrid& new_population) {
    PlayerSlot& slot = player_slot(world, player);
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(world, x, y);
            cell.population = new_population[x - 1][y - 1];
            if (!owned_by(cell, player)) continue;
            add16(slot.arcane_pool, cell.population / 100);
            if (cell.terrain == kTerrainKeep) add16(slot.arcane_pool, keep_yield(slot.arcane));
            add16(cell.production, cell.population / 20);
            build_unit(cell, slot);
            study(cell, slot);
            cell.moves = static_cast<uint8_t>(moves_for_unit(cell.unit));
        }
}

}  // namespace

int moves_for_unit(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->move.moves : 0;  // "-" and anything else: none
}

int16_t keep_yield(int16_t arcane) {
    if (arcane >= 0 && arcane <= 19) return 5;
    if (arcane >= 20 && arcane <= 49) return 7;
    if (arcane >= 50 && arcane <= 99) return 10;
    if (arcane >= 100 && arcane <= 249) return 12;
    if (arcane >= 250 && arcane <= 499) return 15;
    if (arcane >= 500 && arcane <= 999) return 18;
    return 20;  // 1000 and more, or negative
}

void settlement_revolt(GameState& world, int x, int y) {
    MapCell& cell = cell_at(world, x, y);
    if (cell.unit == kNoUnit) cell.owner = 0;
}

// The loss is computed in double: population x (1 - r / 100), truncated
// toward zero. The factor is inexact in binary, so for a few (population, r)
// pairs whose exact product is whole the result comes out one lower; double
// is used here and nowhere else, so the outcome is the same on every run.
void settlement_unrest(GameState& world, Dice& dice, int x, int y) {
    MapCell& cell = cell_at(world, x, y);
    int r = random_below(dice, 20) + 20;
    double kept = static_cast<double>(cell.population) * (1.0 - static_cast<double>(r) / 100.0);
    cell.population = wrap16(static_cast<int>(std::trunc(kept)));
}

void turn_start_economy(GameState& world, Dice& dice, int16_t player, NewsLog& news) {
    PopulationGrid new_population;  // the new population of every square
    unrest_pass(world, dice, player, new_population);
    growth_pass(world, player, new_population);
    income_pass(world, player, new_population);
    random_events(world, dice, player, news);
}
