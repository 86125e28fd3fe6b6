#pragma once
// The 7 by 7 map window around the square being handled, its centre mark and
// the prompt area to its right. Squares whose picture did not change are not
// sent again: the window's cache, which the turn's view keeps for its screen.

#include <array>
#include <string>

#include "present/form_widgets.h"
#include "state/game_state.h"

struct Session;

struct MapWindowCache {
    // Every entry "%%%%" and "%%%%%%", so the next drawing sends every square.
    MapWindowCache();

    // [dx + 3][dy + 3]: what was last sent at that window position.
    std::array<std::array<std::string, 7>, 7> icon;  // RIP icon name or ANSI square text
    std::array<std::array<std::string, 7>, 7> flag;  // RIP owner flag icon name
    // The centre of the window last drawn whole this turn; 0, 0 before the first.
    int centre_x = 0, centre_y = 0;
};

void draw_map_window(const FormWidgets& form, Session& session, const GameState& world,
                     MapWindowCache& cache, int cx, int cy);
// The window again around the centre it was last drawn on, after something
// changed squares in it (a spell); only the changed squares go out. Nothing
// when no window has been drawn yet this turn.
void redraw_map_window(const FormWidgets& form, Session& session, const GameState& world,
                       MapWindowCache& cache);
// Something else drew over the window position (dx, dy): its cache entries
// are set back so that the next drawing of that position sends it again.
void forget_window_square(MapWindowCache& cache, int dx, int dy);
// A square more than three squares from the centre has no window position
// and is not drawn.
void draw_map_square(const FormWidgets& form, Session& session, const GameState& world,
                     MapWindowCache& cache, int x, int y, int cx, int cy);
// One square of the window around (cx, cy) drawn again on its own, once the
// centre frame stands: in RIP the frame's bottom edge runs along the top row
// of the square below the centre, so the frame goes over that square again
// when it changed.
void redraw_map_square(const FormWidgets& form, Session& session, const GameState& world,
                       MapWindowCache& cache, int x, int y, int cx, int cy);
void draw_map_frame(const FormWidgets& form, Session& session);
void clear_prompt_area(const FormWidgets& form, Session& session);
// The ANSI form's erasing of columns 45 to 80 of rows first_row to last_row.
// The prompt area is rows 1 to 11; the square panel and the battle screen lie
// below it.
void clear_ansi_rows(Session& session, int first_row, int last_row);

// The size class of a settlement by its population: 0 none (0 or less),
// 1 for 1..49, 2 for 50..99, 3 for 100..249, 4 for 250..499, 5 for 500..999,
// 6 for 1000 and more. The map pictures and the panel's names follow it.
int settlement_class(int population);
constexpr int kSettlementClasses = 7;
