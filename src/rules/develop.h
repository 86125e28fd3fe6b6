#pragma once
// What each settlement builds or studies: the develop dialog and Change Builds.

#include <cstdint>
#include <string>

void develop_square(int16_t player, int x, int y);
void develop_menu(int16_t player);
std::string build_label(char build);
