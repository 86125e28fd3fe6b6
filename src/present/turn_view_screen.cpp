#include "door/call/call_info.h"
#include "door/call/text_convert.h"
#include "door/io/door_input.h"
#include "door/session.h"
#include "present/map_view.h"
#include "present/menu_bar.h"
#include "present/status_panels.h"
#include "present/turn_views.h"
#include "state/game_state.h"

// The caller's form is decided here, once for the view: the view's class and
// its widgets go together.
std::unique_ptr<TurnView> turn_view_for_caller(Session& session, const GameState& world) {
    switch (caller_form(session.call)) {
        case CallerForm::kRip:
            return std::make_unique<RipTurnView>(session, world);
        case CallerForm::kAnsi:
            return std::make_unique<AnsiTurnView>(session, world);
        case CallerForm::kPlain:
            break;
    }
    return std::make_unique<PlainTurnView>(session, world);
}

void ScreenTurnView::clear_prompt() {
    rank_drawn_.clear();
    clear_prompt_area(form_, session_);
}

char ScreenTurnView::choose(Menu menu, const std::string& allowed) {
    return menu_bar(form_, session_, menu, allowed);
}

char ScreenTurnView::choose_again(const std::string& allowed) {
    return menu_key(session_, allowed);
}

void ScreenTurnView::show_window(int cx, int cy) {
    draw_map_window(form_, session_, world_, window_, cx, cy);
}

void ScreenTurnView::refresh_window() {
    redraw_map_window(form_, session_, world_, window_);
}

void ScreenTurnView::show_frame() {
    draw_map_frame(form_, session_);
}

void ScreenTurnView::show_square(int x, int y, int cx, int cy) {
    draw_map_square(form_, session_, world_, window_, x, y, cx, cy);
}

void ScreenTurnView::refresh_square(int x, int y, int cx, int cy) {
    redraw_map_square(form_, session_, world_, window_, x, y, cx, cy);
}

// The rank panel goes once between two clearings of the prompt area: after
// a unit's last step and again for the next unit it would be the same.
void ScreenTurnView::show_rank(int16_t player) {
    std::string shown = rank_panel_text(world_, player);
    if (shown == rank_drawn_) return;
    draw_rank_panel(form_, session_, world_, player);
    rank_drawn_ = shown;
}

void ScreenTurnView::refresh_rank(int16_t player, const PlayerSlot& shown) {
    redraw_rank_panel(form_, session_, world_, player, shown);
    rank_drawn_ = rank_panel_text(world_, player);
}

void ScreenTurnView::show_unit_panel(int16_t player, char unit, int x, int y) {
    unit_panel_shown_ = true;
    draw_cell_info(form_, session_, world_, player, unit, x, y);
}

// A panel already gone costs nothing to take away.
void ScreenTurnView::clear_unit_panel() {
    if (!unit_panel_shown_) return;
    unit_panel_shown_ = false;
    clear_cell_info(form_, session_);
}

std::string ScreenTurnView::screen_file(SignInScreen screen, const char* extension) {
    switch (screen) {
        case SignInScreen::kGameFull:
            return std::string("TW02") + extension;
        case SignInScreen::kDefeated:
            return std::string("TW03") + extension;
        case SignInScreen::kWon:
            return std::string("TW04") + extension;
        case SignInScreen::kNoTurnsLeft:
            return std::string("TW05") + extension;
    }
    return "";
}

std::string ScreenTurnView::no_spell_line(NoSpell reason, int16_t pool, int line) {
    if (reason == NoSpell::kArkynBlind)
        return line == 1 ? "No spells: you are Arkyn-Blind." : "Study Arkyn in a settlement first.";
    return line == 1 ? "Your Arkyn Pool is too small:"
                     : int_to_string(pool) + " of the 51 points a spell needs.";
}

// The full game leads back to the main menu only by the space bar.
void ScreenTurnView::wait_after(SignInScreen screen) {
    if (screen == SignInScreen::kGameFull) {
        wait_for_key_in(session_, " ");
    } else {
        wait_for_any_key(session_);
    }
}
