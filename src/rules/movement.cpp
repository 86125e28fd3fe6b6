/*
 * Decides which squares a unit may step onto, or be loaded from and unloaded to, and carries out
 * those moves on the map. A step has two halves: can_enter tells whether a direction may be
 * offered, then move_unit shifts the unit without checking again. Ship transfers follow the same
 * pattern, building their menu keys from transfer_square_ok and acting on the key that comes back.
 * The result lives entirely in the map cells, where a unit's moves and cargo belong to its square.
 */
#include "rules/movement.h"

#include <string>

#include "state/game_state.h"
#include "state/unit_kinds.h"

// x grows eastward and y southward, so key 9 pressed on (5, 5) leads to (6, 4).
const Direction kDirections[8] = {
    {'7', -1, -1}, {'8', 0, -1}, {'9', 1, -1}, {'4', -1, 0},
    {'6', 1, 0},   {'1', -1, 1}, {'2', 0, 1},  {'3', 1, 1},
};

namespace {

// Which squares a unit may step onto depends only on how it travels; any
// other code travels by land.
Travel travel_of(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->move.travel : Travel::kLand;
}

// Ships are held to water and land travellers are kept off it, so a land unit crosses water only
// as cargo.
bool terrain_allows(Travel travel, char terrain) {
    switch (travel) {
        case Travel::kFlyer:
            return terrain != kTerrainImpassable;
        case Travel::kShip:
            return terrain == kTerrainWater;
        case Travel::kLand:
            return terrain == kTerrainLand || terrain == kTerrainRuins || terrain == kTerrainKeep ||
                   terrain == kTerrainMill;
    }
    return false;
}

// An empty square without a settlement on open land, water or the "X"
// ground belongs to nobody once its unit has gone.
bool loses_owner_on_leaving(const MapCell& cell) {
    // A keep, a mill or ruins stays its owner's after the unit leaves, and so does a settlement on
    // any terrain.
    return cell.population == 0 && (cell.terrain == kTerrainLand || cell.terrain == kTerrainWater ||
                                    cell.terrain == kTerrainX);
}

// Cancel and the directions of the squares a ship may load from or unload onto.
std::string transfer_keys(const GameState& world, Transfer way, int x, int y, int16_t player) {
    std::string allowed = "C";
    for (const Direction& d : kDirections)
        if (transfer_square_ok(world, way, x + d.dx, y + d.dy, player)) allowed += d.key;
    return allowed;
}

void show_transfer_prompt(Turn& turn, int x, int y) {
    turn.view.clear_prompt();
    turn.view.show_window(x, y);
    turn.view.show_frame();
}

}  // namespace

void take_one_move(MapCell& cell) {
    if (cell.moves > 0) --cell.moves;
}

const Direction* direction_for_key(char key) {
    for (const Direction& d : kDirections)
        if (d.key == key) return &d;
    return nullptr;
}

bool can_enter(const GameState& world, int x, int y, char unit, int16_t player) {
    if (!on_map(x, y)) return false;
    const MapCell& cell = cell_at(world, x, y);
    if (!terrain_allows(travel_of(unit), cell.terrain)) return false;
    // Only the player's own unit blocks the way. A square with somebody else's unit passes,
    // because the step order turns that move into a battle.
    if (cell.owner == player && cell.unit != kNoUnit) return false;
    return true;
}

void move_unit(GameState& world, int16_t player, int16_t& x, int16_t& y, int dx, int dy,
               char unit) {
    MapCell& from = cell_at(world, x, y);
    from.unit = kNoUnit;
    if (loses_owner_on_leaving(from)) from.owner = 0;
    // Moves and cargo are lifted off the old square and travel with the unit. The cost of the step
    // must already be paid through take_one_move: a unit with 3 moves then arrives with 2.
    uint8_t moves = from.moves;
    from.moves = 0;
    char cargo = from.cargo;
    from.cargo = kNoUnit;
    // x and y are the caller's own variables, so its position follows the unit, while from still
    // refers to the old square.
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
    MapCell& to = cell_at(world, x, y);
    to.unit = unit;
    to.owner = static_cast<uint8_t>(player);
    to.moves = moves;
    to.cargo = cargo;
}

bool transfer_square_ok(const GameState& world, Transfer way, int x, int y, int16_t player) {
    if (!on_map(x, y)) return false;
    const MapCell& cell = cell_at(world, x, y);
    switch (way) {
        case Transfer::kLoad:
            return cell.owner == player && cell.terrain == kTerrainLand && cell.unit != kNoUnit;
        case Transfer::kUnload:
            return cell.terrain == kTerrainLand && cell.unit == kNoUnit;
    }
    return false;
}

void load_ship(Turn& turn, int x, int y) {
    GameState& world = turn.world;
    show_transfer_prompt(turn, x, y);
    char key =
        turn.view.choose(Menu::kLoadShip, transfer_keys(world, Transfer::kLoad, x, y, turn.player));
    const Direction* d = direction_for_key(key);
    if (d == nullptr) return;  // cancelled
    MapCell& ship = cell_at(world, x, y);
    MapCell& source = cell_at(world, x + d->dx, y + d->dy);
    take_one_move(ship);
    // Whatever the hold contained is overwritten, so the load order comes here only when the ship
    // has no cargo.
    ship.cargo = source.unit;
    // Open land falls to nobody once its unit is aboard; a settlement keeps its owner.
    if (source.population == 0) source.owner = 0;
    source.unit = kNoUnit;
    turn.view.refresh_square(x + d->dx, y + d->dy, x, y);
}

void unload_ship(Turn& turn, int x, int y) {
    GameState& world = turn.world;
    show_transfer_prompt(turn, x, y);
    char key = turn.view.choose(Menu::kUnloadShip,
                                transfer_keys(world, Transfer::kUnload, x, y, turn.player));
    const Direction* d = direction_for_key(key);
    if (d == nullptr) return;  // cancelled
    MapCell& ship = cell_at(world, x, y);
    MapCell& target = cell_at(world, x + d->dx, y + d->dy);
    take_one_move(ship);
    // Landing in another player's empty settlement takes it over, with its population and
    // production left as they are.
    target.owner = ship.owner;
    target.unit = ship.cargo;
    ship.cargo = kNoUnit;
    turn.view.refresh_square(x + d->dx, y + d->dy, x, y);
}
