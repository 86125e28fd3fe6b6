#include "state/world_gen.h"

// Placeholder until world generation lands.
void generate_world() {}
void paint_block(char, int16_t, int16_t, int16_t) {}
