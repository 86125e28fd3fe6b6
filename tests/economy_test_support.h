#pragma once
// Helpers of the turn-start tests: small maps on a cleared state, and seeds
// that make the generator give the dice a test needs.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "state/dice.h"
#include "state/game_state.h"
#include "test_support.h"

// Puts the generator at the first seed from which `draws` (which draws what
// the code under test will draw, in the same order) returns true.
inline void seed_where(const std::function<bool()>& draws) {
    for (uint32_t seed = 1; seed < 5000000; ++seed) {
        set_random_seed(seed);
        if (draws()) {
            set_random_seed(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the dice";
}

// The next rolls of "1d6" will show these faces; 0 stands for any face.
inline void next_dice(std::initializer_list<int> faces) {
    seed_where([&] {
        for (int face : faces) {
            int roll = roll_dice(test_dice(), "1d6");
            if (face != 0 && roll != face) return false;
        }
        return true;
    });
}

// How many draws the generator made since it stood at `from` (small counts).
inline int draws_since(uint32_t from) {
    for (int steps = 0; steps < 1000; ++steps) {
        if (from == random_seed()) return steps;
        from = from * 134775813u + 1u;
    }
    return -1;
}

inline MapCell& settle(int x, int y, int owner, int population, char build = '-',
                       int production = 0) {
    MapCell& c = cell_at(x, y);
    c.owner = static_cast<uint8_t>(owner);
    c.population = static_cast<int16_t>(population);
    c.build = build;
    c.production = static_cast<int16_t>(production);
    return c;
}

inline MapCell& place_unit(int x, int y, int owner, char unit, char terrain = '.') {
    MapCell& c = cell_at(x, y);
    c.owner = static_cast<uint8_t>(owner);
    c.unit = unit;
    c.terrain = terrain;
    return c;
}
