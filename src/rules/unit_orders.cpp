#include "rules/unit_orders.h"

#include <string>

#include "present/map_view.h"
#include "present/menu_bar.h"
#include "present/status_panels.h"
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

void take_one_move(MapCell& cell) {
    if (cell.moves > 0) --cell.moves;
}

void redraw_after_action(int16_t player, int x, int y) {
    draw_map_window(x, y);
    draw_rank_panel(player);
}

// The unit on the centre square is gone (used up by a build, or disbanded):
// the centre square, the only one that changed, shows what is there now, and
// the square panel, which described the unit, goes.
void show_unit_gone(int x, int y) {
    draw_map_square(x, y, x, y);
    clear_cell_info();
}

std::string order_keys(int16_t player, char unit, int x, int y) {
    std::string allowed;
    if (can_fire(unit)) allowed += 'F';
    if (is_ship(unit)) allowed += 'L';
    if (unit == kSettlers && cell_at(x, y).terrain == '.') allowed += 'B';
    allowed += "DS";
    for (const Direction& d : kDirections)
        if (can_enter(x + d.dx, y + d.dy, unit, player)) allowed += d.key;
    return allowed;
}

// One step onto the neighbouring square: into it when it is the player's or
// empty, else a battle with the unit standing there. True when a battle was
// fought.
bool step(int16_t player, int16_t& x, int16_t& y, const Direction& d, char unit) {
    clear_prompt_area();
    int tx = x + d.dx;
    int ty = y + d.dy;
    MapCell& target = cell_at(tx, ty);
    uint8_t target_owner = target.owner;
    take_one_move(cell_at(x, y));
    bool battle = !(target_owner == player || target.unit == '-');
    if (battle) {
        attack_square(x, y, tx, ty);
    } else {
        move_unit(player, x, y, d.dx, d.dy, unit);
    }
    redraw_after_action(player, x, y);
    return battle;
}

// Returns true when the Settlers were used up; Cancel spends nothing.
bool settlers_build(int16_t player, int x, int y) {
    clear_prompt_area();
    MapCell& cell = cell_at(x, y);
    std::string allowed = "SC";
    if (cell.population == 0) allowed += "KM";
    switch (menu_bar(Menu::kSettlersBuild, allowed)) {
        case 'S':
            found_settlement(player, x, y);
            break;
        case 'K':
            build_keep(player, x, y);
            break;
        case 'M':
            build_mill(player, x, y);
            break;
        default:
            return false;
    }
    cell_at(x, y).moves = 0;
    return true;
}

// The disband confirmation; either answer ends the unit's orders.
void disband(int x, int y) {
    clear_prompt_area();
    if (menu_bar(Menu::kDisband, "YN") != 'Y') return;
    MapCell& cell = cell_at(x, y);
    cell.unit = '-';
    if (cell.population == 0) cell.owner = 0;
    cell.production = 0;
    cell.cargo = '-';
    cell.moves = 0;
    show_unit_gone(x, y);
}

// What Settlers leave behind when they build a keep or a mill.
void build_structure(int16_t player, int x, int y, char terrain) {
    MapCell& cell = cell_at(x, y);
    cell.terrain = terrain;
    cell.unit = '-';
    cell.owner = static_cast<uint8_t>(player);
    cell.population = 0;
    cell.production = 0;
    cell.cargo = '-';
    cell.moves = 0;
    show_unit_gone(x, y);
}

}  // namespace

void unit_orders(int16_t player, int16_t& x, int16_t& y) {
    const char unit = cell_at(x, y).unit;
    redraw_after_action(player, x, y);
    bool done = false;
    while (!done) {
        clear_prompt_area();
        draw_cell_info(player, unit, x, y);
        draw_map_frame();
        char key = menu_bar(Menu::kOrders, order_keys(player, unit, x, y));
        // The square panel still shows the moves the unit had before this
        // order; a battle screen takes the panel away itself.
        bool panel_shows_old_moves = false;
        switch (key) {
            case 'F':
                panel_shows_old_moves = !ranged_attack(unit, player, x, y);
                take_one_move(cell_at(x, y));
                redraw_after_action(player, x, y);
                break;
            case 'L':
                if (cell_at(x, y).cargo == '-') {
                    load_ship(player, x, y);
                } else {
                    unload_ship(player, x, y);
                }
                panel_shows_old_moves = true;
                break;
            case 'B':
                done = settlers_build(player, x, y);
                break;
            case 'D':
                disband(x, y);
                done = true;
                break;
            case 'S':
                done = true;
                break;
            default:
                if (const Direction* d = direction_for_key(key))
                    panel_shows_old_moves = !step(player, x, y, *d, unit);
                break;
        }
        if (cell_at(x, y).moves < 1) {
            done = true;
            // With the last move spent no pass draws the panel again; left
            // alone (ANSI keeps it below the prompt area) it would tell of a
            // move the unit no longer has.
            if (panel_shows_old_moves) clear_cell_info();
        }
    }
}

void found_settlement(int16_t player, int x, int y) {
    MapCell& cell = cell_at(x, y);
    cell.terrain = '.';
    cell.unit = '-';
    cell.owner = static_cast<uint8_t>(player);
    cell.population = static_cast<int16_t>(cell.population + 50);
    cell.production = 0;
    cell.cargo = '-';
    cell.moves = 0;
    show_unit_gone(x, y);
    // A new settlement on empty grassland chooses what it builds at once;
    // Settlers joining a settlement only add their people.
    if (cell.population == 50) develop_square(player, x, y);
}

void build_keep(int16_t player, int x, int y) {
    build_structure(player, x, y, 'K');
}

void build_mill(int16_t player, int x, int y) {
    build_structure(player, x, y, 'M');
}
