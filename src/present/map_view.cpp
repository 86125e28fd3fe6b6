#include "present/map_view.h"

#include <array>

#include "door/call/call_info.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"
#include "terminal/pc_colours.h"

namespace {

constexpr const char* kIconReset = "%%%%";
constexpr const char* kFlagReset = "%%%%%%";

// How one square looks in both forms. A unit's look is in its kind; the
// terrain under a unit is not shown, except that some units over water have
// a picture and colour of their own.
using Look = SquareLook;

// Empty land by settlement class (0 is open land).
constexpr auto kLandLooks = std::to_array<Look>({
    {"TW01", "..", 7, 2},
    {"TW16", "T1", 0, 7},
    {"TW17", "T2", 0, 7},
    {"TW18", "T3", 0, 7},
    {"TW19", "T4", 0, 7},
    {"TW20", "T5", 0, 7},
    {"TW21", "T6", 0, 7},
});
static_assert(kLandLooks.size() == kSettlementClasses);

struct TerrainLook {
    char terrain;
    Look look;
};

// Empty squares other than land. The game has no pictures of its own for
// ruins, the "X" ground and razed ground, so they borrow the nearest ones:
// ruins, which land units may enter, look like open land in RIP and show
// "RU" on green in ANSI; "X" and razed ground "-", which only flyers may
// enter, look like impassable ground in RIP and show "XX" and "--" on brown
// in ANSI. Any other terrain byte (a save file may hold anything) is drawn
// as impassable ground in both forms.
constexpr std::array<TerrainLook, 7> kTerrainLooks = {{
    {kTerrainKeep, {"TW23", "KP", 0, 7}},
    {kTerrainMill, {"TW22", "ML", 0, 7}},
    {kTerrainWater, {"TW11", "~~", 7, 1}},
    {kTerrainImpassable, {"TW12", "##", 7, 6}},
    {kTerrainRuins, {"TW01", "RU", 7, 2}},
    {kTerrainX, {"TW12", "XX", 7, 6}},
    {kTerrainRazed, {"TW12", "--", 7, 6}},
}};
constexpr Look kOtherTerrainLook = {"TW12", "##", 7, 6};

// A unit code outside the tables has no picture: RIP shows the ground under
// it, ANSI shows "??" in the land units' colours, so the square reads as held.
constexpr const char* kUnknownUnitCode = "??";
constexpr int kUnknownUnitForeground = 15, kUnknownUnitBackground = 2;

// Outside the map: the impassable picture with the unowned flag in RIP, and
// "***" in black on brown in ANSI (which has no owner mark there).
constexpr const char* kOutsidePicture = "TW12";
constexpr const char* kOutsideFlag = "TWFL12";
constexpr const char* kOutsideText = "***";
constexpr int kOutsideForeground = 0, kOutsideBackground = 6;

constexpr const char* kUnownedFlag = "TWFL12";

Look ground_look(const MapCell& cell) {
    if (cell.terrain == kTerrainLand) return kLandLooks[settlement_class(cell.population)];
    for (const TerrainLook& t : kTerrainLooks)
        if (t.terrain == cell.terrain) return t.look;
    return kOtherTerrainLook;
}

// The square's look: by its unit when one stands there, else by the ground.
// An unknown unit keeps the ground's picture in RIP and gets "??" in ANSI.
Look square_look(const MapCell& cell) {
    if (cell.unit == kNoUnit) return ground_look(cell);
    const UnitKind* unit = unit_kind(cell.unit);
    if (unit != nullptr)
        return cell.terrain == kTerrainWater ? unit->looks.on_water : unit->looks.on_land;
    Look look = ground_look(cell);
    look.code = kUnknownUnitCode;
    look.foreground = kUnknownUnitForeground;
    look.background = kUnknownUnitBackground;
    return look;
}

// Owners outside 1..10 (a save file may hold anything) show as nobody's.
bool is_slot(int owner) {
    return owner >= 1 && owner <= kPlayerSlots;
}

std::string owner_flag(int owner) {
    if (!is_slot(owner)) return kUnownedFlag;
    return std::string("TWFL") + static_cast<char>('0' + owner / 10) +
           static_cast<char>('0' + owner % 10);
}

char owner_mark(int owner) {
    return is_slot(owner) ? static_cast<char>('A' + owner - 1) : '0';
}

void draw_square_rip(Session& session, const GameState& world, MapWindowCache& cache, int x, int y,
                     int dx, int dy) {
    std::string picture = kOutsidePicture;
    std::string flag = kOutsideFlag;
    if (on_map(x, y)) {
        const MapCell& cell = cell_at(world, x, y);
        picture = square_look(cell).picture;
        flag = owner_flag(cell.owner);
    }
    std::string& cached_picture = cache.icon[dx + 3][dy + 3];
    if (picture != cached_picture) {
        rip_icon(session, 30 * (dx + 5), 20 * (dy + 5), picture);
        cached_picture = picture;
    }
    std::string& cached_flag = cache.flag[dx + 3][dy + 3];
    if (flag != cached_flag) {
        rip_icon(session, 30 * (dx + 5) + 20, 20 * (dy + 5), flag);
        cached_flag = flag;
    }
}

void draw_square_ansi(Session& session, const GameState& world, MapWindowCache& cache, int x, int y,
                      int dx, int dy) {
    std::string text;
    if (on_map(x, y)) {
        const MapCell& cell = cell_at(world, x, y);
        Look look = square_look(cell);
        door_set_color(session, look.foreground, look.background);
        text = std::string(look.code) + owner_mark(cell.owner);
    } else {
        door_set_color(session, kOutsideForeground, kOutsideBackground);
        text = kOutsideText;
    }
    // The colour is set in any case; the text goes out only when it changed.
    std::string& cached = cache.icon[dx + 3][dy + 3];
    if (text != cached) {
        door_gotoxy(session, 4 * (dx + 5), 2 * (dy + 5));
        door_write(session, text);
        cached = text;
    }
}

void draw_frame_rip(Session& session) {
    rip_line_start(session);
    rip_line_style(session);
    rip_color(session, kWhite);
    rip_rectangle(session, 145, 98, 175, 120);  // around the centre square
}

void draw_frame_ansi(Session& session) {
    door_set_color(session, kLightBlue, kBlack);
    door_gotoxy(session, 20, 9);
    door_write(session, "---");
    door_gotoxy(session, 20, 11);
    door_write(session, "---");
}

void clear_prompt_area_rip(Session& session) {
    // The bar's right edge 650 lies beyond the 640-pixel screen on purpose.
    door_writeln(session, "!" + line_style_command() + fill_style_command(0));
    door_writeln(session, "!" + bar_command(290, 0, 650, 334));
}

void clear_prompt_area_ansi(Session& session);

// The plain-text form has no map window.
void draw_no_square(Session&, const GameState&, MapWindowCache&, int, int, int, int) {}
void draw_nothing(Session&) {}

}  // namespace

MapWindowCache::MapWindowCache() {
    for (auto& column : icon) column.fill(kIconReset);
    for (auto& column : flag) column.fill(kFlagReset);
}

int settlement_class(int population) {
    if (population <= 0) return 0;
    if (population < 50) return 1;
    if (population < 100) return 2;
    if (population < 250) return 3;
    if (population < 500) return 4;
    if (population < 1000) return 5;
    return 6;
}

void draw_map_window(const FormWidgets& form, Session& session, const GameState& world,
                     MapWindowCache& cache, int cx, int cy) {
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x)
            draw_map_square(form, session, world, cache, x, y, cx, cy);
    cache.centre_x = cx;
    cache.centre_y = cy;
}

void redraw_map_window(const FormWidgets& form, Session& session, const GameState& world,
                       MapWindowCache& cache) {
    if (cache.centre_x != 0)
        draw_map_window(form, session, world, cache, cache.centre_x, cache.centre_y);
}

void forget_window_square(MapWindowCache& cache, int dx, int dy) {
    if (dx < -3 || dx > 3 || dy < -3 || dy > 3) return;
    cache.icon[dx + 3][dy + 3] = kIconReset;
    cache.flag[dx + 3][dy + 3] = kFlagReset;
}

void draw_map_square(const FormWidgets& form, Session& session, const GameState& world,
                     MapWindowCache& cache, int x, int y, int cx, int cy) {
    int dx = x - cx, dy = y - cy;
    if (dx < -3 || dx > 3 || dy < -3 || dy > 3) return;
    form.map.square(session, world, cache, x, y, dx, dy);
}

void redraw_map_square(const FormWidgets& form, Session& session, const GameState& world,
                       MapWindowCache& cache, int x, int y, int cx, int cy) {
    if (!form.map.frame_crosses_square_below || x != cx || y != cy + 1) {
        draw_map_square(form, session, world, cache, x, y, cx, cy);
        return;
    }
    const std::string picture = cache.icon[3][4], flag = cache.flag[3][4];
    draw_map_square(form, session, world, cache, x, y, cx, cy);
    if (cache.icon[3][4] != picture || cache.flag[3][4] != flag) form.map.frame(session);
}

void draw_map_frame(const FormWidgets& form, Session& session) {
    form.map.frame(session);
}

void clear_prompt_area(const FormWidgets& form, Session& session) {
    form.map.clear_prompt_area(session);
}

namespace {
void clear_prompt_area_ansi(Session& session) {
    clear_ansi_rows(session, 1, 11);
}
}  // namespace

void clear_ansi_rows(Session& session, int first_row, int last_row) {
    door_set_color(session, kLightGrey, kBlack);
    for (int row = first_row; row <= last_row; ++row) {
        door_gotoxy(session, 45, row);
        door_writeln(session, "\033[K");
    }
}

const MapWidgets kRipMapWidgets = {draw_square_rip, draw_frame_rip, true, clear_prompt_area_rip};
const MapWidgets kAnsiMapWidgets = {draw_square_ansi, draw_frame_ansi, false,
                                    clear_prompt_area_ansi};
const MapWidgets kPlainMapWidgets = {draw_no_square, draw_nothing, false, draw_nothing};
