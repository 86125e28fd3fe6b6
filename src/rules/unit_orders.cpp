#include "rules/unit_orders.h"

#include <string>

#include "rules/develop.h"
#include "rules/melee.h"
#include "rules/movement.h"
#include "rules/ranged.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

bool can_fire(char unit) {
    return firing_range(unit) > 0;
}

bool is_ship(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr && kind->move.travel == Travel::kShip;
}

void redraw_after_action(Turn& turn, int x, int y) {
    turn.view.show_window(x, y);
    turn.view.show_rank(turn.player);
}

// The unit on the centre square is gone (used up by a build, or disbanded):
// the centre square, the only one that changed, shows what is there now, and
// the square panel, which described the unit, goes.
void show_unit_gone(Turn& turn, int x, int y) {
    turn.view.show_square(x, y, x, y);
    turn.view.clear_unit_panel();
}

std::string order_keys(const GameState& world, int16_t player, char unit, int x, int y) {
    std::string allowed;
    if (can_fire(unit)) allowed += 'F';
    if (is_ship(unit)) allowed += 'L';
    if (unit == kSettlers && cell_at(world, x, y).terrain == kTerrainLand) allowed += 'B';
    allowed += "DS";
    for (const Direction& d : kDirections)
        if (can_enter(world, x + d.dx, y + d.dy, unit, player)) allowed += d.key;
    return allowed;
}

// One step onto the neighbouring square: into it when it is the player's or
// empty, else a battle with the unit standing there. True when a battle was
// fought.
bool step(Turn& turn, int16_t& x, int16_t& y, const Direction& d, char unit) {
    const int16_t player = turn.player;
    GameState& world = turn.world;
    int tx = x + d.dx;
    int ty = y + d.dy;
    MapCell& target = cell_at(world, tx, ty);
    uint8_t target_owner = target.owner;
    take_one_move(cell_at(world, x, y));
    bool battle = !(target_owner == player || target.unit == kNoUnit);
    // The prompt area is not cleared here: the battle screen clears it
    // itself, and after a plain move the next prompt does, before anything
    // else is drawn there.
    if (battle) {
        attack_square(turn, x, y, tx, ty);
    } else {
        move_unit(world, player, x, y, d.dx, d.dy, unit);
    }
    redraw_after_action(turn, x, y);
    return battle;
}

// Returns true when the Settlers were used up; Cancel spends nothing.
bool settlers_build(Turn& turn, int x, int y) {
    GameState& world = turn.world;
    turn.view.clear_prompt();
    MapCell& cell = cell_at(world, x, y);
    std::string allowed = "SC";
    if (cell.population == 0) allowed += "KM";
    switch (turn.view.choose(Menu::kSettlersBuild, allowed)) {
        case 'S':
            found_settlement(turn, x, y);
            break;
        case 'K':
            build_keep(turn, x, y);
            break;
        case 'M':
            build_mill(turn, x, y);
            break;
        default:
            return false;
    }
    cell_at(world, x, y).moves = 0;
    return true;
}

// The disband confirmation; either answer ends the unit's orders.
void disband(Turn& turn, int x, int y) {
    GameState& world = turn.world;
    turn.view.clear_prompt();
    if (turn.view.choose(Menu::kDisband, "YN") != 'Y') return;
    MapCell& cell = cell_at(world, x, y);
    cell.unit = kNoUnit;
    if (cell.population == 0) cell.owner = 0;
    cell.production = 0;
    cell.cargo = kNoUnit;
    cell.moves = 0;
    show_unit_gone(turn, x, y);
}

// What Settlers leave behind when they build a keep or a mill.
void build_structure(Turn& turn, int x, int y, char terrain) {
    GameState& world = turn.world;
    MapCell& cell = cell_at(world, x, y);
    cell.terrain = terrain;
    cell.unit = kNoUnit;
    cell.owner = static_cast<uint8_t>(turn.player);
    cell.population = 0;
    cell.production = 0;
    cell.cargo = kNoUnit;
    cell.moves = 0;
    show_unit_gone(turn, x, y);
}

}  // namespace

void unit_orders(Turn& turn, int16_t& x, int16_t& y) {
    TurnView& view = turn.view;
    GameState& world = turn.world;
    const int16_t player = turn.player;
    const char unit = cell_at(world, x, y).unit;
    redraw_after_action(turn, x, y);
    bool done = false;
    while (!done) {
        view.clear_prompt();
        view.show_unit_panel(player, unit, x, y);
        view.show_frame();
        char key = view.choose(Menu::kOrders, order_keys(world, player, unit, x, y));
        // The square panel still shows the moves the unit had before this
        // order; a battle screen takes the panel away itself.
        bool panel_shows_old_moves = false;
        switch (key) {
            case 'F':
                panel_shows_old_moves = !ranged_attack(turn, unit, x, y);
                take_one_move(cell_at(world, x, y));
                redraw_after_action(turn, x, y);
                break;
            case 'L':
                if (cell_at(world, x, y).cargo == kNoUnit) {
                    load_ship(turn, x, y);
                } else {
                    unload_ship(turn, x, y);
                }
                panel_shows_old_moves = true;
                break;
            case 'B':
                done = settlers_build(turn, x, y);
                break;
            case 'D':
                disband(turn, x, y);
                done = true;
                break;
            case 'S':
                done = true;
                break;
            default:
                if (const Direction* d = direction_for_key(key))
                    panel_shows_old_moves = !step(turn, x, y, *d, unit);
                break;
        }
        if (cell_at(world, x, y).moves < 1) {
            done = true;
            // With the last move spent no pass draws the panel again; left
            // alone (ANSI keeps it below the prompt area) it would tell of a
            // move the unit no longer has.
            if (panel_shows_old_moves) view.clear_unit_panel();
        }
    }
}

void found_settlement(Turn& turn, int x, int y) {
    GameState& world = turn.world;
    MapCell& cell = cell_at(world, x, y);
    cell.terrain = kTerrainLand;
    cell.unit = kNoUnit;
    cell.owner = static_cast<uint8_t>(turn.player);
    cell.population = static_cast<int16_t>(cell.population + 50);
    cell.production = 0;
    cell.cargo = kNoUnit;
    cell.moves = 0;
    show_unit_gone(turn, x, y);
    // A new settlement on empty grassland chooses what it builds at once;
    // Settlers joining a settlement only add their people.
    if (cell.population == 50) develop_square(turn, x, y);
}

void build_keep(Turn& turn, int x, int y) {
    build_structure(turn, x, y, kTerrainKeep);
}

void build_mill(Turn& turn, int x, int y) {
    build_structure(turn, x, y, kTerrainMill);
}
