#include "rules/ranged.h"

#include <string>

#include "rules/melee.h"
#include "rules/movement.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// The keys of the aim prompt, in the order they are offered: cancel, target
// when an enemy unit is under the cursor, then the steps that keep the
// cursor on the map and within range.
std::string aim_keys(const GameState& world, int16_t player, int x, int y, int range, int cx,
                     int cy) {
    std::string allowed = "C";
    const MapCell& aimed = cell_at(world, cx, cy);
    if (aimed.unit != kNoUnit && aimed.owner != player) allowed += 'T';
    bool west = cx > 1 && cx > x - range;
    bool east = cx < kMapSize && cx < x + range;
    bool north = cy > 1 && cy > y - range;
    bool south = cy < kMapSize && cy < y + range;
    if (west) allowed += '4';
    if (east) allowed += '6';
    if (north) allowed += '8';
    if (south) allowed += '2';
    if (north && west) allowed += '7';
    if (south && west) allowed += '1';
    if (north && east) allowed += '9';
    if (south && east) allowed += '3';
    return allowed;
}

void fire_at(Turn& turn, char unit, int cx, int cy) {
    GameState& world = turn.world;
    MapCell& target = cell_at(world, cx, cy);
    if (!resolve_battle(turn, unit, target.unit)) return;
    // A ship that is hit sinks with its load; a settlement, keep or mill
    // whose defender falls stays its owner's.
    target.unit = kNoUnit;
    target.cargo = kNoUnit;
    release_open_ground(target);
}

}  // namespace

int firing_range(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->fight.firing_range : 0;
}

bool ranged_attack(Turn& turn, char unit, int x, int y) {
    int range = firing_range(unit);
    int cx = x;
    int cy = y;
    // The keys the aim menu on screen offers ("" before it is drawn): a step
    // that offers the same moves only the cursor.
    std::string shown;
    for (;;) {
        std::string allowed = aim_keys(turn.world, turn.player, x, y, range, cx, cy);
        if (allowed != shown) turn.view.clear_prompt();
        turn.view.show_aim(cx - x, cy - y);
        char key = allowed == shown ? turn.view.choose_again(allowed)
                                    : turn.view.choose(Menu::kAim, allowed);
        shown = allowed;
        turn.view.erase_aim(x, y, cx - x, cy - y);
        if (const Direction* d = direction_for_key(key)) {
            cx += d->dx;
            cy += d->dy;
        } else if (key == 'T') {
            fire_at(turn, unit, cx, cy);
            return true;
        } else {
            turn.view.show_aim_cancelled();
            return false;
        }
    }
}
