#pragma once
// Firing units aim within their range and shoot at an enemy unit.

#include <cstdint>

int firing_range(char unit);
// True when a shot was fired (its battle screen was shown), false when the
// aim was cancelled.
bool ranged_attack(char unit, int16_t player, int x, int y);
