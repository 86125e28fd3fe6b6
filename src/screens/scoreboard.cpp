#include "screens/scoreboard.h"

#include <array>
#include <string>

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "present/rip.h"
#include "present/status_panels.h"
#include "state/dice.h"
#include "state/game_state.h"

namespace {

// The scoreboard's own titles by science band, without trailing blanks (the
// turn screen pads its titles and calls Arkyn level 0 "Arkyn-Blind").
constexpr std::array<const char*, 9> kSocialTitles = {
    "Tyrant", "Follower",   "Missionary", "Clergyman", "Priest",
    "Bishop", "ArchBishop", "Papal",      "Avatar",
};
constexpr std::array<const char*, 9> kMilitaryTitles = {
    "Pacifist", "Peasant", "Soldier", "Squire", "Knight", "Lord", "Warlord", "High Lord", "Emperor",
};
constexpr std::array<const char*, 9> kArkynTitles = {
    "Maje-Blind", "Dabbler", "Student",   "Acolyte",   "Scholar",
    "Adept",      "Maje",    "High Maje", "Lord Maje",
};

struct Holdings {
    int cities = 0;  // squares with a settlement
    int armies = 0;  // squares with a unit (a ship with its cargo is one)
};

// Counted fresh over the whole map; squares of nobody (or of an owner that
// is no slot) count for no one.
std::array<Holdings, kPlayerSlots> count_holdings() {
    std::array<Holdings, kPlayerSlots> holdings{};
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& cell = cell_at(x, y);
            if (cell.owner < 1 || cell.owner > kPlayerSlots) continue;
            Holdings& h = holdings[cell.owner - 1];
            if (cell.population > 0) ++h.cities;
            if (cell.unit != '-') ++h.armies;
        }
    return holdings;
}

enum class Line { kNotActive, kDefeated, kFull };

Line line_kind(const PlayerSlot& slot, const Holdings& h) {
    if (slot.name == "none") return Line::kNotActive;
    // Only the counts decide, not the slot's status.
    if (h.cities == 0 && h.armies == 0) return Line::kDefeated;
    return Line::kFull;
}

std::string flag_icon(int slot) {
    return slot == 10 ? "TWFL10" : "TWFL0" + int_to_string(slot);
}

void text_at(int column, int row, const std::string& text) {
    door_gotoxy(column, row);
    door_writeln(text);
}

void draw_rip(const std::array<Holdings, kPlayerSlots>& holdings) {
    door_writeln("!|*");
    rip_font_style(1, 2);
    rip_color(15);
    rip_color(6);
    rip_font_style(0, 1);
    rip_text_xy(10, 30, "Army");
    rip_text_xy(50, 30, "Player");
    rip_text_xy(190, 30, "Cities");
    rip_text_xy(260, 30, "Armies");
    rip_text_xy(350, 30, "Social");
    rip_text_xy(430, 30, "Military");
    rip_text_xy(510, 30, "Arkyn");
    for (int n = 1; n <= kPlayerSlots; ++n) {
        const PlayerSlot& slot = player_slot(n);
        const Holdings& h = holdings[n - 1];
        int y = 20 * n + 40;
        rip_icon(10, y, flag_icon(n));
        switch (line_kind(slot, h)) {
            case Line::kNotActive:
                rip_text_xy(50, y, "NOT ACTIVE");  // in the colour left from before
                break;
            case Line::kDefeated:
                rip_color(6);
                rip_text_xy(50, y, rip_name_text(slot.name));
                rip_text_xy(190, y, "DEFEATED!");
                break;
            case Line::kFull:
                rip_color(6);
                rip_text_xy(50, y, rip_name_text(slot.name));
                rip_text_xy(190, y, int_to_string(h.cities));
                rip_text_xy(260, y, int_to_string(h.armies));
                rip_text_xy(350, y, kSocialTitles[science_band(slot.social)]);
                rip_text_xy(430, y, kMilitaryTitles[science_band(slot.military)]);
                rip_text_xy(510, y, kArkynTitles[science_band(slot.arcane)]);
                break;
        }
    }
    rip_button_style(1);
    rip_button(240, 275, "Click to Continue", ' ', ' ');
}

void draw_ansi(const std::array<Holdings, kPlayerSlots>& holdings) {
    door_clear_screen();
    door_set_color(14, 0);
    text_at(1, 1, "Tharnwold / Current Scenario");
    door_set_color(6, 0);
    text_at(3, 3, "Army");
    text_at(10, 3, "Player");
    text_at(30, 3, "Cities");
    text_at(37, 3, "Armies");
    text_at(44, 3, "Social");
    text_at(56, 3, "Military");
    text_at(68, 3, "Arkyn");
    for (int n = 1; n <= kPlayerSlots; ++n) {
        const PlayerSlot& slot = player_slot(n);
        const Holdings& h = holdings[n - 1];
        int row = n + 4;
        door_set_color(15, 3);
        text_at(3, row, std::string(1, static_cast<char>('A' + n - 1)));
        door_set_color(6, 0);
        switch (line_kind(slot, h)) {
            case Line::kNotActive:
                text_at(10, row, "NOT ACTIVE");
                break;
            case Line::kDefeated:
                text_at(10, row, name_text(slot.name));
                text_at(30, row, "DEFEATED!");
                break;
            case Line::kFull:
                text_at(10, row, name_text(slot.name));
                text_at(30, row, int_to_string(h.cities));
                text_at(37, row, int_to_string(h.armies));
                text_at(44, row, kSocialTitles[science_band(slot.social)]);
                door_set_color(6, 0);
                text_at(56, row, kMilitaryTitles[science_band(slot.military)]);
                door_set_color(6, 0);
                text_at(68, row, kArkynTitles[science_band(slot.arcane)]);
                break;
        }
    }
    door_set_color(6, 0);
    door_gotoxy(1, 20);
    door_write("Press");
    door_set_color(14, 0);
    door_write("[SPC]");
    door_set_color(6, 0);
    door_writeln(" to continue");
}

}  // namespace

void show_scoreboard() {
    const auto holdings = count_holdings();
    if (rip_mode) {
        draw_rip(holdings);
    } else if (call_info.ansi_mode) {
        draw_ansi(holdings);
    }
    wait_for_any_key();  // any key, or the button, goes back to the main menu
}
