#pragma once
// Firing units aim within their range and shoot at an enemy unit.

#include <cstdint>

#include "rules/turn.h"

int firing_range(char unit);
// True when a shot was fired (its battle screen was shown), false when the
// aim was cancelled.
bool ranged_attack(Turn& turn, char unit, int x, int y);
