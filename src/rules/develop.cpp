#include "rules/develop.h"

#include "door/call_info.h"
#include "door/door_output.h"
#include "present/map_view.h"
#include "present/menu_bar.h"
#include "present/rip.h"
#include "state/game_state.h"

namespace {

// One entry of a build group: the key pressed, the code stored in `build`
// and the science level the player needs for it to be offered.
struct BuildChoice {
    char key;
    char code;
    int16_t level_needed;
};

const BuildChoice kStudies[] = {
    {'S', kBuildSocial, 0},
    {'M', '!', 0},
    {'A', '?', 0},
};

// Offered by the player's Military level.
const BuildChoice kUnits[] = {
    {'S', 's', 0},   {'I', 'i', 0},   {'C', 'c', 20},   {'K', 'k', 50},   {'E', 'e', 100},
    {'T', 't', 250}, {'A', 'a', 500}, {'B', 'b', 1000}, {'G', 'f', 2500},
};

// Offered by the player's Arkyn level.
const BuildChoice kArkynUnits[] = {
    {'W', 'w', 1},   {'O', 'o', 20},  {'I', 'W', 50},   {'G', 'O', 100},
    {'P', 'P', 250}, {'R', 'G', 500}, {'Y', 'Y', 1000}, {'D', 'D', 2500},
};

// Offered by the player's Military level, to settlements by the water.
const BuildChoice kNavalUnits[] = {
    {'T', 'T', 50},
    {'S', 'h', 250},
    {'G', 'g', 2500},
};

template <size_t N>
std::string offered_keys(const BuildChoice (&group)[N], int16_t level) {
    std::string allowed;
    for (const BuildChoice& choice : group)
        if (level >= choice.level_needed) allowed += choice.key;
    return allowed;
}

template <size_t N>
char code_for_key(const BuildChoice (&group)[N], char key, char unchanged) {
    for (const BuildChoice& choice : group)
        if (choice.key == key) return choice.code;
    return unchanged;
}

// Water on the square itself or on any of its eight neighbours on the map.
bool next_to_water(int x, int y) {
    for (int wx = x - 1; wx <= x + 1; ++wx)
        for (int wy = y - 1; wy <= y + 1; ++wy)
            if (on_map(wx, wy) && cell_at(wx, wy).terrain == '~') return true;
    return false;
}

bool is_settlement_of(int16_t player, int x, int y) {
    const MapCell& cell = cell_at(x, y);
    return cell.owner == player && cell.population > 0;
}

void advance_scan(int& x, int& y) {
    if (++x > kMapSize) {
        x = 1;
        if (++y > kMapSize) y = 1;
    }
}

void show_developing(const std::string& label) {
    if (rip_mode) {
        clear_prompt_area();
        rip_font_style(4, 2);
        rip_color(6);
        rip_text_xy(300, 0, "Area is developing");
        rip_text_xy(300, 30, label);
        rip_text_xy(300, 60, "Change Build?");
    } else if (call_info.ansi_mode) {
        clear_prompt_area();
        draw_map_frame();
        door_set_color(14, 0);
        door_gotoxy(45, 1);
        door_writeln("Area is developing");
        door_gotoxy(45, 2);
        door_writeln(label);
        door_gotoxy(45, 3);
        door_writeln("Change Build?");
    }
}

}  // namespace

void develop_square(int16_t player, int x, int y) {
    clear_prompt_area();
    const PlayerSlot& slot = player_slot(player);
    int16_t military = slot.military;
    int16_t arcane = slot.arcane;
    std::string allowed = "SU";
    if (arcane > 0) allowed += 'M';
    if (military >= 50 && next_to_water(x, y)) allowed += 'N';

    MapCell& cell = cell_at(x, y);
    switch (menu_bar(Menu::kDevelop, allowed)) {
        case 'S':
            clear_prompt_area();
            cell.build = code_for_key(kStudies, menu_bar(Menu::kScience, "SMA"), cell.build);
            break;
        case 'U': {
            std::string units = offered_keys(kUnits, military);
            clear_prompt_area();
            cell.build = code_for_key(kUnits, menu_bar(Menu::kLandUnits, units), cell.build);
            break;
        }
        case 'M':
            clear_prompt_area();
            cell.build = code_for_key(
                kArkynUnits, menu_bar(Menu::kArkynUnits, offered_keys(kArkynUnits, arcane)),
                cell.build);
            break;
        case 'N':
            clear_prompt_area();
            cell.build = code_for_key(
                kNavalUnits, menu_bar(Menu::kNavalUnits, offered_keys(kNavalUnits, military)),
                cell.build);
            break;
    }
}

void develop_menu(int16_t player) {
    int x = 1, y = 1;
    int last_x = 1, last_y = 1;
    for (;;) {
        if (is_settlement_of(player, x, y)) {
            draw_map_window(x, y);
            show_developing(build_label(cell_at(x, y).build));
            char answer = menu_bar(Menu::kConfirmBuild, "YNQ");
            if (answer == 'Y') develop_square(player, x, y);
            if (answer == 'Q') return;
            last_x = x;
            last_y = y;
            advance_scan(x, y);
            continue;
        }
        advance_scan(x, y);
        if (x == last_x && y == last_y) return;
    }
}

std::string build_label(char build) {
    switch (build) {
        case kBuildSocial:
            return "Social Science";
        case '!':
            return "Military Science";
        case '?':
            return "Magic";
        case 's':
            return "Settlers";
        case 'i':
            return "Infantry";
        case 'c':
            return "Calvary";
        case 'k':
            return "Knights";
        case 'e':
            return "Sieges";
        case 't':
            return "Catapaults";
        case 'a':
            return "Archers";
        case 'b':
            return "Ballista";
        case 'f':
            return "Greek Fire";
        case 'T':
            return "Triemes";
        case 'h':
            return "Ships";
        case 'g':
            return "Galleons";
        case 'w':
            return "Wolfriders";
        case 'o':
            return "Ogres";
        case 'O':
            return "Giants";
        case 'G':
            return "Griffs";
        case 'D':
            return "Drakes";
        case 'W':
            return "Dire Wolves";
        case 'P':
            return "Paladins";
        case 'Y':
            return "Wyverns";
        default:
            return "Nothing";
    }
}
