#pragma once
// One turn of one player: the screen, the news line, the turn-start economy,
// the unit cycle and the end-of-turn menu.

#include <string>

#include "rules/turn.h"

void take_turn(Turn& turn);
void unit_cycle(Turn& turn);

// The news line that opens a player's turn: "WYNN ASHFORD is taking his turn."
std::string turn_news_line(const std::string& slot_name);
