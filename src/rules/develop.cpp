/*
 * Lets a player choose what each settlement builds. The scan walks the map for the player's
 * settlements and shows each one's current build; a yes opens the menus, whose key is translated
 * into a code stored in the square's `build`. That field is the only game state changed here, and
 * the same tables serve to name it again for display.
 */
#include "rules/develop.h"

#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// The studies: the key pressed and the code stored in `build`.
struct Study {
    char key;
    char code;
    const char* label;
};

constexpr Study kStudies[] = {
    {'S', kBuildSocial, "Social Science"},
    {'M', kBuildMilitary, "Military Science"},
    {'A', kBuildArkyn, "Magic"},
};

// A key that matches no study returns `unchanged`, so the caller can store the result
// unconditionally.
char study_for_key(char key, char unchanged) {
    for (const Study& study : kStudies)
        if (study.key == key) return study.code;
    return unchanged;
}

// The keys of the group's units that the player's science level offers.
std::string offered_keys(BuildGroup group, int16_t level) {
    std::string allowed;
    for (const UnitKind& kind : kUnitKinds)
        if (kind.build.group == group && level >= kind.build.level_needed)
            allowed += kind.build.key;
    return allowed;
}

// The group must match as well as the key, since each group has its own menu. The science level is
// not tested here: that limit comes from the keys `offered_keys` put in the menu.
char unit_for_key(BuildGroup group, char key, char unchanged) {
    for (const UnitKind& kind : kUnitKinds)
        if (kind.build.group == group && kind.build.key == key) return kind.build.code;
    return unchanged;
}

// Water on the square itself or on any of its eight neighbours on the map.
bool next_to_water(const GameState& world, int x, int y) {
    for (int wx = x - 1; wx <= x + 1; ++wx)
        for (int wy = y - 1; wy <= y + 1; ++wy)
            if (on_map(wx, wy) && cell_at(world, wx, wy).terrain == kTerrainWater) return true;
    return false;
}

bool is_settlement_of(const GameState& world, int16_t player, int x, int y) {
    const MapCell& cell = cell_at(world, x, y);
    return cell.owner == player && cell.population > 0;
}

// Steps along the row, then to the next row, and from the last square back to (1, 1).
void advance_scan(int& x, int& y) {
    if (++x > kMapSize) {
        x = 1;
        if (++y > kMapSize) y = 1;
    }
}

}  // namespace

void develop_square(Turn& turn, int x, int y) {
    TurnView& view = turn.view;
    GameState& world = turn.world;
    view.clear_prompt();
    const PlayerSlot& slot = player_slot(world, turn.player);
    int16_t military = slot.military;
    int16_t arcane = slot.arcane;
    std::string allowed = "SU";
    // The unit menus open by different rules: land always, Arkyn from level 1, naval from military
    // 50 and only beside water.
    if (arcane > 0) allowed += 'M';
    if (military >= 50 && next_to_water(world, x, y)) allowed += 'N';

    MapCell& cell = cell_at(world, x, y);
    switch (view.choose(Menu::kDevelop, allowed)) {
        case 'S':
            view.clear_prompt();
            cell.build = study_for_key(view.choose(Menu::kScience, "SMA"), cell.build);
            break;
        case 'U': {
            std::string units = offered_keys(BuildGroup::kLand, military);
            view.clear_prompt();
            cell.build =
                unit_for_key(BuildGroup::kLand, view.choose(Menu::kLandUnits, units), cell.build);
            break;
        }
        case 'M':
            view.clear_prompt();
            cell.build = unit_for_key(
                BuildGroup::kArkyn,
                view.choose(Menu::kArkynUnits, offered_keys(BuildGroup::kArkyn, arcane)),
                cell.build);
            break;
        case 'N':
            view.clear_prompt();
            cell.build = unit_for_key(
                BuildGroup::kNaval,
                view.choose(Menu::kNavalUnits, offered_keys(BuildGroup::kNaval, military)),
                cell.build);
            break;
    }
}

void develop_menu(Turn& turn) {
    int x = 1, y = 1;
    // The last settlement shown, or the starting square while none has been found.
    int last_x = 1, last_y = 1;
    for (;;) {
        if (is_settlement_of(turn.world, turn.player, x, y)) {
            turn.view.show_window(x, y);
            turn.view.show_developing(build_label(cell_at(turn.world, x, y).build));
            char answer = turn.view.choose(Menu::kConfirmBuild, "YNQ");
            if (answer == 'Y') develop_square(turn, x, y);
            if (answer == 'Q') return;
            last_x = x;
            last_y = y;
            // Moves on without the end test below, which would otherwise compare against the
            // square just left.
            advance_scan(x, y);
            continue;
        }
        advance_scan(x, y);
        // A full lap without another settlement ends the menu. With one at (5, 3), the scan comes
        // round to (5, 3) and returns before showing it twice; with two or more, they keep coming
        // round until Q.
        if (x == last_x && y == last_y) return;
    }
}

std::string build_label(char build) {
    for (const Study& study : kStudies)
        if (study.code == build) return study.label;
    if (const UnitKind* kind = unit_kind_built_by(build)) return kind->build.label;
    return "Nothing";
}
