#pragma once
// The rank panel, the square information panel and the combat dice.

#include <string>

#include "present/form_widgets.h"
#include "state/game_state.h"

struct Session;

void draw_rank_panel(const FormWidgets& form, Session& session, const GameState& world, int player);
// What the rank panel of `player` shows, as one text ("" for no player).
std::string rank_panel_text(const GameState& world, int player);
// The rank panel again after the player's slot changed from `shown` (a spell
// spends from the Arkyn pool, Placate raises the Social level). Each value
// that changed is erased first: RIPscrip text does not cover what was drawn
// under it, and in ANSI a shorter number does not cover a longer one.
void redraw_rank_panel(const FormWidgets& form, Session& session, const GameState& world,
                       int player, const PlayerSlot& shown);
// The square must be on the map; a square off the map draws nothing.
void draw_cell_info(const FormWidgets& form, Session& session, const GameState& world, int player,
                    char unit, int x, int y);
// Erases the ANSI square information panel (rows 14 to 18 from column 45),
// which lies below the prompt area and so stays until something writes over
// it. In RIP the prompt area's clearing already covers the panel: nothing.
void clear_cell_info(const FormWidgets& form, Session& session);
// A face outside 1..6 draws a blank die.
void draw_dice(const FormWidgets& form, Session& session, int x, int y, int face);

// The 11-character rank titles (padded with blanks, so that a shorter title
// overwrites a longer one in place), 14-character unit names, 9-character dice
// texts and 10-character terrain names of the panels.
std::string military_title(int level);
std::string social_title(int level);
std::string arkyn_title(int level);
// The three ships are "Loaded" when `cargo` is not "-"; any other code is
// "Not Valid     ".
std::string unit_name(char unit, char cargo);
std::string attack_dice_text(char unit);
std::string defence_dice_text(char unit);
// Empty for impassable ground and every terrain without a name.
std::string terrain_name(char terrain, int population);
