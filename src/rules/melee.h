#pragma once
// The dice contest of every fight, on the battle screen or silently.

#include <cstdint>

#include "rules/turn.h"

// The attacker code of a spell's strike: three dice, with no unit of its own
// behind them. The codes '1' and '2' strike with one and two dice.
constexpr char kSpellStrike = '3';

// The dice a unit (or a strike) rolls; one die for any other code.
int attack_dice(char unit);
int defence_dice(char unit);
// The battle's dice rolled, attack dice first: nothing is shown.
Battle fight(Dice& dice, char attacker, char defender);
// A battle on the battle screen: true when the attacker won.
bool resolve_battle(Turn& turn, char attacker, char defender);
// A contest without the battle screen (spells' strikes): the Paladins'
// blessing counts every die one more, and they defend with one die.
bool silent_battle(Dice& dice, char attacker, char defender);
// The unit on (x, y) attacks (tx, ty); x and y stay where the attacker was.
void attack_square(Turn& turn, int16_t& x, int16_t& y, int tx, int ty);
