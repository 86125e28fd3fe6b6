#include "present/status_panels.h"

#include <array>

#include "door/call/call_info.h"
#include "door/call/text_convert.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/map_view.h"
#include "present/rip.h"
#include "present/titles.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"
#include "terminal/pc_colours.h"

namespace {

// The rank panel's titles are this wide, so that a shorter title overwrites a
// longer one in place.
constexpr size_t kTitleWidth = 11;

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A unit's name is 14 characters wide on the square panel and its dice
// texts 9; a code that is no unit reads "Not Valid".
constexpr size_t kUnitNameWidth = 14, kDiceTextWidth = 9;
constexpr UnitPanel kOtherUnit = {"Not Valid", nullptr, "Not Valid", "Not Valid", false};

const UnitPanel& unit_panel(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->panel : kOtherUnit;
}

// Land by settlement class (0 is open land), then the other named terrains;
// all padded to the same width, so that a shorter name overwrites a longer one.
constexpr int kTerrainNameWidth = 10;
constexpr auto kLandNames =
    std::to_array<const char*>({"Grassland ", "Settlement", "Village   ", "Town      ",
                                "Castle    ", "Fortress  ", "Citadel   "});
static_assert(kLandNames.size() == kSettlementClasses);

struct TerrainName {
    char terrain;
    const char* name;
};

constexpr std::array<TerrainName, 4> kTerrainNames = {{
    {kTerrainRuins, "Ruins     "},
    {kTerrainKeep, "Keep      "},
    {kTerrainMill, "Mill      "},
    {kTerrainWater, "Water     "},
}};

std::string movement_text(char unit, int moves) {
    return int_to_string(moves) + (unit_panel(unit).shows_fly ? "  /FLY" : "");
}

// Pip centres of each face, as offsets from the die's top-left corner.
struct Pip {
    int dx, dy;
};

struct DieFace {
    std::array<Pip, 6> pips;
    int count;
    std::array<const char*, 3> rows;  // ANSI: top, middle, bottom
};

constexpr auto kFaces = std::to_array<DieFace>({
    {{{{10, 10}}}, 1, {"   ", " O ", "   "}},
    {{{{5, 5}, {15, 15}}}, 2, {"O  ", "   ", "  O"}},
    {{{{5, 5}, {10, 10}, {15, 15}}}, 3, {"O  ", " O ", "  O"}},
    {{{{5, 5}, {15, 5}, {5, 15}, {15, 15}}}, 4, {"O O", "   ", "O O"}},
    {{{{5, 5}, {15, 5}, {10, 10}, {5, 15}, {15, 15}}}, 5, {"O O", " O ", "O O"}},
    {{{{5, 5}, {10, 5}, {15, 5}, {5, 15}, {10, 15}, {15, 15}}}, 6, {"OOO", "   ", "OOO"}},
});
static_assert(kFaces.size() == 6);  // a die of six faces, 1 to 6
constexpr DieFace kBlankFace = {{}, 0, {"   ", "   ", "   "}};

// The rank panel's rows: the label, and the value right of it.
const std::array<std::string, 4> kRankLabels = {"Military:", "Social:", "Arkyn:", "Arkyn Pool:"};
constexpr int kRankValueX = 120, kRankTopY = 200, kRankRowHeight = 20;  // RIP pixels
constexpr int kRankColumn = 8, kRankTopRow = 18;                        // ANSI
// Font 0 at size 1 as RIPterm draws it: 8 pixels a character, and rows 2 to 8
// below the text's y; the erasing bar takes 10 rows to be sure.
constexpr int kRipCharWidth = 8, kRipTextRows = 10;

std::array<std::string, 4> rank_values(const PlayerSlot& slot) {
    return {military_title(slot.military), social_title(slot.social), arkyn_title(slot.arcane),
            int_to_string(slot.arcane_pool)};
}

// Erases the value `old` of rank row i where `now` will not simply cover it:
// in RIP always, in ANSI only a longer old value.
void erase_rank_value(Session& session, int i, const std::string& old, const std::string& now) {
    if (session.call.rip_mode) {
        int x = kRankValueX, y = kRankTopY + kRankRowHeight * i;
        int width = kRipCharWidth * static_cast<int>(old.size());
        door_writeln(session, "!" + fill_style_command(0) +
                                  bar_command(x, y, x + width - 1, y + kRipTextRows - 1));
    } else if (session.call.ansi_mode && now.size() < old.size()) {
        door_set_color(session, kLightGrey, kBlack);
        door_gotoxy(session, kRankColumn + static_cast<int>(kRankLabels[i].size()),
                    kRankTopRow + i);
        door_write(session, std::string(old.size(), ' '));
    }
}

}  // namespace

std::string military_title(int level) {
    return padded(science_title(Science::kMilitary, level, TitleFor::kRankPanel), kTitleWidth);
}

std::string social_title(int level) {
    return padded(science_title(Science::kSocial, level, TitleFor::kRankPanel), kTitleWidth);
}

std::string arkyn_title(int level) {
    return padded(science_title(Science::kArkyn, level, TitleFor::kRankPanel), kTitleWidth);
}

std::string unit_name(char unit, char cargo) {
    const UnitPanel& u = unit_panel(unit);
    return padded((u.loaded_name != nullptr && cargo != kNoUnit) ? u.loaded_name : u.name,
                  kUnitNameWidth);
}

std::string attack_dice_text(char unit) {
    return padded(unit_panel(unit).attack, kDiceTextWidth);
}

std::string defence_dice_text(char unit) {
    return padded(unit_panel(unit).defence, kDiceTextWidth);
}

std::string terrain_name(char terrain, int population) {
    if (terrain == kTerrainLand) return kLandNames[settlement_class(population)];
    for (const TerrainName& t : kTerrainNames)
        if (t.terrain == terrain) return t.name;
    return "";
}

void draw_rank_panel(Session& session, const GameState& world, int player) {
    if (player < 1 || player > kPlayerSlots) return;
    const PlayerSlot& slot = player_slot(world, player);
    const std::array<std::string, 4> values = rank_values(slot);
    if (session.call.rip_mode) {
        rip_font_style(session, 4, 2);
        rip_color(session, kBrown);
        rip_text_xy(session, 20, 0, rip_name_text(slot.name));
        rip_font_style(session, 0, 1);
        for (int i = 0; i < 4; ++i) {
            rip_text_xy(session, 20, kRankTopY + kRankRowHeight * i, kRankLabels[i]);
            rip_text_xy(session, kRankValueX, kRankTopY + kRankRowHeight * i, values[i]);
        }
    } else if (session.call.ansi_mode) {
        door_set_color(session, kYellow, kBlack);
        door_gotoxy(session, kRankColumn, 2);
        door_writeln(session, name_text(slot.name));
        for (int i = 0; i < 4; ++i) {
            door_gotoxy(session, kRankColumn, kRankTopRow + i);
            door_set_color(session, kYellow, kBlack);
            door_write(session, kRankLabels[i]);
            door_set_color(session, kBrown, kBlack);
            door_writeln(session, values[i]);
        }
    }
}

void redraw_rank_panel(Session& session, const GameState& world, int player,
                       const PlayerSlot& shown) {
    if (player < 1 || player > kPlayerSlots) return;
    const std::array<std::string, 4> old_values = rank_values(shown);
    const std::array<std::string, 4> values = rank_values(player_slot(world, player));
    for (int i = 0; i < 4; ++i)
        if (values[i] != old_values[i]) erase_rank_value(session, i, old_values[i], values[i]);
    draw_rank_panel(session, world, player);
}

void draw_cell_info(Session& session, const GameState& world, int player, char unit, int x, int y) {
    if (!on_map(x, y)) return;
    const MapCell& cell = cell_at(world, x, y);
    const std::string name = unit_name(unit, cell.cargo);
    const std::string lines[3] = {
        "ATK " + attack_dice_text(unit),
        "DEF " + defence_dice_text(unit),
        "MOV " + movement_text(unit, cell.moves) + "      ",
    };
    const std::string ground = terrain_name(cell.terrain, cell.population);
    const bool own_square = player == cell.owner;
    if (session.call.rip_mode) {
        rip_font_style(session, 4, 1);
        rip_color(session, kYellow);
        rip_text_xy(session, 390, 180, name);
        rip_font_style(session, 0, 1);
        if (!own_square) return;
        for (int i = 0; i < 3; ++i) rip_text_xy(session, 390, 210 + 10 * i, lines[i]);
        if (!ground.empty()) rip_text_xy(session, 390, 240, ground);
    } else if (session.call.ansi_mode) {
        door_set_color(session, kYellow, kBlack);
        door_gotoxy(session, 45, 14);
        door_writeln(session, name);
        if (own_square) {
            door_set_color(session, kBrown, kBlack);
            for (int i = 0; i < 3; ++i) {
                door_gotoxy(session, 45, 15 + i);
                door_writeln(session, lines[i]);
            }
        }
        // Whoever owns the square, its ground is named in ANSI; ground without
        // a name (a flyer over the "X" or razed ground) still blanks the name
        // shown there before.
        door_gotoxy(session, 45, 18);
        door_writeln(session, ground.empty() ? std::string(kTerrainNameWidth, ' ') : ground);
    }
}

void clear_cell_info(Session& session) {
    clear_ansi_rows(session, 14, 18);
}

void draw_dice(Session& session, int x, int y, int face) {
    const DieFace& die = (face >= 1 && face <= 6) ? kFaces[face - 1] : kBlankFace;
    if (session.call.rip_mode) {
        door_writeln(session, "!" + fill_style_command(15) + bar_command(x, y, x + 20, y + 20));
        rip_color(session, kBlack);
        for (int i = 0; i < die.count; ++i)
            door_writeln(session, "!" + circle_command(x + die.pips[i].dx, y + die.pips[i].dy, 2));
    } else {
        // Without ANSI the positions and colours are not sent and the rows
        // simply follow each other as lines.
        door_set_color(session, kBlack, kLightGrey);
        for (int row = 0; row < 3; ++row) {
            door_gotoxy(session, x, y + row);
            door_writeln(session, die.rows[row]);
        }
    }
}
