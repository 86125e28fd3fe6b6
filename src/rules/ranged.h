#pragma once
// Firing units aim within their range and shoot at an enemy unit.

#include <cstdint>

int firing_range(char unit);
void ranged_attack(char unit, int16_t player, int x, int y);
