#pragma once
// The Arkyn spells, cast from the end-of-turn menu.

#include "rules/turn.h"

void cast_spell(Turn& turn);
