// Aiming within range and on the map, the cursor in both forms, firing and
// cancelling.

#include <gtest/gtest.h>

#include "rules/ranged.h"
#include "rules_fixture.h"

namespace {

// The ANSI screens of the aim prompt, one per prompt shown, as the caller reads them.
std::vector<std::string> aim_prompts(const std::string& sent) {
    return screens_titled(sent, "Aim Where?");
}

// The direction keys a prompt draws (the pad's own order), and "T" when it offers Target.
std::string offered(const std::string& prompt) {
    std::string keys;
    if (prompt.find("[T]arget") != std::string::npos) keys += 'T';
    for (char key : std::string("78946123"))
        if (prompt.find(std::string("[") + key + "]") != std::string::npos) keys += key;
    return keys;
}

}  // namespace

TEST(Ranged, RangesByUnit) {
    EXPECT_EQ(firing_range('D'), 2);
    EXPECT_EQ(firing_range('t'), 2);
    EXPECT_EQ(firing_range('a'), 3);
    EXPECT_EQ(firing_range('b'), 3);
    EXPECT_EQ(firing_range('f'), 3);
    EXPECT_EQ(firing_range('k'), 0);
}

TEST(Ranged, CursorStaysWithinRangeAndOnTheMap) {
    struct Case {
        char unit;
        int x, y;
        const char* path;  // cursor moves before the prompt that is checked
        const char* offered;
    };
    const Case cases[] = {
        {'a', 1, 1, "", "623"},      {'a', 2, 2, "", "78946123"},  {'a', 2, 2, "7", "623"},
        {'a', 2, 2, "333", "784"},   {'t', 10, 10, "66", "78412"}, {'a', 10, 10, "666", "78412"},
        {'a', 10, 10, "333", "784"}, {'D', 50, 50, "", "784"},     {'D', 50, 50, "77", "623"},
        {'f', 49, 25, "6", "78412"},
    };
    for (const Case& c : cases) {
        RulesCall call;
        call.put(c.x, c.y, '.', c.unit, 1, 0, 1);
        call.keys(std::string(c.path) + "C ");
        ranged_attack(call.turn, c.unit, c.x, c.y);
        // The menu is drawn again only when a step changes what it offers:
        // the last one drawn is the one on screen.
        std::vector<std::string> prompts = aim_prompts(call.take_sent());
        ASSERT_FALSE(prompts.empty());
        ASSERT_LE(prompts.size(), std::string(c.path).size() + 1);
        EXPECT_EQ(offered(prompts.back()), c.offered)
            << c.unit << " at " << c.x << "," << c.y << " after " << c.path;
    }
}

TEST(Ranged, TargetOnlyOverAnEnemyUnit) {
    RulesCall call;
    call.put(10, 10, '.', 'a', 1, 0, 1);
    call.put(11, 10, '.', 'k', 1);       // own unit
    call.put(12, 10, '.', '-', 2, 250);  // an empty enemy castle
    call.put(13, 10, '.', 'i', 2);       // an enemy unit
    call.keys("666T ");
    ranged_attack(call.turn, 'a', 10, 10);
    // Over the own square, the own unit and the empty castle the menu offers
    // the same and stays as it was drawn; over the enemy it comes with Target.
    std::vector<std::string> prompts = aim_prompts(call.take_sent());
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(offered(prompts[0]).find('T'), std::string::npos);
    EXPECT_EQ(offered(prompts[1]).find('T'), 0u);
}

TEST(Ranged, HitsAndMisses) {
    struct Case {
        char terrain;
        int population;
        std::vector<int> faces;  // the Archers' two dice, then the target's
        bool hit;
        int owner_after;
    };
    const std::vector<Case> cases = {
        {'~', 0, {6, 6, 1, 1}, true, 0},    // the Galleon sinks with its load
        {'~', 0, {1, 1, 6, 6}, false, 2},   // a miss changes nothing
        {'.', 300, {6, 6, 1, 1}, true, 2},  // the castle stays the enemy's
    };
    for (const Case& c : cases) {
        RulesCall call;
        call.put(10, 10, '.', 'a', 1, 0, 1);
        MapCell& target = call.put(12, 12, c.terrain, 'g', 2, c.population, 2);
        target.cargo = 'k';
        call.roll_next(c.faces);
        call.keys("33T ");
        ranged_attack(call.turn, 'a', 10, 10);
        EXPECT_EQ(target.unit, c.hit ? '-' : 'g');
        EXPECT_EQ(target.cargo, c.hit ? '-' : 'k');
        EXPECT_EQ(target.owner, c.owner_after);
        EXPECT_EQ(target.population, c.population);
        // The firing unit never suffers from its own shot.
        EXPECT_EQ(call.cell_at(10, 10), (MapCell{'.', 'a', 1, 0, 0, '-', 1, '-'}));
    }
}

TEST(Ranged, RipCursorIsDrawnAndErasedAroundTheAimedSquare) {
    RulesCall call(Screen::kRip);
    call.put(10, 10, '.', 'b', 1, 0, 1);
    call.keys("6C ");
    ranged_attack(call.turn, 'b', 10, 10);
    std::string sent = call.take_sent();
    const std::string centre = "\r!|=00000001\r\n!|c0F\r\n!|R412Q4V3C\r\n";
    const std::string centre_erased = "\r!|=00000001\r\n!|c00\r\n!|R412Q4V3C\r\n";
    const std::string east = "\r!|=00000001\r\n!|c0F\r\n!|R4V2Q5P3C\r\n";
    const std::string east_erased = "\r!|=00000001\r\n!|c00\r\n!|R4V2Q5P3C\r\n";
    size_t a = sent.find(centre);
    size_t b = sent.find(centre_erased);
    size_t c = sent.find(east);
    size_t d = sent.find(east_erased);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
}

TEST(Ranged, AnsiCursorIsDrawnAndErasedAroundTheAimedSquare) {
    RulesCall call(Screen::kAnsi);
    call.put(10, 10, '.', 'b', 1, 0, 1);
    call.keys("8C ");
    ranged_attack(call.turn, 'b', 10, 10);
    std::string sent = call.take_sent();
    // The square above the unit: column 20, rows 7 and 9.
    const std::string drawn = "\x1b[7;20H---\x1b[9;20H---";
    const std::string erased = "\x1b[7;20H   \x1b[9;20H   ";
    size_t a = sent.find(drawn);
    ASSERT_NE(a, std::string::npos);
    EXPECT_NE(sent.find(erased, a), std::string::npos);
}
