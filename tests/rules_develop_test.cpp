// The develop dialog's groups and thresholds, the water test, the codes it
// stores, and the Change Builds walk.

#include <gtest/gtest.h>

#include "rules/develop.h"
#include "rules_fixture.h"

namespace {

// Which of `labels` (ANSI "[K]label" texts, in menu order) the caller was shown.
std::string shown(const std::string& sent, const std::vector<std::string>& labels) {
    // Colour sequences may fall inside a label on the wire, so the search runs on the text with
    // them taken out.
    std::string text = plain(sent);
    std::string keys;
    // The keys come back in the order of `labels`, not of the screen, so expected strings must
    // follow the label tables. label[1] is the letter inside the brackets: "[U]nits" gives U.
    for (const std::string& label : labels)
        if (text.find(label) != std::string::npos) keys += label[1];
    return keys;
}

// The menus are told apart by whole labels because letters repeat: S is Sciences here, Settlers
// among the units and Ship among the naval units. The bracket is followed directly by the word, so
// "[S]ciences" cannot match "[S] Settlers".
const std::vector<std::string> kGroups = {"[S]ciences", "[U]nits", "[M]rkyn Units",
                                          "[N]aval Units"};
// Labels are searched for letter for letter and must be spelled as the menu prints them. The order
// is that of rising thresholds, which lets the expected string grow by one letter per level.
const std::vector<std::string> kUnitLabels = {"[S] Settlers", "[I] Infantry", "[C] Calvary",
                                              "[K] Knight",   "[E] Siege",    "[T] Catapault",
                                              "[A] Archers",  "[B] Ballista", "[G] Greek Fire"};
const std::vector<std::string> kArkynLabels = {"[W] Wolfriders", "[O] Orges",    "[I] Dire Wolves",
                                               "[G] Giants",     "[P] Paladins", "[R] Griffs",
                                               "[Y] Wyverns",    "[D] Drakes"};
const std::vector<std::string> kNavalLabels = {"[T] Trieme", "[S] Ship", "[G] Galleon"};

// A settlement of player 1 at (x, y), with the player's two levels.
MapCell& settlement(RulesCall& call, int x, int y, int military, int arcane) {
    // The levels belong to the player's slot and not to the square, so a later put on the same
    // square leaves them standing. The returned reference is the map's own cell, through which a
    // test reads the build code stored by the dialog.
    PlayerSlot& me = call.active_player(1);
    me.military = static_cast<int16_t>(military);
    me.arcane = static_cast<int16_t>(arcane);
    return call.put(x, y, '.', '-', 1, 80);
}

}  // namespace

// Sciences and Units are there at level 0 and even at -1. Markyn units need an arcane level of 1;
// naval units need both military 50 and water close by, so 49 with water and 50 without it each
// give "SU".
TEST(Develop, GroupsOfferedByLevelsAndWater) {
    struct Case {
        int military, arcane;
        bool water;
        const char* groups;
    };
    const Case cases[] = {
        {0, 0, true, "SU"},   {49, 0, true, "SU"},  {50, 0, true, "SUN"},
        {50, 0, false, "SU"}, {0, 1, false, "SUM"}, {2500, 2500, true, "SUMN"},
        {-1, -1, true, "SU"},
    };
    for (const Case& c : cases) {
        RulesCall call;
        settlement(call, 10, 10, c.military, c.arcane);
        if (c.water) call.put(11, 11, '~');
        // Sciences is offered in all these cases, so S and then S again (Social Science) brings
        // each dialog to its end. Without a full script the caller would idle out and the call
        // would end inside develop_square.
        call.keys("SS");
        develop_square(call.turn, 10, 10);
        std::string sent = call.take_sent();
        EXPECT_EQ(shown(sent, kGroups), c.groups) << c.military << "/" << c.arcane;
    }
}

// Military is held at 50, the naval threshold, so water alone decides. The block is the
// settlement's square and its eight neighbours: from (10,10), water at (11,9) counts and at
// (12,10) does not. The corner squares (1,1) and (50,50) check that the block is cut off at the
// map's edges.
TEST(Develop, WaterTestLooksAtTheBlockOnTheMapOnly) {
    struct Case {
        int x, y, wx, wy;
        bool naval;
    };
    const Case cases[] = {
        {10, 10, 9, 9, true},    {10, 10, 11, 9, true},  {10, 10, 10, 11, true},
        {10, 10, 12, 10, false}, {10, 10, 8, 12, false}, {1, 1, 2, 2, true},
        {1, 1, 3, 1, false},     {50, 50, 49, 50, true}, {10, 10, 10, 10, true},
    };
    for (const Case& c : cases) {
        RulesCall call;
        settlement(call, c.x, c.y, 50, 0);
        // In the last case this overwrites the settlement itself with water, which shows that the
        // middle of the block counts too.
        call.put(c.wx, c.wy, '~');
        call.keys("SS");
        develop_square(call.turn, c.x, c.y);
        EXPECT_EQ(shown(call.take_sent(), kGroups).find('N') != std::string::npos, c.naval)
            << c.x << "," << c.y << " water at " << c.wx << "," << c.wy;
    }
}

// Levels are tried at each threshold and, for some, one below it: military 19 gives "SI" and 20
// adds Calvary, 249 gives Trieme alone and 250 adds Ship. A threshold is met by equality.
TEST(Develop, UnitChoicesFollowTheThresholds) {
    struct Case {
        const char* group_key;
        int level;
        const std::vector<std::string>* labels;
        const char* offered;
    };
    const Case cases[] = {
        {"U", 0, &kUnitLabels, "SI"},          {"U", 19, &kUnitLabels, "SI"},
        {"U", 20, &kUnitLabels, "SIC"},        {"U", 50, &kUnitLabels, "SICK"},
        {"U", 100, &kUnitLabels, "SICKE"},     {"U", 250, &kUnitLabels, "SICKET"},
        {"U", 500, &kUnitLabels, "SICKETA"},   {"U", 999, &kUnitLabels, "SICKETA"},
        {"U", 1000, &kUnitLabels, "SICKETAB"}, {"U", 2500, &kUnitLabels, "SICKETABG"},
        {"M", 1, &kArkynLabels, "W"},          {"M", 20, &kArkynLabels, "WO"},
        {"M", 50, &kArkynLabels, "WOI"},       {"M", 100, &kArkynLabels, "WOIG"},
        {"M", 250, &kArkynLabels, "WOIGP"},    {"M", 500, &kArkynLabels, "WOIGPR"},
        {"M", 1000, &kArkynLabels, "WOIGPRY"}, {"M", 2500, &kArkynLabels, "WOIGPRYD"},
        {"N", 50, &kNavalLabels, "T"},         {"N", 249, &kNavalLabels, "T"},
        {"N", 250, &kNavalLabels, "TS"},       {"N", 2500, &kNavalLabels, "TSG"},
    };
    for (const Case& c : cases) {
        RulesCall call;
        // The M group goes by the arcane level and the other two by the military one. The level
        // not under test stays 0, so a choice opened by the wrong level would show up.
        bool arkyn = std::string(c.group_key) == "M";
        settlement(call, 10, 10, arkyn ? 0 : c.level, arkyn ? c.level : 0);
        // Naval rows need this water to open their group; for the other rows it makes no
        // difference to the labels compared.
        call.put(10, 11, '~');
        // The group, then its first offered choice.
        call.keys(std::string(c.group_key) + c.offered[0]);
        develop_square(call.turn, 10, 10);
        EXPECT_EQ(shown(call.take_sent(), *c.labels), c.offered) << c.group_key << c.level;
    }
}

// The stored code is not the key pressed, and its case matters: G stores 'f' under Units and 'g'
// under Naval Units, while 'G' is the Griffs, chosen with R. The label read back may also differ
// from the menu's wording, as "Ships" does from "Ship".
TEST(Develop, StoredCodesAndTheirLabels) {
    struct Case {
        const char* keys;
        char code;
        const char* label;
    };
    const Case cases[] = {
        {"UG", 'f', "Greek Fire"},
        {"US", 's', "Settlers"},
        {"UI", 'i', "Infantry"},
        {"MI", 'W', "Dire Wolves"},
        {"MR", 'G', "Griffs"},
        {"MO", 'o', "Ogres"},
        {"NS", 'h', "Ships"},
        {"NG", 'g', "Galleons"},
        {"NT", 'T', "Triemes"},
        {"SA", '?', "Magic"},
        {"SM", '!', "Military Science"},
        {"SS", '\x01', "Social Science"},
    };
    for (const Case& c : cases) {
        RulesCall call;
        // Both levels at 2500, with the water beside the town, open every choice the scripts pick.
        MapCell& town = settlement(call, 10, 10, 2500, 2500);
        call.put(9, 10, '~');
        call.keys(c.keys);
        develop_square(call.turn, 10, 10);
        EXPECT_EQ(town.build, c.code) << c.keys;
        EXPECT_EQ(build_label(town.build), c.label);
    }
}

// These are codes the previous test does not store, then values that stand for no build. 'S' is
// "Nothing" although 's' is Settlers, and '\xF0' is negative where char is signed, so a plain
// table index would go wrong.
TEST(Develop, BuildLabels) {
    const std::pair<char, const char*> cases[] = {
        {'c', "Calvary"}, {'k', "Knights"},    {'e', "Sieges"},     {'t', "Catapaults"},
        {'a', "Archers"}, {'b', "Ballista"},   {'w', "Wolfriders"}, {'O', "Giants"},
        {'D', "Drakes"},  {'P', "Paladins"},   {'Y', "Wyverns"},    {'-', "Nothing"},
        {'S', "Nothing"}, {'\xF0', "Nothing"}, {'\0', "Nothing"},
    };
    for (const auto& [code, label] : cases) EXPECT_EQ(build_label(code), label) << code;
}

// The walk goes row by row: (5,3) comes before (2,7) although its x is larger. N moves on and
// wraps from the last settlement to the first, so four N and a Q show five screens.
TEST(Develop, ChangeBuildsWalksTheSettlementsUntilQuit) {
    RulesCall call;
    call.active_player(1);
    call.put(5, 3, '.', '-', 1, 60).build = 'k';
    call.put(2, 7, '.', 'i', 1, 60).build = 'c';
    call.put(3, 3, '.', '-', 2, 60).build = 'a';  // someone else's
    call.put(4, 4, 'K', '-', 1).build = 'b';      // no settlement
    call.keys("NNNNQ");
    develop_menu(call.turn);
    std::string text = plain(call.take_sent());
    std::string order;
    // The heading is 18 characters long, so the search for the label starts just behind it and
    // skips the line end. Seven characters are enough because "Knights" and "Calvary" both have
    // seven.
    for (size_t at = text.find("Area is developing"); at != std::string::npos;
         at = text.find("Area is developing", at + 1))
        order += text.substr(text.find_first_not_of("\r\n", at + 18), 7) + ";";
    EXPECT_EQ(order, "Knights;Calvary;Knights;Calvary;Knights;");
}

// With one settlement N ends the walk instead of wrapping round to it. No Q is scripted, so a
// second showing would find no key and end the call.
TEST(Develop, ChangeBuildsOffersALoneSettlementOnce) {
    for (int x : {1, 17}) {
        RulesCall call;
        call.active_player(1);
        call.put(x, 1, '.', '-', 1, 60).build = '?';
        call.keys("N");
        develop_menu(call.turn);
        EXPECT_EQ(occurrences(plain(call.take_sent()), "Magic"), 1) << x;
    }
    RulesCall call;
    call.active_player(1);
    develop_menu(call.turn);  // no settlement: nothing is shown and no key is read
    EXPECT_EQ(call.take_sent(), "");
}

// N passes the first settlement, Y opens the dialog for the second, S and M choose Military
// Science ('!'), and Q ends the walk, which goes on after the dialog.
TEST(Develop, YesOpensTheDialogForThatSettlement) {
    RulesCall call;
    call.active_player(1);
    MapCell& first = call.put(5, 3, '.', '-', 1, 60);
    MapCell& second = call.put(2, 7, '.', '-', 1, 60);
    call.keys("NYSMQ");
    develop_menu(call.turn);
    EXPECT_EQ(first.build, '-');
    EXPECT_EQ(second.build, '!');
    EXPECT_NE(plain(call.take_sent()).find("Nothing"), std::string::npos);
}
