#pragma once
// What each settlement builds or studies: the develop dialog and Change Builds.

#include <cstdint>
#include <string>

#include "rules/turn.h"

// The develop dialog of the settlement on (x, y).
void develop_square(Turn& turn, int x, int y);
// Change Builds: each of the player's settlements in turn, until Quit.
void develop_menu(Turn& turn);
std::string build_label(char build);
