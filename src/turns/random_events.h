#pragma once
// Ogres desert, Paladins convert, Dire Wolves and Drakes frighten: the events
// at the end of the turn-start processing.

#include <cstdint>

void random_events(int16_t player);
