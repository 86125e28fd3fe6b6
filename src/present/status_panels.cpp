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

// The value `old` of rank row i goes where `now` will not simply cover it:
// in RIP always, in ANSI only a longer old value.
void erase_rank_value_rip(Session& session, int i, const std::string& old, const std::string&) {
    int x = kRankValueX, y = kRankTopY + kRankRowHeight * i;
    int width = kRipCharWidth * static_cast<int>(old.size());
    door_writeln(session, "!" + fill_style_command(0) +
                              bar_command(x, y, x + width - 1, y + kRipTextRows - 1));
}

void erase_rank_value_ansi(Session& session, int i, const std::string& old,
                           const std::string& now) {
    if (now.size() >= old.size()) return;
    door_set_color(session, kLightGrey, kBlack);
    door_gotoxy(session, kRankColumn + static_cast<int>(kRankLabels[i].size()), kRankTopRow + i);
    door_write(session, std::string(old.size(), ' '));
}

void rank_panel_rip(Session& session, const PlayerSlot& slot) {
    const std::array<std::string, 4> values = rank_values(slot);
    rip_font_style(session, 4, 2);
    rip_color(session, kBrown);
    rip_text_xy(session, 20, 0, rip_name_text(slot.name));
    rip_font_style(session, 0, 1);
    for (int i = 0; i < 4; ++i) {
        rip_text_xy(session, 20, kRankTopY + kRankRowHeight * i, kRankLabels[i]);
        rip_text_xy(session, kRankValueX, kRankTopY + kRankRowHeight * i, values[i]);
    }
}

void rank_panel_ansi(Session& session, const PlayerSlot& slot) {
    const std::array<std::string, 4> values = rank_values(slot);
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

// What the square panel says of the unit on a square of the map.
struct CellText {
    std::string name;
    std::string lines[3];  // ATK, DEF and MOV
    std::string ground;    // empty when the terrain has no name
    bool own_square;
};

CellText cell_text(const GameState& world, int player, char unit, int x, int y) {
    const MapCell& cell = cell_at(world, x, y);
    return CellText{unit_name(unit, cell.cargo),
                    {"ATK " + attack_dice_text(unit), "DEF " + defence_dice_text(unit),
                     "MOV " + movement_text(unit, cell.moves) + "      "},
                    terrain_name(cell.terrain, cell.population),
                    player == cell.owner};
}

void cell_info_rip(Session& session, const GameState& world, int player, char unit, int x, int y) {
    const CellText text = cell_text(world, player, unit, x, y);
    rip_font_style(session, 4, 1);
    rip_color(session, kYellow);
    rip_text_xy(session, 390, 180, text.name);
    rip_font_style(session, 0, 1);
    if (!text.own_square) return;
    for (int i = 0; i < 3; ++i) rip_text_xy(session, 390, 210 + 10 * i, text.lines[i]);
    if (!text.ground.empty()) rip_text_xy(session, 390, 240, text.ground);
}

void cell_info_ansi(Session& session, const GameState& world, int player, char unit, int x, int y) {
    const CellText text = cell_text(world, player, unit, x, y);
    door_set_color(session, kYellow, kBlack);
    door_gotoxy(session, 45, 14);
    door_writeln(session, text.name);
    if (text.own_square) {
        door_set_color(session, kBrown, kBlack);
        for (int i = 0; i < 3; ++i) {
            door_gotoxy(session, 45, 15 + i);
            door_writeln(session, text.lines[i]);
        }
    }
    // Whoever owns the square, its ground is named in ANSI; ground without
    // a name (a flyer over the "X" or razed ground) still blanks the name
    // shown there before.
    door_gotoxy(session, 45, 18);
    door_writeln(session, text.ground.empty() ? std::string(kTerrainNameWidth, ' ') : text.ground);
}

// In RIP the prompt area's clearing already covers the square panel.
void clear_cell_info_ansi(Session& session) {
    clear_ansi_rows(session, 14, 18);
}

const DieFace& face_of(int face) {
    return (face >= 1 && face <= 6) ? kFaces[face - 1] : kBlankFace;
}

void die_rip(Session& session, int x, int y, int face) {
    const DieFace& die = face_of(face);
    door_writeln(session, "!" + fill_style_command(15) + bar_command(x, y, x + 20, y + 20));
    rip_color(session, kBlack);
    for (int i = 0; i < die.count; ++i)
        door_writeln(session, "!" + circle_command(x + die.pips[i].dx, y + die.pips[i].dy, 2));
}

// Without ANSI the positions and colours are not sent and the rows simply
// follow each other as lines.
void die_rows(Session& session, int x, int y, int face) {
    const DieFace& die = face_of(face);
    door_set_color(session, kBlack, kLightGrey);
    for (int row = 0; row < 3; ++row) {
        door_gotoxy(session, x, y + row);
        door_writeln(session, die.rows[row]);
    }
}

// The plain-text form has no panels.
void no_rank_panel(Session&, const PlayerSlot&) {}
void no_rank_value(Session&, int, const std::string&, const std::string&) {}
void no_cell_info(Session&, const GameState&, int, char, int, int) {}
void no_clear(Session&) {}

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

void draw_rank_panel(const FormWidgets& form, Session& session, const GameState& world,
                     int player) {
    if (player < 1 || player > kPlayerSlots) return;
    form.panels.rank_panel(session, player_slot(world, player));
}

std::string rank_panel_text(const GameState& world, int player) {
    if (player < 1 || player > kPlayerSlots) return "";
    const PlayerSlot& slot = player_slot(world, player);
    std::string text = slot.name;
    for (const std::string& value : rank_values(slot)) text += "\n" + value;
    return text;
}

void redraw_rank_panel(const FormWidgets& form, Session& session, const GameState& world,
                       int player, const PlayerSlot& shown) {
    if (player < 1 || player > kPlayerSlots) return;
    const std::array<std::string, 4> old_values = rank_values(shown);
    const std::array<std::string, 4> values = rank_values(player_slot(world, player));
    for (int i = 0; i < 4; ++i)
        if (values[i] != old_values[i])
            form.panels.erase_rank_value(session, i, old_values[i], values[i]);
    draw_rank_panel(form, session, world, player);
}

void draw_cell_info(const FormWidgets& form, Session& session, const GameState& world, int player,
                    char unit, int x, int y) {
    if (!on_map(x, y)) return;
    form.panels.cell_info(session, world, player, unit, x, y);
}

void clear_cell_info(const FormWidgets& form, Session& session) {
    form.panels.clear_cell_info(session);
}

void draw_dice(const FormWidgets& form, Session& session, int x, int y, int face) {
    form.panels.die(session, x, y, face);
}

const PanelWidgets kRipPanelWidgets = {rank_panel_rip, erase_rank_value_rip, cell_info_rip,
                                       no_clear, die_rip};
const PanelWidgets kAnsiPanelWidgets = {rank_panel_ansi, erase_rank_value_ansi, cell_info_ansi,
                                        clear_cell_info_ansi, die_rows};
const PanelWidgets kPlainPanelWidgets = {no_rank_panel, no_rank_value, no_cell_info, no_clear,
                                         die_rows};
