#include "rules/ranged.h"

#include <string>

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "present/map_view.h"
#include "present/menu_bar.h"
#include "present/rip.h"
#include "rules/melee.h"
#include "rules/movement.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// The aiming cursor around the window square with offsets (dx, dy) from the
// firing unit: a rectangle in RIP, two rows of dashes in ANSI. Drawn in
// white, erased in black (RIP) or with blanks (ANSI).
enum class CursorPen { kDraw, kErase };

void draw_cursor(int dx, int dy, CursorPen pen) {
    if (rip_mode) {
        rip_line_start();
        rip_line_style();
        rip_color(pen == CursorPen::kDraw ? 15 : 0);
        int left = (dx + 5) * 30 - 5;
        int top = (dy + 5) * 20 - 2;
        int right = (dx + 5) * 30 + 25;
        int bottom = (dy + 5) * 20 + 20;
        door_writeln("!|R" + meganum(left, 2) + meganum(top, 2) + meganum(right, 2) +
                     meganum(bottom, 2));
    } else if (call_info.ansi_mode) {
        const char* text = pen == CursorPen::kDraw ? "---" : "   ";
        door_set_color(9, 0);
        door_gotoxy((dx + 5) * 4, (dy + 5) * 2 - 1);
        door_write(text);
        door_gotoxy((dx + 5) * 4, (dy + 5) * 2 + 1);
        door_write(text);
    }
}

// The cursor's bottom edge runs along the top pixel row of the picture and the
// flag below the aimed square, so erasing it in black cuts into them: that
// window position is drawn again, since its cache no longer matches the screen.
void mend_square_below(int x, int y, int cx, int cy) {
    if (!rip_mode) return;
    forget_window_square(cx - x, cy - y + 1);
    draw_map_square(cx, cy + 1, x, y);
}

// The cursor on the firing unit or beside it shares pixels (RIP) or dashes
// (ANSI, above and below only) with the centre frame around the firing unit,
// so erasing it took part of the frame away.
bool cursor_meets_frame(int dx, int dy) {
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
    return rip_mode || dx == 0;
}

// The keys of the aim prompt, in the order they are offered: cancel, target
// when an enemy unit is under the cursor, then the steps that keep the
// cursor on the map and within range.
std::string aim_keys(int16_t player, int x, int y, int range, int cx, int cy) {
    std::string allowed = "C";
    const MapCell& aimed = cell_at(cx, cy);
    if (aimed.unit != '-' && aimed.owner != player) allowed += 'T';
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

void fire_at(char unit, int cx, int cy) {
    MapCell& target = cell_at(cx, cy);
    if (!resolve_battle(unit, target.unit)) return;
    // A ship that is hit sinks with its load; a settlement, keep or mill
    // whose defender falls stays its owner's.
    target.unit = '-';
    target.cargo = '-';
    if (target.population == 0 && (target.terrain == '~' || target.terrain == '.'))
        target.owner = 0;
}

void show_cancelled() {
    clear_prompt_area();
    if (rip_mode) {
        rip_font_style(4, 2);
        rip_color(6);
        rip_text_xy(301, 1, "Ranged Attack");
        rip_color(14);
        rip_text_xy(300, 0, "Ranged Attack");
        rip_color(6);
        rip_text_xy(301, 31, "Cancelled!");
        rip_color(14);
        rip_text_xy(300, 30, "Cancelled!");
        rip_button(300, 200, "OK", '#', '#');
    } else if (call_info.ansi_mode) {
        door_set_color(14, 0);
        door_gotoxy(45, 2);
        door_writeln("Attack Cancelled!");
        door_gotoxy(45, 11);
        door_writeln("Press a key");
    }
    wait_for_any_key();
}

}  // namespace

int firing_range(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->fight.firing_range : 0;
}

bool ranged_attack(char unit, int16_t player, int x, int y) {
    int range = firing_range(unit);
    int cx = x;
    int cy = y;
    for (;;) {
        clear_prompt_area();
        draw_cursor(cx - x, cy - y, CursorPen::kDraw);
        char key = menu_bar(Menu::kAim, aim_keys(player, x, y, range, cx, cy));
        draw_cursor(cx - x, cy - y, CursorPen::kErase);
        mend_square_below(x, y, cx, cy);
        if (cursor_meets_frame(cx - x, cy - y)) draw_map_frame();
        if (const Direction* d = direction_for_key(key)) {
            cx += d->dx;
            cy += d->dy;
        } else if (key == 'T') {
            fire_at(unit, cx, cy);
            return true;
        } else {
            show_cancelled();
            return false;
        }
    }
}
