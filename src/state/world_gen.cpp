#include "state/world_gen.h"

#include "state/dice.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// A settlement is drawn again when its square is not free land. After this
// many draws for one settlement the world is taken as having no free land
// left in the settlement area, and it keeps the settlements placed so far.
// An ordinary world places each settlement within a few draws.
constexpr int kSettlementDrawLimit = 10000;

// An island: water of radius 3, land of radius 2 over it, and a core of
// impassable ground of radius 1, all around one centre.
void paint_island(GameState& world, int16_t x, int16_t y) {
    paint_block(world, kTerrainWater, x, y, 3);
    paint_block(world, kTerrainLand, x, y, 2);
    paint_block(world, kTerrainImpassable, x, y, 1);
}

// One block of step 2. The kind roll of 1d24 decides: 1-10 land and 11-14
// water of radius 1d4, 15-18 impassable ground of radius 1d2, 24 an island
// (no radius roll), and 19-23 nothing, so the table's kinds keep nearly their
// proportions and a few islands appear in most worlds.
void make_block(GameState& world, Dice& dice) {
    int16_t x = static_cast<int16_t>(roll_dice(dice, "1d40") + 5);
    int16_t y = static_cast<int16_t>(roll_dice(dice, "1d40") + 5);
    int kind = roll_dice(dice, "1d24");
    if (kind <= 10) {
        paint_block(world, kTerrainLand, x, y, roll_dice(dice, "1d4"));
    } else if (kind <= 14) {
        paint_block(world, kTerrainWater, x, y, roll_dice(dice, "1d4"));
    } else if (kind <= 18) {
        paint_block(world, kTerrainImpassable, x, y, roll_dice(dice, "1d2"));
    } else if (kind == 24) {
        paint_island(world, x, y);
    }
}

// North-south bands of land, each step marked with a block of `mark`.
void make_bands(GameState& world, Dice& dice, char mark) {
    int bands = roll_dice(dice, "2d10");
    for (int band = 0; band < bands; ++band) {
        int16_t x = static_cast<int16_t>(roll_dice(dice, "3d10") + 5);
        int last_y = roll_dice(dice, "1d10") + 35;
        int first_y = roll_dice(dice, "1d10") + 5;
        for (int y = first_y; y <= last_y; ++y) {
            x = static_cast<int16_t>(x + roll_dice(dice, "1d3") - 2);
            paint_block(world, kTerrainLand, x, static_cast<int16_t>(y), 4);
            paint_block(world, mark, x, static_cast<int16_t>(y), roll_dice(dice, "1d4"));
        }
    }
}

void place_settlements(GameState& world, Dice& dice) {
    int settlements = roll_dice(dice, "2d20");
    for (int placed = 0; placed < settlements; ++placed) {
        bool found = false;
        for (int draw = 0; draw < kSettlementDrawLimit && !found; ++draw) {
            int x = roll_dice(dice, "1d30") + 10;
            int y = roll_dice(dice, "1d30") + 10;
            MapCell& cell = cell_at(world, x, y);
            if (cell.terrain != kTerrainLand || cell.population != 0) continue;
            cell.population = 50;
            cell.production = 10;
            cell.build = kSettlersBuild;
            found = true;
        }
        if (!found) return;
    }
}

}  // namespace

void paint_block(GameState& world, char terrain, int16_t centre_x, int16_t centre_y,
                 int16_t radius) {
    // The outer ring (x or y 1 or 50) is never painted.
    int x_from = centre_x - radius < 2 ? 2 : centre_x - radius;
    int x_to = centre_x + radius > kMapSize - 1 ? kMapSize - 1 : centre_x + radius;
    int y_from = centre_y - radius < 2 ? 2 : centre_y - radius;
    int y_to = centre_y + radius > kMapSize - 1 ? kMapSize - 1 : centre_y + radius;
    for (int x = x_from; x <= x_to; ++x)
        for (int y = y_from; y <= y_to; ++y) cell_at(world, x, y).terrain = terrain;
}

void generate_world(GameState& world, Dice& dice) {
    char base = roll_dice(dice, "1d6") <= 4 ? kTerrainLand : kTerrainWater;
    for (auto& column : world.map)
        for (MapCell& cell : column) {
            cell = MapCell{};
            cell.terrain = base;
        }

    int blocks = roll_dice(dice, "1d50") + 50;
    for (int block = 0; block < blocks; ++block) make_block(world, dice);

    make_bands(world, dice, kTerrainImpassable);
    make_bands(world, dice, kTerrainWater);
    place_settlements(world, dice);

    for (PlayerSlot& slot : world.players) slot = PlayerSlot{};
}

void generate_world_from_seed(GameState& world, uint32_t seed) {
    Dice dice;
    dice.seed = seed;
    generate_world(world, dice);
}
