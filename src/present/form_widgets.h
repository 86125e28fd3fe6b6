#pragma once
// Each form of call draws the parts of the turn screen its own way: the map
// window's squares and centre frame, the prompt area, the rank and square
// panels, the battle's dice and the menu bar. A form's widgets are one record
// of its drawing procedures; a caller's form picks its record once, when the
// call's turn view is made, and everything drawn through the record draws in
// that form without asking the call record again. The plain-text form draws
// nothing but the dice's rows.

#include <string>

#include "rules/turn_view.h"  // Menu

struct CallInfo;
struct GameState;
struct MapWindowCache;
struct PlayerSlot;
struct Session;

// The map window and the prompt area beside it (present/map_view.cpp).
struct MapWidgets {
    // Square (x, y) at window offset (dx, dy): only what changed from what
    // `cache` says was last sent there goes out.
    void (*square)(Session& session, const GameState& world, MapWindowCache& cache, int x, int y,
                   int dx, int dy);
    // The frame around the window's centre square.
    void (*frame)(Session& session);
    // The frame runs along the top row of the square below the centre (RIP),
    // so drawing that square again takes part of the frame away.
    bool frame_crosses_square_below;
    // Clears the prompt area right of the window.
    void (*clear_prompt_area)(Session& session);
};

// The rank panel, the square panel and the dice (present/status_panels.cpp).
struct PanelWidgets {
    // The rank panel of the slot: its name and four values.
    void (*rank_panel)(Session& session, const PlayerSlot& slot);
    // Erases the value `old` of rank row `row` (0..3) where `now` would not
    // simply cover it.
    void (*erase_rank_value)(Session& session, int row, const std::string& old,
                             const std::string& now);
    // The square panel of `unit` on (x, y), a square on the map, as `player`
    // sees it.
    void (*cell_info)(Session& session, const GameState& world, int player, char unit, int x,
                      int y);
    // Erases the square panel where the prompt area's clearing leaves it.
    void (*clear_cell_info)(Session& session);
    // One die showing `face` (1..6; any other a blank die) at (x, y): pixels
    // in RIP, a text column and row otherwise.
    void (*die)(Session& session, int x, int y, int face);
};

// The menu bar (present/menu_bar.cpp).
struct MenuWidgets {
    // The menu with the items and pad keys that `allowed` offers; a menu
    // number outside the fourteen draws only what the form draws first.
    void (*draw)(Session& session, Menu menu, const std::string& allowed);
};

struct FormWidgets {
    const MapWidgets& map;
    const PanelWidgets& panels;
    const MenuWidgets& menu;
};

extern const MapWidgets kRipMapWidgets, kAnsiMapWidgets, kPlainMapWidgets;
extern const PanelWidgets kRipPanelWidgets, kAnsiPanelWidgets, kPlainPanelWidgets;
extern const MenuWidgets kRipMenuWidgets, kAnsiMenuWidgets, kPlainMenuWidgets;
extern const FormWidgets kRipWidgets, kAnsiWidgets, kPlainWidgets;

// The caller's form as the call record names it: RIPscrip when the caller's
// terminal takes it, else ANSI, else plain text.
enum class CallerForm { kRip, kAnsi, kPlain };
CallerForm caller_form(const CallInfo& call);
const FormWidgets& form_widgets(CallerForm form);
const FormWidgets& form_widgets(const CallInfo& call);
