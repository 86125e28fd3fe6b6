#pragma once
// The dice contest of every fight, on the battle screen or silently.

#include <cstdint>

int attack_dice(char unit);
int defence_dice(char unit);
bool resolve_battle(char attacker, char defender);
bool silent_battle(char attacker, char defender);
void attack_square(int16_t& x, int16_t& y, int tx, int ty);
