// The order loop of one unit: what it offers, steps and battles, firing,
// ships, the Settlers' builds, disbanding and skipping, and when it ends.

#include <gtest/gtest.h>

#include "rules/unit_orders.h"
#include "rules_fixture.h"

namespace {

// The order prompts the caller was shown, as read on an ANSI screen.
std::vector<std::string> order_prompts(const std::string& sent) {
    return screens_titled(sent, "Move Units");
}

// The orders a prompt offers: F, L, B, D, S, then the direction pad.
std::string offered(const std::string& prompt) {
    std::string keys;
    for (const char* label : {"[F]ire", "[L]oad/Unload", "[B]uild", "[D]isband", "[S]kip Unit"})
        if (prompt.find(label) != std::string::npos) keys += label[1];
    for (char key : std::string("78946123"))
        if (prompt.find(std::string("[") + key + "]") != std::string::npos) keys += key;
    return keys;
}

// Runs one unit's orders with the keys; returns where they ended. Fails the
// test if the orders did not end with the keys given.
struct Orders {
    int16_t x, y;
    std::string sent;
};

Orders orders(RulesCall& call, int x, int y, const std::string& keys) {
    call.keys(keys);
    Orders result{static_cast<int16_t>(x), static_cast<int16_t>(y), ""};
    EXPECT_FALSE(call.ends_call([&] { unit_orders(call.turn, result.x, result.y); }))
        << "the orders went on after " << keys;
    result.sent = call.take_sent();
    return result;
}

}  // namespace

TEST(Orders, WhatEachUnitIsOffered) {
    struct Case {
        char unit;
        int x, y;
        char terrain;
        const char* offered;
    };
    const Case cases[] = {
        {'i', 1, 1, '.', "DS623"},         {'i', 50, 50, '.', "DS784"},
        {'i', 10, 10, '.', "DS78946123"},  {'a', 10, 10, '.', "FDS78946123"},
        {'D', 10, 10, '.', "FDS78946123"}, {'S', 10, 10, '.', "BDS78946123"},
        {'S', 10, 10, 'K', "DS78946123"},  {'S', 10, 10, 'M', "DS78946123"},
        {'g', 10, 10, '~', "LDS"},         {'Z', 1, 1, '.', "DS623"},
    };
    for (const Case& c : cases) {
        RulesCall call;
        call.put(c.x, c.y, c.terrain, c.unit, 1, 0, 1);
        Orders done = orders(call, c.x, c.y, "S");
        std::vector<std::string> prompts = order_prompts(done.sent);
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(offered(prompts[0]), c.offered) << c.unit << " on " << c.terrain;
    }
}

TEST(Orders, OwnUnitsBlockAndEnemyUnitsInviteBattle) {
    RulesCall call;
    call.put(10, 10, '.', 'k', 1, 0, 2);
    call.put(11, 10, '.', 'i', 1, 0, 1);  // own: "6" is not offered
    call.put(10, 9, '.', 'i', 2, 0, 1);   // enemy: "8" is offered
    call.put(9, 10, '#');
    call.put(10, 11, '~');
    Orders done = orders(call, 10, 10, "S");
    EXPECT_EQ(offered(order_prompts(done.sent)[0]), "DS78913");
}

TEST(Orders, TwoStepsSpendTwoMoves) {
    RulesCall call;
    call.put(10, 10, '.', 'k', 1, 0, 2);
    call.put(11, 10, '.', '-', 2, 0);  // an enemy's empty land: captured on entry
    Orders done = orders(call, 10, 10, "63");
    EXPECT_EQ(done.x, 12);
    EXPECT_EQ(done.y, 11);
    EXPECT_EQ(order_prompts(done.sent).size(), 2u);
    EXPECT_EQ(call.cell_at(12, 11).unit, 'k');
    EXPECT_EQ(call.cell_at(12, 11).moves, 0);
    EXPECT_EQ(call.cell_at(12, 11).owner, 1);
    EXPECT_EQ(call.cell_at(11, 10).unit, '-');
    EXPECT_EQ(call.cell_at(11, 10).owner, 0);  // passed through, left as open land
}

TEST(Orders, OneStepEndsTheOrdersOfAOneMoveUnit) {
    RulesCall call;
    call.put(10, 10, '.', 'i', 1, 0, 1);
    call.put(10, 9, '.', '-', 3, 120);  // an enemy's empty town
    Orders done = orders(call, 10, 10, "8");
    EXPECT_EQ(done.x, 10);
    EXPECT_EQ(done.y, 9);
    EXPECT_EQ(call.cell_at(10, 9).owner, 1);
    EXPECT_EQ(call.cell_at(10, 9).population, 120);
    EXPECT_EQ(call.cell_at(10, 9).moves, 0);
}

TEST(Orders, ABattleEndsTheOrdersWonOrLost) {
    for (bool win : {true, false}) {
        RulesCall call;
        call.put(10, 10, '.', 'k', 1, 0, 2);
        call.put(11, 10, '.', 'i', 2, 0, 1);
        call.roll_next(win ? std::vector<int>{6, 6, 1} : std::vector<int>{1, 1, 6});
        Orders done = orders(call, 10, 10, "6 ");
        EXPECT_EQ(done.x, 10);  // the orders end on the attacker's old square
        EXPECT_EQ(done.y, 10);
        EXPECT_EQ(call.cell_at(10, 10).unit, '-');
        EXPECT_EQ(call.cell_at(10, 10).moves, 0);
        EXPECT_EQ(call.cell_at(11, 10).unit, win ? 'k' : 'i');
        EXPECT_EQ(call.cell_at(11, 10).owner, win ? 1 : 2);
    }
}

TEST(Orders, FiringCostsAMoveEvenWhenCancelled) {
    RulesCall call;
    call.put(10, 10, '.', 'a', 1, 0, 2);
    Orders done = orders(call, 10, 10, "FC F6C ");
    EXPECT_EQ(call.cell_at(10, 10).moves, 0);
    EXPECT_EQ(order_prompts(done.sent).size(), 2u);
    EXPECT_EQ(occurrences(plain(done.sent), "Attack Cancelled!"), 2);
}

TEST(Orders, ShipsLoadAndUnloadThroughTheirOrders) {
    RulesCall call;
    call.put(10, 10, '~', 'g', 1, 0, 3);
    call.put(11, 11, '.', 'k', 1, 0, 2);
    for (int x = 9; x <= 11; ++x) call.put(x, 9, '~');
    call.put(9, 10, '~');
    call.put(9, 11, '~');
    call.put(11, 10, '~');
    call.put(10, 11, '~');
    // Load from the south-east, cancel an unload, unload back to the south-east, skip.
    Orders done = orders(call, 10, 10, "L3LCL3S");
    EXPECT_EQ(call.cell_at(10, 10).cargo, '-');
    EXPECT_EQ(call.cell_at(10, 10).moves, 1);
    EXPECT_EQ(call.cell_at(11, 11).unit, 'k');
    EXPECT_EQ(call.cell_at(11, 11).owner, 1);
    EXPECT_EQ(call.cell_at(11, 11).moves, 2);  // its old count, never touched
    EXPECT_EQ(order_prompts(done.sent).size(), 4u);
}

TEST(Orders, SettlersBuildMenu) {
    struct Case {
        int population;
        const char* offered;  // the build menu's items
    };
    const Case cases[] = {{0, "SKMC"}, {120, "SC"}};
    for (const Case& c : cases) {
        RulesCall call;
        call.put(10, 10, '.', 'S', 1, c.population, 2);
        Orders done = orders(call, 10, 10, "BCS");  // cancel, then skip
        std::string text = plain(done.sent);
        std::string items;
        for (const char* label : {"[S]ettlement", "[K]eep", "[M]ill", "[C]ancel"})
            if (text.find(label) != std::string::npos) items += label[1];
        EXPECT_EQ(items, c.offered);
        EXPECT_EQ(call.cell_at(10, 10).moves, 2);  // cancelling spent nothing
        EXPECT_EQ(order_prompts(done.sent).size(), 2u);
    }
}

TEST(Orders, SettlersFoundJoinAndBuild) {
    {
        // On grassland: a Village of 50 that chooses its build at once.
        RulesCall call;
        MapCell& land = call.put(10, 10, '.', 'S', 1, 0, 2);
        land.production = 9;
        land.build = 'k';
        orders(call, 10, 10, "BSUI");
        EXPECT_EQ(land, (MapCell{'.', '-', 1, 50, 0, '-', 0, 'i'}));
    }
    {
        // Joining a Town of 120: 170 people, production cleared, no dialog.
        RulesCall call;
        MapCell& town = call.put(10, 10, '.', 'S', 1, 120, 2);
        town.production = 40;
        town.build = 'c';
        Orders done = orders(call, 10, 10, "BS");
        EXPECT_EQ(town, (MapCell{'.', '-', 1, 170, 0, '-', 0, 'c'}));
        EXPECT_EQ(plain(done.sent).find("Develop What Here?"), std::string::npos);
    }
    for (char key : {'K', 'M'}) {
        RulesCall call;
        MapCell& land = call.put(10, 10, '.', 'S', 1, 0, 2);
        land.production = 9;
        land.build = 's';
        orders(call, 10, 10, std::string("B") + key);
        EXPECT_EQ(land, (MapCell{key, '-', 1, 0, 0, '-', 0, 's'}));
    }
}

TEST(Orders, DisbandAsksFirst) {
    {
        RulesCall call;
        call.put(10, 10, '.', 'k', 1, 0, 2);
        orders(call, 10, 10, "DN");
        EXPECT_EQ(call.cell_at(10, 10), (MapCell{'.', 'k', 1, 0, 0, '-', 2, '-'}));
    }
    {
        RulesCall call;
        call.put(10, 10, '.', 'k', 1, 0, 2);
        orders(call, 10, 10, "dy");
        EXPECT_EQ(call.cell_at(10, 10), (MapCell{'.', '-', 0, 0, 0, '-', 0, '-'}));
    }
    {
        RulesCall call;
        MapCell& town = call.put(10, 10, '.', 'h', 1, 120, 2);
        town.production = 30;
        town.cargo = 'i';
        town.build = 'h';
        orders(call, 10, 10, "DY");
        EXPECT_EQ(town, (MapCell{'.', '-', 1, 120, 0, '-', 0, 'h'}));
    }
}
