#include "rules/melee.h"

#include <array>

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "present/map_view.h"
#include "present/rip.h"
#include "present/status_panels.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// The strikes of spells by their attacker codes.
struct Strike {
    char code;
    int dice;
};
constexpr std::array<Strike, 3> kStrikes = {{{'1', 1}, {'2', 2}, {kSpellStrike, 3}}};

// How the Paladins' blessing counts a die: on the battle screen a 6 stays 6,
// in a silent contest every die counts one more.
enum class Blessing { kCappedAtSix, kAlwaysOneMore };

bool is_blessed(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr && kind->fight.blessed;
}

int counted_die(char unit, Blessing blessing) {
    int die = roll_dice("1d6");
    if (!is_blessed(unit)) return die;
    if (blessing == Blessing::kCappedAtSix && die >= 6) return die;
    return die + 1;
}

// A unit's square after it lost its unit in a fight: open land and water
// without a settlement fall to nobody.
void clear_fallen_unit(MapCell& cell) {
    cell.unit = '-';
    cell.moves = 0;
    cell.cargo = '-';
    if (cell.population == 0 && (cell.terrain == '~' || cell.terrain == '.')) cell.owner = 0;
}

void draw_battle_heading() {
    if (rip_mode) {
        rip_font_style(1, 2);
        rip_color(15);
        rip_text_xy(300, 0, "* WAR! *");
        rip_button_style(ButtonStyle::kTextItems);
        rip_font_style(0, 1);
    } else if (call_info.ansi_mode) {
        door_gotoxy(45, 1);
        door_set_color(4, 0);
        door_writeln("* WAR! *");
    }
}

// "ATTACKER" or "DEFENDER" above the side's row of dice.
void draw_side_label(const char* label, int rip_y, int ansi_row) {
    if (rip_mode) {
        rip_font_style(0, 1);
        rip_color(15);
        rip_text_xy(300, rip_y, label);
    } else if (call_info.ansi_mode) {
        door_set_color(15, 0);
        door_gotoxy(45, ansi_row);
        door_writeln(label);
    }
}

// Die k (1..) of a side, at its place in the side's row.
void draw_side_die(int k, int face, int rip_y, int ansi_row) {
    if (rip_mode) {
        draw_dice(300 + 25 * k, rip_y, face);
    } else {
        draw_dice(45 + 5 * k, ansi_row, face);
    }
}

void draw_outcome(bool attacker_wins) {
    if (rip_mode) {
        rip_font_style(1, 2);
        if (attacker_wins) {
            rip_color(15);
            rip_text_xy(300, 200, "* VICTORY! *");
            rip_sound(4);
        } else {
            rip_color(14);
            rip_text_xy(300, 200, "> DEFEAT! <");
            rip_sound(5);
        }
    } else if (call_info.ansi_mode) {
        door_gotoxy(45, 20);
        door_set_color(4, 0);
        door_writeln(attacker_wins ? "VICTORY!" : "DEFEAT!");
    }
}

void draw_battle_acknowledge() {
    if (rip_mode) {
        rip_button_style(ButtonStyle::kTextItems);
        rip_button(300, 250, "OK", '.', '.');
    } else if (call_info.ansi_mode) {
        door_set_color(15, 0);
        door_gotoxy(45, 21);
        door_writeln("Press any key...");
    }
}

}  // namespace

int attack_dice(char unit) {
    if (const UnitKind* kind = unit_kind(unit)) return kind->fight.attack_dice;
    for (const Strike& strike : kStrikes)
        if (strike.code == unit) return strike.dice;
    return 1;
}

int defence_dice(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->fight.defence_dice : 1;
}

bool resolve_battle(char attacker, char defender) {
    clear_prompt_area();
    draw_battle_heading();

    draw_side_label("ATTACKER", 40, 3);
    int attack_total = 0;
    int attack_count = attack_dice(attacker);
    for (int k = 1; k <= attack_count; ++k) {
        int die = counted_die(attacker, Blessing::kCappedAtSix);
        attack_total += die;
        draw_side_die(k, die, 50, 4);
    }

    draw_side_label("DEFENDER", 140, 13);
    int defence_total = 0;
    int defence_count = defence_dice(defender);
    for (int k = 1; k <= defence_count; ++k) {
        int die = counted_die(defender, Blessing::kCappedAtSix);
        defence_total += die;
        draw_side_die(k, die, 150, 14);
    }

    bool attacker_wins = attack_total > defence_total;
    draw_outcome(attacker_wins);
    draw_battle_acknowledge();
    wait_for_any_key();
    // In ANSI the battle reaches below the prompt area, which the next prompt
    // clears: the defender, its dice over the square panel, the outcome and
    // the prompt go now. RIP's prompt-area clearing covers them all.
    clear_ansi_rows(13, 21);
    return attacker_wins;
}

bool silent_battle(char attacker, char defender) {
    int attack_total = 0;
    for (int k = attack_dice(attacker); k > 0; --k)
        attack_total += counted_die(attacker, Blessing::kAlwaysOneMore);
    // Without the battle screen the blessed Paladins defend with a single die.
    int defence_count = is_blessed(defender) ? 1 : defence_dice(defender);
    int defence_total = 0;
    for (int k = defence_count; k > 0; --k)
        defence_total += counted_die(defender, Blessing::kAlwaysOneMore);
    return attack_total > defence_total;
}

void attack_square(int16_t& x, int16_t& y, int tx, int ty) {
    MapCell& attacker = cell_at(x, y);
    MapCell& target = cell_at(tx, ty);
    if (resolve_battle(attacker.unit, target.unit)) {
        // The winner takes the square with whatever it carries; the
        // settlement there keeps its people, production and build order.
        target.unit = attacker.unit;
        target.owner = attacker.owner;
        target.moves = 0;
        target.cargo = attacker.cargo;
    }
    clear_fallen_unit(attacker);
}
