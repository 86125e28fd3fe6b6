#pragma once
// The turn views of the three forms of call. What they share (menus, the map
// window, the panels) is drawn by their form's widgets (present/form_widgets.h),
// which each view takes once when it is made; each form's own screens are its
// view's.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/session.h"
#include "present/form_widgets.h"
#include "present/map_view.h"
#include "rules/turn_view.h"

struct Session;

// The view for the caller's terminal: RIPscrip when it takes RIPscrip, else
// ANSI when it takes ANSI, else plain text. It draws on the call's session.
std::unique_ptr<TurnView> turn_view_for_caller(Session& session, const GameState& world);

// The views draw the squares and panels of one world on one call's session,
// with the widgets of their form.
class ScreenTurnView : public TurnView {
  public:
    ScreenTurnView(Session& session, const GameState& world, const FormWidgets& form)
        : session_(session), world_(world), form_(form) {}

    void clear_prompt() override;
    char choose(Menu menu, const std::string& allowed) override;
    char choose_again(const std::string& allowed) override;
    void show_window(int cx, int cy) override;
    void refresh_window() override;
    void show_frame() override;
    void show_square(int x, int y, int cx, int cy) override;
    void refresh_square(int x, int y, int cx, int cy) override;
    void show_rank(int16_t player) override;
    void refresh_rank(int16_t player, const PlayerSlot& shown) override;
    void show_unit_panel(int16_t player, char unit, int x, int y) override;
    void clear_unit_panel() override;

  protected:
    // The two lines that tell why no spell can be cast.
    static std::string no_spell_line(NoSpell reason, int16_t pool, int line);

    Session& session_;
    const GameState& world_;
    const FormWidgets& form_;
    // What the map window last sent; a fresh screen starts a fresh cache.
    MapWindowCache window_;
    // The square panel stands on the screen (in ANSI below the prompt area,
    // which does not clear it).
    bool unit_panel_shown_ = false;
    // What the rank panel shows since the prompt area was last cleared (""
    // when it was not drawn since): drawn again, it would draw the same.
    std::string rank_drawn_;

    // The prepared file of a sign-in screen in one form: "TW02" and the
    // extension, ".RIP" or ".ANS".
    static std::string screen_file(SignInScreen screen, const char* extension);
    // Waits for the key the sign-in screen asks for.
    void wait_after(SignInScreen screen);
};

// The RIP view keeps what the turn screen shows, so that after the sysop's
// chat or shell it can draw the screen again whole: the map window, the
// centre frame, the rank panel, what was drawn in the prompt area since it
// was last cleared, and the aiming cursor.
class RipTurnView : public ScreenTurnView {
  public:
    RipTurnView(Session& session, const GameState& world)
        : ScreenTurnView(session, world, kRipWidgets) {}
    void start_turn() override;
    void clear_prompt() override;
    char choose(Menu menu, const std::string& allowed) override;
    void show_frame() override;
    void show_rank(int16_t player) override;
    void refresh_rank(int16_t player, const PlayerSlot& shown) override;
    void show_unit_panel(int16_t player, char unit, int x, int y) override;
    void show_developing(const std::string& build_label) override;
    void show_aim(int dx, int dy) override;
    void erase_aim(int x, int y, int dx, int dy) override;
    void show_aim_cancelled() override;
    void show_battle(const Battle& battle) override;
    void show_spell(const SpellCast& cast) override;
    void show_spell_aborted() override;
    void acknowledge_spell() override;
    void show_no_spell(NoSpell reason, int16_t pool) override;
    void show_sign_in(SignInScreen screen) override;

  private:
    // The turn screen again as it stands, every square of the window sent.
    void repaint();
    // Draws in the prompt area, and keeps the drawing for a repaint.
    void in_prompt(std::function<void()> draw);

    std::vector<std::function<void()>> prompt_;
    bool frame_shown_ = false;
    int16_t rank_player_ = 0;
    bool aim_shown_ = false;
    int aim_dx_ = 0, aim_dy_ = 0;
    // Set while the turn screen is up; goes before what it repaints.
    std::optional<RipScreenRepaint> on_screen_;
};

class AnsiTurnView : public ScreenTurnView {
  public:
    AnsiTurnView(Session& session, const GameState& world)
        : ScreenTurnView(session, world, kAnsiWidgets) {}
    void start_turn() override;
    void show_developing(const std::string& build_label) override;
    void show_aim(int dx, int dy) override;
    void erase_aim(int x, int y, int dx, int dy) override;
    void show_aim_cancelled() override;
    void show_battle(const Battle& battle) override;
    void show_spell(const SpellCast& cast) override;
    void show_spell_aborted() override;
    void acknowledge_spell() override;
    void show_no_spell(NoSpell reason, int16_t pool) override;
    void show_sign_in(SignInScreen screen) override;
};

// A terminal without ANSI sees only the battle's dice (their rows follow
// each other as lines) and the ANSI "game is full" screen; every key is
// still waited for.
class PlainTurnView : public ScreenTurnView {
  public:
    PlainTurnView(Session& session, const GameState& world)
        : ScreenTurnView(session, world, kPlainWidgets) {}
    void start_turn() override;
    void show_developing(const std::string& build_label) override;
    void show_aim(int dx, int dy) override;
    void erase_aim(int x, int y, int dx, int dy) override;
    void show_aim_cancelled() override;
    void show_battle(const Battle& battle) override;
    void show_spell(const SpellCast& cast) override;
    void show_spell_aborted() override;
    void acknowledge_spell() override;
    void show_no_spell(NoSpell reason, int16_t pool) override;
    void show_sign_in(SignInScreen screen) override;
};
