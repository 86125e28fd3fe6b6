#pragma once
// The twenty kinds of unit and every fact the game keeps about each: how it
// fights, moves and is built, how the panels and the map show it, and what it
// does at the start of its owner's turn. A code on a square that is not in
// the table is no unit: each reader has its own "any other" answer for it.

#include <array>
#include <cstdint>

// Who may enter which square.
enum class Travel { kLand, kShip, kFlyer };

// The develop menu a unit is built from, and the science level it needs.
enum class BuildGroup {
    kLand,   // "Units", by Military level
    kNaval,  // "Naval Units", by Military level, by the water
    kArkyn,  // "Arkyn Units", by Arkyn level
};

enum class TurnStartAbility {
    kNone,
    kRebels,     // leaves its owner on a roll of 1d6 at or below the chance
    kConverts,   // each enemy unit around it, at or below the chance, joins its owner
    kFrightens,  // each enemy unit around it, at or below the chance, leaves the square
};

// How one square looks in both forms: the RIP icon's base name, the ANSI
// two-letter code and its colours.
struct SquareLook {
    const char* picture;
    const char* code;
    int foreground, background;
};

struct UnitFight {
    int attack_dice;
    int defence_dice;
    // Paladins: each of their dice counts one more (on the battle screen a 6
    // stays 6), and without the battle screen they defend with one die.
    bool blessed;
    int firing_range;  // 0: cannot fire
};

struct UnitMove {
    Travel travel;
    int moves;  // each turn
};

struct UnitBuild {
    char code;  // what a settlement's build holds while it builds the unit
    BuildGroup group;
    char key;  // the key of the group's menu
    int16_t level_needed;
    // The price: production points and Arkyn pool spent, and people who
    // leave the settlement, which needs strictly more than that.
    int production, population, pool;
    const char* label;  // "Area is developing" names the build so
};

// What the square panel says. The dice texts are what the panel has always
// said and not always what a fight rolls (Greek Fire shows 4D6 and attacks
// with one die; Siege shows "None" and defends with one).
struct UnitPanel {
    const char* name;
    const char* loaded_name;  // ships with cargo; null for the others
    const char* attack;
    const char* defence;
    bool shows_fly;  // "/FLY" after the moves: the flyers, not the Wyvern
};

// The Wyvern has a picture over water of its own although it never flies.
struct UnitLooks {
    SquareLook on_land;
    SquareLook on_water;
};

struct TurnStart {
    TurnStartAbility ability;
    int chance;        // out of six
    const char* news;  // one news line for each unit it acts on
};

struct UnitKind {
    char code;  // on the map
    UnitFight fight;
    UnitMove move;
    UnitBuild build;
    UnitPanel panel;
    UnitLooks looks;
    TurnStart turn_start;
};

// The codes the game itself places: new players' Settlers (which start out
// building Settlers) and the Guardian spell's Infantry.
constexpr char kSettlers = 'S';
constexpr char kSettlersBuild = 's';
constexpr char kInfantry = 'i';

inline constexpr TurnStart kNoTurnStart = {TurnStartAbility::kNone, 0, nullptr};

// clang-format off
inline constexpr std::array<UnitKind, 20> kUnitKinds = {{
    // Land units, in the order of their build menu.
    {'S', {1, 1, false, 0}, {Travel::kLand, 2},
     {'s', BuildGroup::kLand, 'S', 0, 10, 10, 0, "Settlers"},
     {"Settlers", nullptr, "1D6", "1D6", false},
     {{"TW03", "SE", 15, 2}, {"TW03", "SE", 15, 2}}, kNoTurnStart},
    {'i', {1, 1, false, 0}, {Travel::kLand, 1},
     {'i', BuildGroup::kLand, 'I', 0, 5, 10, 0, "Infantry"},
     {"Infantry", nullptr, "1D6", "1D6", false},
     {{"TW02", "IN", 15, 2}, {"TW02", "IN", 15, 2}}, kNoTurnStart},
    {'c', {2, 1, false, 0}, {Travel::kLand, 2},
     {'c', BuildGroup::kLand, 'C', 20, 8, 10, 0, "Calvary"},
     {"Calvary", nullptr, "2D6", "1D6", false},
     {{"TW04", "CV", 15, 2}, {"TW04", "CV", 15, 2}}, kNoTurnStart},
    {'k', {2, 2, false, 0}, {Travel::kLand, 2},
     {'k', BuildGroup::kLand, 'K', 50, 15, 10, 0, "Knights"},
     {"Knights", nullptr, "2D6", "2D6", false},
     {{"TW05", "KN", 15, 2}, {"TW05", "KN", 15, 2}}, kNoTurnStart},
    {'e', {3, 1, false, 0}, {Travel::kLand, 1},
     {'e', BuildGroup::kLand, 'E', 100, 20, 5, 0, "Sieges"},
     {"Siege", nullptr, "3D6", "None", false},
     {{"TW06", "SG", 15, 2}, {"TW06", "SG", 15, 2}}, kNoTurnStart},
    {'t', {3, 1, false, 2}, {Travel::kLand, 1},
     {'t', BuildGroup::kLand, 'T', 250, 25, 5, 0, "Catapaults"},
     {"Catapault", nullptr, "3D6", "1D6", false},
     {{"TW07", "CT", 15, 2}, {"TW07", "CT", 15, 2}}, kNoTurnStart},
    {'a', {2, 1, false, 3}, {Travel::kLand, 1},
     {'a', BuildGroup::kLand, 'A', 500, 15, 10, 0, "Archers"},
     {"Archers", nullptr, "2D6", "1D6", false},
     {{"TW08", "AR", 15, 2}, {"TW08", "AR", 15, 2}}, kNoTurnStart},
    {'b', {3, 1, false, 3}, {Travel::kLand, 2},
     {'b', BuildGroup::kLand, 'B', 1000, 35, 5, 0, "Ballista"},
     {"Ballista", nullptr, "3D6", "1D6", false},
     {{"TW09", "BA", 15, 2}, {"TW09", "BA", 15, 2}}, kNoTurnStart},
    {'f', {1, 2, false, 3}, {Travel::kLand, 1},
     {'f', BuildGroup::kLand, 'G', 2500, 50, 5, 0, "Greek Fire"},
     {"Greek Fire", nullptr, "4D6", "2D6", false},
     {{"TW10", "GK", 15, 2}, {"TW10", "GK", 15, 2}}, kNoTurnStart},
    // Ships.
    {'T', {1, 1, false, 0}, {Travel::kShip, 1},
     {'T', BuildGroup::kNaval, 'T', 50, 15, 20, 0, "Triemes"},
     {"Trieme", "Loaded Trieme", "1D6", "1D6", false},
     {{"TW13", "TR", 15, 1}, {"TW13", "TR", 15, 1}}, kNoTurnStart},
    {'h', {2, 1, false, 0}, {Travel::kShip, 2},
     {'h', BuildGroup::kNaval, 'S', 250, 35, 30, 0, "Ships"},
     {"Ship", "Loaded Ship", "2D6", "1D6", false},
     {{"TW14", "SH", 15, 1}, {"TW14", "SH", 15, 1}}, kNoTurnStart},
    {'g', {3, 2, false, 0}, {Travel::kShip, 3},
     {'g', BuildGroup::kNaval, 'G', 2500, 50, 50, 0, "Galleons"},
     {"Galleon", "Loaded Galleon", "3D6", "2D6", false},
     {{"TW15", "GA", 15, 1}, {"TW15", "GA", 15, 1}}, kNoTurnStart},
    // Arkyn units.
    {'w', {2, 1, false, 0}, {Travel::kLand, 3},
     {'w', BuildGroup::kArkyn, 'W', 1, 8, 20, 3, "Wolfriders"},
     {"Wolfriders", nullptr, "2D6", "1D6", false},
     {{"TW24", "WF", 14, 2}, {"TW24", "WF", 14, 2}}, kNoTurnStart},
    {'o', {3, 3, false, 0}, {Travel::kLand, 1},
     {'o', BuildGroup::kArkyn, 'O', 20, 10, 5, 5, "Ogres"},
     {"Ogres", nullptr, "3D6", "3D6", false},
     {{"TW25", "OG", 14, 2}, {"TW25", "OG", 14, 2}},
     {TurnStartAbility::kRebels, 1, "  An Ogre Rebels!"}},
    {'W', {3, 1, false, 0}, {Travel::kLand, 3},
     {'W', BuildGroup::kArkyn, 'I', 50, 10, 20, 6, "Dire Wolves"},
     {"Dire Wolves", nullptr, "3D6", "1D6", false},
     {{"TW24", "DW", 14, 2}, {"TW24", "DW", 14, 2}},
     {TurnStartAbility::kFrightens, 1, "  An Army cowers before a Dire Wolf!"}},
    {'O', {3, 3, false, 0}, {Travel::kLand, 1},
     {'O', BuildGroup::kArkyn, 'G', 100, 15, 5, 7, "Giants"},
     {"Giants", nullptr, "3D6", "3D6", false},
     {{"TW26", "GT", 14, 2}, {"TW26", "GT", 14, 2}}, kNoTurnStart},
    {'P', {3, 2, true, 0}, {Travel::kLand, 2},
     {'P', BuildGroup::kArkyn, 'P', 250, 17, 10, 9, "Paladins"},
     {"Paladins", nullptr, "3D6", "2D6", false},
     {{"TW05", "PL", 15, 2}, {"TW05", "PL", 15, 2}},
     {TurnStartAbility::kConverts, 1, "  An Army is Converted!"}},
    {'G', {2, 2, false, 0}, {Travel::kFlyer, 2},
     {'G', BuildGroup::kArkyn, 'R', 500, 20, 5, 12, "Griffs"},
     {"Griff", nullptr, "2D6", "2D6", true},
     {{"TW27", "GR", 14, 2}, {"TW29", "GR", 14, 1}}, kNoTurnStart},
    {'Y', {2, 2, false, 0}, {Travel::kLand, 2},
     {'Y', BuildGroup::kArkyn, 'Y', 1000, 20, 10, 15, "Wyverns"},
     {"Wyvern", nullptr, "2D6", "2D6", false},
     {{"TW27", "WY", 14, 2}, {"TW29", "WY", 14, 1}}, kNoTurnStart},
    {'D', {2, 2, false, 2}, {Travel::kFlyer, 4},
     {'D', BuildGroup::kArkyn, 'D', 2500, 50, 1, 20, "Drakes"},
     {"Drake", nullptr, "2D6", "2D6", true},
     {{"TW28", "DK", 14, 2}, {"TW30", "DK", 14, 1}},
     {TurnStartAbility::kFrightens, 3, "  An Army cowers before a Drake!"}},
}};
// clang-format on

// The kind of the unit with this map code; null when the code is no unit
// ("-" for an empty square, or anything a save file may hold).
const UnitKind* unit_kind(char code);

// The kind a settlement's build code builds; null for the studies, "-" and
// anything else.
const UnitKind* unit_kind_built_by(char build_code);
