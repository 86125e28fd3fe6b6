#pragma once
// Helpers of the turn-start tests: small maps on a cleared state, and the
// dice a test needs put in through the dice's chosen values.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "state/dice.h"
#include "state/game_state.h"
#include "test_support.h"

// A world and dice for the turn-start tests, with the small maps and dice
// they set up.
struct EconomyWorld : TestWorld {
    // The next rolls of "1d6" will show these faces; 0 stands for any face
    // (it shows 1).
    void next_dice(std::initializer_list<int> faces) {
        std::vector<uint16_t> values;
        for (int face : faces) values.push_back(static_cast<uint16_t>(face == 0 ? 0 : face - 1));
        choose_draws(values);
    }

    // How many draws the generator made since it stood at `from` (small counts).
    int draws_since(uint32_t from) const {
        for (int steps = 0; steps < 1000; ++steps) {
            if (from == dice.seed) return steps;
            from = from * 134775813u + 1u;
        }
        return -1;
    }

    MapCell& settle(int x, int y, int owner, int population, char build = '-', int production = 0) {
        MapCell& c = cell_at(x, y);
        c.owner = static_cast<uint8_t>(owner);
        c.population = static_cast<int16_t>(population);
        c.build = build;
        c.production = static_cast<int16_t>(production);
        return c;
    }

    MapCell& place_unit(int x, int y, int owner, char unit, char terrain = '.') {
        MapCell& c = cell_at(x, y);
        c.owner = static_cast<uint8_t>(owner);
        c.unit = unit;
        c.terrain = terrain;
        return c;
    }
};
