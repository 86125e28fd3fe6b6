#pragma once
// The dice contest of every fight, on the battle screen or silently.

#include <cstdint>

// The attacker code of a spell's strike: three dice, with no unit of its own
// behind them. The codes '1' and '2' strike with one and two dice.
constexpr char kSpellStrike = '3';

// The dice a unit (or a strike) rolls; one die for any other code.
int attack_dice(char unit);
int defence_dice(char unit);
bool resolve_battle(char attacker, char defender);
bool silent_battle(char attacker, char defender);
void attack_square(int16_t& x, int16_t& y, int tx, int ty);
