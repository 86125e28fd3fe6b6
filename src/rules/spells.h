#pragma once
// The Arkyn spells, cast from the end-of-turn menu.

#include <cstdint>

void cast_spell(int16_t player);
