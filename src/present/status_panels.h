#pragma once
// The rank panel, the square information panel and the combat dice.

#include <string>

void draw_rank_panel(int player);
void draw_cell_info(int player, char unit, int x, int y);
void draw_dice(int x, int y, int face);

// The 11-character rank titles, 14-character unit names, 9-character dice
// texts and 10-character terrain names of the panels.
std::string military_title(int level);
std::string social_title(int level);
std::string arkyn_title(int level);
