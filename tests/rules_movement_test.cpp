// Who may enter which square, what a move does to both squares, and ships
// loading and unloading through their prompts.

#include <gtest/gtest.h>

#include "rules/movement.h"
#include "rules_fixture.h"

// The keys run along the keypad from the top row down, without the 5. Rows are numbered downwards,
// so 8 is dy -1 and 1 is dx -1, dy +1. Keys that are no direction give a null pointer, which
// callers have to test for before using it.
TEST(Movement, DirectionTableFollowsTheKeypad) {
    std::string order;
    for (const Direction& d : kDirections) order += d.key;
    EXPECT_EQ(order, "78946123");
    const Direction* up = direction_for_key('8');
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->dx, 0);
    EXPECT_EQ(up->dy, -1);
    const Direction* right = direction_for_key('6');
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->dx, 1);
    EXPECT_EQ(right->dy, 0);
    EXPECT_EQ(direction_for_key('1')->dx, -1);
    EXPECT_EQ(direction_for_key('1')->dy, 1);
    EXPECT_EQ(direction_for_key('5'), nullptr);
    EXPECT_EQ(direction_for_key('C'), nullptr);
}

// Flyers (D, G) enter all of these terrains but '#'. Ships (T, h, g) enter water alone. Land units
// need '.', 'K', 'M' or '?'. Terrain codes outside the known ones, such as 'Z', behave like 'X'
// and let flyers in.
TEST(Movement, EntryRuleByMovementClass) {
    RulesCall call;
    struct Case {
        char terrain;
        const char* may_enter;  // the units that may step onto it
    };
    // Flyers, ships, and a sample of land units (every other code is land).
    const std::string units = "DGThgikSPo?";
    const Case cases[] = {
        {'.', "DGikSPo?"}, {'~', "DGThg"}, {'#', ""},   {'K', "DGikSPo?"}, {'M', "DGikSPo?"},
        {'?', "DGikSPo?"}, {'X', "DG"},    {'-', "DG"}, {'Z', "DG"},
    };
    for (const Case& c : cases) {
        // Put without a unit or owner, the square leaves the terrain as the one thing that
        // decides.
        call.put(10, 10, c.terrain);
        std::string entered;
        // Units are collected in the order of `units`, so the may_enter strings have to keep that
        // order.
        for (char unit : units)
            if (can_enter(call.world, 10, 10, unit, 1)) entered += unit;
        EXPECT_EQ(entered, c.may_enter) << "terrain " << c.terrain;
    }
}

TEST(Movement, OwnUnitsBlockButEnemyUnitsAndEmptySquaresDoNot) {
    RulesCall call;
    call.put(10, 10, '.', 'i', 1);
    // A player's own unit blocks the square, whatever its kind; there is no stacking.
    EXPECT_FALSE(can_enter(call.world, 10, 10, 'k', 1));
    EXPECT_TRUE(can_enter(call.world, 10, 10, 'k', 2));  // an attack
    call.put(10, 10, '.', '-', 1, 120);                  // own empty town
    EXPECT_TRUE(can_enter(call.world, 10, 10, 'k', 1));
    call.put(10, 10, '.', 'i', 200);  // an owner no slot has, from a save file
    EXPECT_TRUE(can_enter(call.world, 10, 10, 'k', 1));
    // The map runs from 1 to 50 both ways. A flyer is used because terrain would hardly stop it,
    // which leaves the coordinates as the reason for the refusal.
    EXPECT_FALSE(can_enter(call.world, 0, 10, 'D', 1));
    EXPECT_FALSE(can_enter(call.world, 10, 51, 'D', 1));
    EXPECT_FALSE(can_enter(call.world, -3, -3, 'D', 1));
}

// The owner goes when the square is '.', '~' or 'X' and its population is exactly 0. The test is
// for zero, not for a positive number: a population of -5 keeps the owner just as 50 does.
TEST(Movement, LeavingASquareClearsItsOwnerOnlyOnEmptyOpenGround) {
    struct Case {
        char terrain;
        int population;
        int owner_after;
    };
    const Case cases[] = {
        {'.', 0, 0}, {'~', 0, 0}, {'X', 0, 0}, {'K', 0, 1},  {'M', 0, 1},
        {'?', 0, 1}, {'#', 0, 1}, {'-', 0, 1}, {'.', 50, 1}, {'.', -5, 1},
    };
    for (const Case& c : cases) {
        RulesCall call;
        call.put(5, 5, c.terrain, 'D', 1, c.population, 3).cargo = '-';
        call.put(6, 5, '.', '-', 2, 120).build = 'k';
        call.cell_at(6, 5).production = 33;
        int16_t x = 5, y = 5;
        // x and y follow the unit to its new square, so the caller can go on using them for the
        // next step.
        move_unit(call.world, 1, x, y, 1, 0, 'D');
        EXPECT_EQ(x, 6);
        EXPECT_EQ(y, 5);
        const MapCell& from = call.cell_at(5, 5);
        EXPECT_EQ(from.unit, '-');
        EXPECT_EQ(from.moves, 0);
        EXPECT_EQ(from.owner, c.owner_after) << "terrain " << c.terrain << " pop " << c.population;
        // The enemy's empty town is captured whole.
        const MapCell& to = call.cell_at(6, 5);
        EXPECT_EQ(to.unit, 'D');
        EXPECT_EQ(to.owner, 1);
        // The three moves travel with the unit undiminished: move_unit itself takes none off.
        EXPECT_EQ(to.moves, 3);
        EXPECT_EQ(to.population, 120);
        EXPECT_EQ(to.production, 33);
        EXPECT_EQ(to.build, 'k');
    }
}

// Cargo is part of the square and has to be copied along with the ship at each step. Three steps
// show that it neither gets lost nor stays behind as a second copy.
TEST(Movement, AShipCarriesItsCargoAlong) {
    RulesCall call;
    call.put(10, 10, '~', 'g', 1, 0, 3).cargo = 'k';
    for (int i = 0; i < 3; ++i) call.put(11 + i, 10, '~');
    int16_t x = 10, y = 10;
    // The same call serves for all three steps because move_unit advances x itself, from 10 to 13.
    for (int i = 0; i < 3; ++i) move_unit(call.world, 1, x, y, 1, 0, 'g');
    EXPECT_EQ(x, 13);
    EXPECT_EQ(call.cell_at(13, 10).cargo, 'k');
    EXPECT_EQ(call.cell_at(13, 10).unit, 'g');
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(call.cell_at(10 + i, 10).cargo, '-');
        EXPECT_EQ(call.cell_at(10 + i, 10).owner, 0);
    }
}

// Loading needs one of the player's own units on open land, in a settlement or not. Unloading
// needs open land without a unit, whoever owns it.
TEST(Movement, TransferSquareTests) {
    RulesCall call;
    call.put(10, 10, '.', 'k', 1);
    EXPECT_TRUE(transfer_square_ok(call.world, Transfer::kLoad, 10, 10, 1));
    EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kLoad, 10, 10, 2));    // not the player's
    EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kUnload, 10, 10, 1));  // occupied
    call.put(10, 10, '.', 'S', 1, 300);
    EXPECT_TRUE(transfer_square_ok(call.world, Transfer::kLoad, 10, 10, 1));  // in a settlement
    // The square holds an own unit for the load check and none for the unload check, so either
    // refusal comes from the terrain alone.
    for (char terrain : {'K', 'M', '?', '~'}) {
        call.put(10, 10, terrain, 'k', 1);
        EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kLoad, 10, 10, 1)) << terrain;
        call.put(10, 10, terrain);
        EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kUnload, 10, 10, 1)) << terrain;
    }
    call.put(10, 10, '.', '-', 7, 90);  // someone else's empty village
    EXPECT_TRUE(transfer_square_ok(call.world, Transfer::kUnload, 10, 10, 1));
    EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kUnload, 0, 10, 1));
    EXPECT_FALSE(transfer_square_ok(call.world, Transfer::kLoad, 51, 10, 1));
    // The square would pass for unloading, as just shown, so the refusal comes from the value 3,
    // which is neither kind of transfer.
    EXPECT_FALSE(transfer_square_ok(call.world, static_cast<Transfer>(3), 10, 10, 1));
}

// The keys the load and unload prompts offer, read from the menu the
// caller is shown ("[3]" and so on), and what the chosen key does.
TEST(Movement, LoadingTakesTheUnitFromTheChosenNeighbour) {
    struct Case {
        int kx, ky;
        char key;
    };
    // The key points from the ship to the unit: (11,11) is one right and one down of (10,10),
    // which is 3 on the keypad.
    const Case cases[] = {{11, 11, '3'}, {10, 11, '2'}, {9, 9, '7'}, {11, 10, '6'}};
    for (const Case& c : cases) {
        RulesCall call;
        call.put(10, 10, '~', 'g', 1, 0, 3);
        call.put(c.kx, c.ky, '.', 'k', 1, 0, 2);
        call.keys(std::string(1, c.key));
        load_ship(call.turn, 10, 10);
        const MapCell& ship = call.cell_at(10, 10);
        EXPECT_EQ(ship.cargo, 'k');
        // Loading costs the ship one move, 3 to 2. The moves the loaded unit had are not carried
        // over to the ship.
        EXPECT_EQ(ship.moves, 2);
        const MapCell& land = call.cell_at(c.kx, c.ky);
        EXPECT_EQ(land.unit, '-');
        EXPECT_EQ(land.owner, 0);
        EXPECT_EQ(land.moves, 2);  // left as it was
    }
}

// The population of 60 keeps the square player 1's after its unit goes aboard; in the test before,
// the bare land lost its owner.
TEST(Movement, LoadingFromASettlementKeepsItTheirs) {
    RulesCall call;
    call.put(10, 10, '~', 'T', 1, 0, 1);
    call.put(10, 11, '.', 'i', 1, 60, 1);
    call.keys("2");
    load_ship(call.turn, 10, 10);
    EXPECT_EQ(call.cell_at(10, 10).cargo, 'i');
    EXPECT_EQ(call.cell_at(10, 11).owner, 1);
    EXPECT_EQ(call.cell_at(10, 11).unit, '-');
}

// Cancelling works with either case of the letter, and both prompts are checked: load with C,
// unload with c.
TEST(Movement, CancelledTransfersSpendNothing) {
    RulesCall call;
    call.put(10, 10, '~', 'g', 1, 0, 3);
    call.put(11, 11, '.', 'k', 1);
    call.keys("C");
    load_ship(call.turn, 10, 10);
    EXPECT_EQ(call.cell_at(10, 10).moves, 3);
    EXPECT_EQ(call.cell_at(10, 10).cargo, '-');
    EXPECT_EQ(call.cell_at(11, 11).unit, 'k');
    // The cancelled load left the ship empty, so a cargo is put in by hand for the unload prompt.
    call.cell_at(10, 10).cargo = 'a';
    call.keys("c");
    unload_ship(call.turn, 10, 10);
    EXPECT_EQ(call.cell_at(10, 10).moves, 3);
    EXPECT_EQ(call.cell_at(10, 10).cargo, 'a');
}

// All eight keys are tried in turn, each on a fresh world, with every neighbour open land so that
// all of them are valid targets and the key alone decides.
TEST(Movement, UnloadingPutsTheCargoWhereTheKeyPoints) {
    for (const Direction& d : kDirections) {
        RulesCall call;
        for (const Direction& other : kDirections) call.put(20 + other.dx, 20 + other.dy, '.');
        call.put(20, 20, '~', 'h', 1, 0, 2).cargo = 'a';
        // The village is empty of units, which lets the cargo land without a battle although
        // another player owns it. Its moves start at 1 and are still 1 afterwards.
        call.put(20 + d.dx, 20 + d.dy, '.', '-', 4, 80).moves = 1;  // an enemy's empty village
        call.keys(std::string(1, d.key));
        unload_ship(call.turn, 20, 20);
        const MapCell& target = call.cell_at(20 + d.dx, 20 + d.dy);
        EXPECT_EQ(target.unit, 'a') << d.key;
        EXPECT_EQ(target.owner, 1) << d.key;  // captured
        EXPECT_EQ(target.moves, 1) << d.key;
        EXPECT_EQ(call.cell_at(20, 20).cargo, '-');
        // Unloading costs the ship one move, 2 to 1, the same price as loading.
        EXPECT_EQ(call.cell_at(20, 20).moves, 1);
    }
}

TEST(Movement, UnloadingAtTheMapEdge) {
    RulesCall call;
    // This lays water over the whole block, the ship's square and the landing square included, so
    // the two puts after it must come later or they would be wiped out.
    for (int y = 19; y <= 21; ++y) {
        call.put(48, y, '~');
        call.put(49, y, '~');
        call.put(50, y, '~');
    }
    call.put(49, 20, '~', 'T', 1, 0, 1).cargo = 'i';
    call.put(50, 20, '.');
    // Only "6" leads to land: any other key is ignored until it comes.
    call.keys("123478956");
    unload_ship(call.turn, 49, 20);
    EXPECT_EQ(call.cell_at(50, 20).unit, 'i');
    EXPECT_EQ(call.cell_at(49, 20).cargo, '-');
}

// The load prompt offers only the neighbours a unit can be taken from.
TEST(Movement, LoadPromptOffersOnlyLoadableNeighbours) {
    struct Case {
        int kx, ky;
        const char* offered;
    };
    // The loadable unit changes place between the cases while the two refused ones stay, so the
    // offer has to follow the unit and cannot be a fixed key.
    const Case cases[] = {{11, 11, "3"}, {10, 11, "2"}};
    for (const Case& c : cases) {
        RulesCall call;
        call.put(10, 10, '~', 'g', 1, 0, 3);
        // Without the ownership check this unit would add a 7 to the offer, and without the
        // terrain check the one on the keep would add a 9.
        call.put(9, 9, '.', 'k', 2);   // someone else's
        call.put(11, 9, 'K', 'k', 1);  // on a keep
        call.put(c.kx, c.ky, '.', 'k', 1);
        // Cancelling ends the prompt without a transfer; the test is about what was offered.
        call.keys("C");
        load_ship(call.turn, 10, 10);
        std::string text = plain(call.take_sent());
        std::string offered;
        // Digits in brackets are looked for in the order of kDirections. The cancel key is a
        // letter and so cannot be counted as a direction.
        for (char key : std::string("78946123"))
            if (text.find(std::string("[") + key + "]") != std::string::npos) offered += key;
        EXPECT_EQ(offered, c.offered);
        EXPECT_NE(text.find("Load Ship from Where?"), std::string::npos);
    }
}
