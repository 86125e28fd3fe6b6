#include <functional>
#include <string>
#include <utility>

#include "door/call/text_convert.h"
#include "door/io/door_input.h"
#include "door/io/file_display.h"
#include "door/session.h"
#include "present/map_view.h"
#include "present/menu_bar.h"
#include "present/rip.h"
#include "present/status_panels.h"
#include "present/turn_views.h"
#include "terminal/pc_colours.h"

namespace {

// The aiming cursor: a rectangle around the window square at (dx, dy) from
// the firing unit, in white to draw it and in black to erase it.
void cursor_rectangle(Session& session, int dx, int dy, int color) {
    rip_line_start(session);
    rip_line_style(session);
    rip_color(session, color);
    int left = (dx + 5) * 30 - 5;
    int top = (dy + 5) * 20 - 2;
    int right = (dx + 5) * 30 + 25;
    int bottom = (dy + 5) * 20 + 20;
    rip_rectangle(session, left, top, right, bottom);
}

// "ATTACKER" or "DEFENDER" above a row of dice at `dice_y`.
void battle_side(Session& session, const char* label, int label_y, const std::vector<int>& faces,
                 int dice_y) {
    rip_font_style(session, 0, 1);
    rip_color(session, kWhite);
    rip_text_xy(session, 300, label_y, label);
    for (size_t k = 1; k <= faces.size(); ++k)
        draw_dice(kRipWidgets, session, 300 + 25 * static_cast<int>(k), dice_y, faces[k - 1]);
}

}  // namespace

void RipTurnView::start_turn() {
    window_ = MapWindowCache{};
    unit_panel_shown_ = false;
    rank_drawn_.clear();
    prompt_.clear();
    frame_shown_ = false;
    rank_player_ = 0;
    aim_shown_ = false;
    rip_reset_windows(session_);
    if (!on_screen_) on_screen_.emplace(session_, [this] { repaint(); });
}

// The caller's text cursor stands wherever the chat left it: a carriage
// return puts the reset at a line start, and the reset clears the screen and
// sends the text cursor home.
void RipTurnView::repaint() {
    rip_line_start(session_);
    rip_reset_windows(session_);
    MapWindowCache fresh;
    fresh.centre_x = window_.centre_x;
    fresh.centre_y = window_.centre_y;
    window_ = fresh;
    redraw_map_window(form_, session_, world_, window_);
    if (frame_shown_) draw_map_frame(form_, session_);
    if (aim_shown_) cursor_rectangle(session_, aim_dx_, aim_dy_, 15);
    if (rank_player_ != 0) draw_rank_panel(form_, session_, world_, rank_player_);
    clear_prompt_area(form_, session_);
    for (const std::function<void()>& draw : prompt_) draw();
}

void RipTurnView::in_prompt(std::function<void()> draw) {
    draw();
    prompt_.push_back(std::move(draw));
}

void RipTurnView::clear_prompt() {
    prompt_.clear();
    ScreenTurnView::clear_prompt();
}

char RipTurnView::choose(Menu menu, const std::string& allowed) {
    in_prompt([this, menu, allowed] { draw_menu_bar(form_, session_, menu, allowed); });
    return menu_key(session_, allowed);
}

void RipTurnView::show_frame() {
    frame_shown_ = true;
    ScreenTurnView::show_frame();
}

void RipTurnView::show_rank(int16_t player) {
    rank_player_ = player;
    ScreenTurnView::show_rank(player);
}

void RipTurnView::refresh_rank(int16_t player, const PlayerSlot& shown) {
    rank_player_ = player;
    ScreenTurnView::refresh_rank(player, shown);
}

void RipTurnView::show_unit_panel(int16_t player, char unit, int x, int y) {
    unit_panel_shown_ = true;
    in_prompt([this, player, unit, x, y] {
        draw_cell_info(form_, session_, world_, player, unit, x, y);
    });
}

void RipTurnView::show_developing(const std::string& build_label) {
    clear_prompt();
    in_prompt([this, build_label] {
        rip_font_style(session_, 4, 2);
        rip_color(session_, kBrown);
        rip_text_xy(session_, 300, 0, "Area is developing");
        rip_text_xy(session_, 300, 30, build_label);
        rip_text_xy(session_, 300, 60, "Change Build?");
    });
}

void RipTurnView::show_aim(int dx, int dy) {
    aim_shown_ = true;
    aim_dx_ = dx;
    aim_dy_ = dy;
    cursor_rectangle(session_, dx, dy, 15);
}

// The cursor's bottom edge runs along the top pixel row of the picture and the
// flag below the aimed square, so erasing it in black cuts into them: that
// window position is drawn again, since its cache no longer matches the screen.
// The cursor on the firing unit or beside it shares pixels with the centre
// frame, so erasing it took part of the frame away: the frame goes again.
void RipTurnView::erase_aim(int x, int y, int dx, int dy) {
    aim_shown_ = false;
    cursor_rectangle(session_, dx, dy, 0);
    forget_window_square(window_, dx, dy + 1);
    draw_map_square(form_, session_, world_, window_, x + dx, y + dy + 1, x, y);
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) draw_map_frame(form_, session_);
}

// The aim pad's buttons are gone from the picture, so their mouse fields go
// too; the OK button gets the text buttons' style and the body font, not the
// pad's small squares and the title font left from the aim menu.
void RipTurnView::show_aim_cancelled() {
    clear_prompt();
    in_prompt([this] {
        rip_kill_mouse_fields(session_);
        rip_font_style(session_, 4, 2);
        rip_color(session_, kBrown);
        rip_text_xy(session_, 301, 1, "Ranged Attack");
        rip_color(session_, kYellow);
        rip_text_xy(session_, 300, 0, "Ranged Attack");
        rip_color(session_, kBrown);
        rip_text_xy(session_, 301, 31, "Cancelled!");
        rip_color(session_, kYellow);
        rip_text_xy(session_, 300, 30, "Cancelled!");
        rip_button_style(session_, ButtonStyle::kTextItems);
        rip_font_style(session_, 0, 1);
        rip_button(session_, 300, 200, "OK", '#', '#');
    });
    wait_for_any_key(session_);
}

// The prompt area's clearing covers everything the battle drew; the mouse
// fields of the buttons it covered (the orders or the aim pad) go with them.
void RipTurnView::show_battle(const Battle& battle) {
    clear_prompt();
    in_prompt([this, battle] {
        rip_kill_mouse_fields(session_);
        rip_font_style(session_, 1, 2);
        rip_color(session_, kWhite);
        rip_text_xy(session_, 300, 0, "* WAR! *");
        rip_button_style(session_, ButtonStyle::kTextItems);
        rip_font_style(session_, 0, 1);
        battle_side(session_, "ATTACKER", 40, battle.attack_faces, 50);
        battle_side(session_, "DEFENDER", 140, battle.defence_faces, 150);
        rip_font_style(session_, 1, 2);
        if (battle.attacker_wins) {
            rip_color(session_, kWhite);
            rip_text_xy(session_, 300, 200, "* VICTORY! *");
        } else {
            rip_color(session_, kYellow);
            rip_text_xy(session_, 300, 200, "> DEFEAT! <");
        }
    });
    // The fanfare sounds once, not again with a repaint.
    rip_sound(session_, battle.attacker_wins ? 4 : 5);
    in_prompt([this] {
        rip_button_style(session_, ButtonStyle::kTextItems);
        rip_button(session_, 300, 250, "OK", '.', '.');
    });
    wait_for_any_key(session_);
}

// The spell menu's buttons are gone: so are their mouse fields.
void RipTurnView::show_spell(const SpellCast& cast) {
    in_prompt([this, cast] {
        rip_kill_mouse_fields(session_);
        rip_font_style(session_, 4, 2);
        rip_color(session_, kYellow);
        rip_text_xy(session_, 300, 0, cast.title);
        if (!cast.count_text.empty())
            rip_text_xy(session_, 300, 30, int_to_string(cast.count) + cast.count_text);
    });
}

void RipTurnView::show_spell_aborted() {
    in_prompt([this] {
        const char* message = "Spell Casting Aborted";
        rip_kill_mouse_fields(session_);
        rip_font_style(session_, 4, 2);
        rip_color(session_, kYellow);
        rip_text_xy(session_, 301, 1, message);
        rip_text_xy(session_, 300, 0, message);
    });
}

// The OK button sets its own style: after the sysop's chat or shell the
// picture is drawn again from a reset, without the spell menu before it.
void RipTurnView::acknowledge_spell() {
    in_prompt([this] {
        rip_button_style(session_, ButtonStyle::kTextItems);
        rip_font_style(session_, 0, 1);
        rip_button(session_, 300, 200, "OK", ' ', '+');
    });
    wait_for_any_key(session_);
}

// Below the menu's "Use Arkyn" button.
void RipTurnView::show_no_spell(NoSpell reason, int16_t pool) {
    in_prompt([this, reason, pool] {
        rip_font_style(session_, 0, 1);
        rip_color(session_, kYellow);
        rip_text_xy(session_, 300, 130, no_spell_line(reason, pool, 1));
        rip_text_xy(session_, 300, 145, no_spell_line(reason, pool, 2));
    });
}

void RipTurnView::show_sign_in(SignInScreen screen) {
    const std::string file = screen_file(screen, ".RIP");
    auto draw = [this, file] {
        door_show_file(session_, file, FilePaging::kNonstop, FileLines::kRipscrip);
    };
    draw();
    RipScreenRepaint on_screen(session_, [this, draw] {
        rip_line_start(session_);
        draw();
    });
    wait_after(screen);
}
