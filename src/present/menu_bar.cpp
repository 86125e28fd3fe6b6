/*
 * Draws the menu that goes with a question of the turn and waits for one of its keys. A table
 * holds one layout per menu number; menu_rip and menu_ansi look the layout up and walk its title,
 * items and direction pad, and are reached through the caller's FormWidgets. menu_bar draws and
 * then reads a key, while draw_menu_bar and menu_key do one half each. The same `allowed` string
 * rules both halves, so an item that is drawn always still answers only when its key is in that
 * string.
 */
#include "present/menu_bar.h"

#include <array>
#include <vector>

#include "door/call/call_info.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "state/game_state.h"
#include "terminal/pc_colours.h"

namespace {

// When an item is drawn.
enum class Drawn { kAlways, kIfAllowed };

// One choice with a label and a place for each form. The RIP label is the whole text of the
// button. The ANSI label follows the bracketed key, so it often leaves out the letter the key
// already shows: 'F' and "ire" read as [F]ire.
struct MenuItem {
    char key;
    const char* rip_label;
    int rip_x, rip_y;  // top-left pixel of the button
    const char* icon;  // icon base name, or null for a text button
    const char* ansi_label;
    int ansi_column, ansi_row;  // of the opening bracket
    // The two forms have separate rules because they can differ: Cancel in menus 10, 11 and 14 is
    // drawn always in RIP but only when allowed in ANSI.
    Drawn rip_drawn;
    Drawn ansi_drawn;
};

// Only the base rows vary between menus; the left edge is fixed in the drawing code. The rows mean
// nothing when `present` is false.
struct DirectionPad {
    bool present;
    int rip_row;   // base row r, pixels
    int ansi_row;  // base row a, text rows
};

struct MenuLayout {
    const char* rip_title;  // null: no title (the caller asked its own question)
    const char* ansi_title;
    int title_font;            // RIP font of the title, size 2
    ButtonStyle button_style;  // text buttons or icon buttons
    // Every item carries its own position, so one that is not drawn leaves a gap and the others do
    // not move up.
    std::vector<MenuItem> items;
    DirectionPad pad;
};

constexpr DirectionPad kNoPad = {false, 0, 0};

// Shorthands for the table rows: drawn always, or only when the key is allowed.
constexpr Drawn A = Drawn::kAlways;
constexpr Drawn I = Drawn::kIfAllowed;

// The null icon makes draw_rip send a plain button. Pixel 300 and column 45 lie inside the area
// that clear_prompt_area erases, which in ANSI is rows 1 to 11; an item placed on a lower row
// would stay on the screen after the clearing.
MenuItem text_item(char key, const char* rip_label, int rip_y, const char* ansi_label, int ansi_row,
                   Drawn rip_drawn, Drawn ansi_drawn) {
    return {key, rip_label, 300, rip_y, nullptr, ansi_label, 45, ansi_row, rip_drawn, ansi_drawn};
}

// Icon items are drawn only when allowed, in both forms. Their ANSI labels start with a blank and
// give the full name, because the key need not be its first letter: 'E' stands for Siege and 'Y'
// for Wyverns.
MenuItem icon_item(char key, const char* icon, const char* rip_label, int rip_y,
                   const char* ansi_label, int ansi_row) {
    return {key, rip_label, 300, rip_y, icon, ansi_label, 45, ansi_row, I, I};
}

// The menus in the order of Menu, from kEndOfTurn (1) to kAim (14).
const std::vector<MenuLayout>& menus() {
    // Built on the first call and shared from then on. layout_of finds a menu by its place here,
    // so the rows must keep the order of Menu, and a menu added at the end also needs the upper
    // limit there raised.
    static const std::vector<MenuLayout> table = {
        // 1: end of turn.
        {"Post-Move Phase",
         "Post-Move Phase",
         4,
         ButtonStyle::kTextItems,
         {
             text_item(' ', "End Turn", 30, "End Turn", 3, A, A),
             text_item('C', "Change Builds", 60, "hange Builds", 5, A, A),
             text_item('M', "Use Arkyn", 90, "rkyn Spells", 7, A, A),
         },
         kNoPad},
        // 2: a unit's orders.
        {"Move Unit",
         "Move Units",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('F', "Fire", 30, "ire", 3, I, I),
             text_item('L', "Load/Unload", 60, "oad/Unload", 4, I, I),
             text_item('B', "Build", 90, "uild", 5, I, I),
             text_item('D', "Disband", 120, "isband", 6, I, I),
             text_item('S', "Skip Unit", 150, "kip Unit", 7, I, I),
         },
         {true, 180, 9}},
        // 3: what a settlement develops.
        {"Develop What?",
         "Develop What Here?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('S', "Sciences", 30, "ciences", 3, I, I),
             text_item('U', "Units", 60, "nits", 5, I, I),
             text_item('M', "Arkyn Units", 90, "rkyn Units", 7, I, I),
             text_item('N', "Naval Units", 120, "aval Units", 9, I, I),
         },
         kNoPad},
        // 4: the science to study.
        {"Study Which Science?",
         "Which Science do we study?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('S', "Social", 30, "ocial", 3, A, A),
             text_item('M', "Military", 60, "iltary", 5, A, A),
             text_item('A', "Arkyn", 90, " Arkyn", 7, A, A),
         },
         kNoPad},
        // 5: what Settlers build.
        {"Build What?",
         "Build What?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('S', "Settlement", 30, "ettlement", 3, I, I),
             text_item('K', "Keep", 60, "eep", 5, I, I),
             text_item('M', "Mill", 90, "ill", 7, I, I),
             text_item('C', "Cancel", 120, "ancel", 9, I, I),
         },
         kNoPad},
        // 6: land units to build.
        {"Which Unit?",
         "What Unit?",
         4,
         ButtonStyle::kUnitIcons,
         {
             icon_item('S', "TW03", "Settlers", 30, " Settlers", 3),
             icon_item('I', "TW02", "Infantry", 60, " Infantry", 4),
             icon_item('C', "TW04", "Calvary", 90, " Calvary", 5),
             icon_item('K', "TW05", "Knight", 120, " Knight", 6),
             icon_item('E', "TW06", "Siege", 150, " Siege", 7),
             icon_item('T', "TW07", "Catapault", 180, " Catapault", 8),
             icon_item('A', "TW08", "Archers", 210, " Archers", 9),
             icon_item('B', "TW09", "Ballista", 240, " Ballista", 10),
             icon_item('G', "TW10", "Greek Fire", 270, " Greek Fire", 11),
         },
         kNoPad},
        // 7: confirm a build; the caller has written its question above.
        {nullptr,
         nullptr,
         4,
         ButtonStyle::kTextItems,
         {
             text_item('Y', "Yes", 90, "es", 4, A, A),
             text_item('N', "No", 120, "o", 5, A, A),
             text_item('Q', "Quit", 150, "uit", 6, A, A),
         },
         kNoPad},
        // 8: naval units to build (its RIP title in Triplex).
        {"Which Unit?",
         "What Unit?",
         1,
         ButtonStyle::kUnitIcons,
         {
             icon_item('T', "TW13", "Trieme", 30, " Trieme", 3),
             icon_item('S', "TW14", "Ship", 60, " Ship", 4),
             icon_item('G', "TW15", "Galleon", 90, " Galleon", 5),
         },
         kNoPad},
        // 9: disband.
        {"Really disband unit?",
         "Really Disband Unit?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('Y', "Yes", 30, "es", 3, A, A),
             text_item('N', "No", 60, "o", 4, A, A),
         },
         kNoPad},
        // 10: loading a ship.
        {"Load Ship from where?",
         "Load Ship from Where?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('C', "Cancel", 30, "ancel", 3, A, I),
         },
         {true, 60, 4}},
        // 11: unloading a ship.
        {"Unload Ship to where?",
         "Unload Ship to Where?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('C', "Cancel", 30, "ancel", 3, A, I),
         },
         {true, 60, 4}},
        // 12: Arkyn units to build; the rows are 25 pixels apart.
        {"Which Unit?",
         "What Unit?",
         4,
         ButtonStyle::kUnitIcons,
         {
             icon_item('W', "TW24", "Wolfriders", 30, " Wolfriders", 3),
             icon_item('O', "TW25", "Ogres", 55, " Orges", 4),
             icon_item('I', "TW24", "Dire Wolves", 80, " Dire Wolves", 5),
             icon_item('G', "TW26", "Giants", 105, " Giants", 6),
             icon_item('P', "TW05", "Paladins", 130, " Paladins", 7),
             icon_item('R', "TW27", "Griffs", 155, " Griffs", 8),
             icon_item('Y', "TW27", "Wyverns", 180, " Wyverns", 9),
             icon_item('D', "TW28", "Drakes", 205, " Drakes", 10),
         },
         kNoPad},
        // 13: spells; the ANSI label is the whole spell name.
        {"Cast Which Spell?",
         "Cast Which Spell?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('P', "Placate", 30, "Placate", 3, I, I),
             text_item('G', "Guardian", 60, "Guardian", 4, I, I),
             text_item('E', "Enrage", 90, "Enrage", 5, I, I),
             text_item('W', "Wealth", 120, "Wealth", 6, I, I),
             text_item('D', "Disrupt", 150, "Disrupt", 7, I, I),
             text_item('R', "Raze", 180, "Raze", 8, I, I),
             text_item('B', "Black Plaque", 210, "Black Plaque", 9, I, I),
             text_item('H', "Holocaust", 240, "Holocaust", 10, I, I),
             text_item('C', "Cancel", 270, "Cancel", 11, I, I),
         },
         kNoPad},
        // 14: aiming a ranged attack.
        {"Aim where?",
         "Aim Where?",
         4,
         ButtonStyle::kTextItems,
         {
             text_item('C', "Cancel", 30, "ancel", 3, A, I),
             text_item('T', "Target", 60, "arget", 4, I, I),
         },
         {true, 90, 5}},
    };
    return table;
}

// The eight movement keys of the keypad, as offsets from the pad's base
// position: RIP pixels from (300, r), ANSI cells from (45, a). 5 is never drawn.
struct PadKey {
    char key;
    int rip_dx, rip_dy;
    int ansi_dx, ansi_dy;
};

// With the pad of menu 2, at rows 180 and 9, key '6' lands on pixel (300 + 60, 180 + 30) = (360,
// 210) and on column 45 + 10 = 55, row 9 + 1 = 10. The bottom keys then stand on row 11, the last
// one the ANSI clearing reaches.
constexpr std::array<PadKey, 8> kPadKeys = {{
    {'7', 0, 0, 0, 0},
    {'8', 30, 0, 5, 0},
    {'9', 60, 0, 10, 0},
    {'4', 0, 30, 0, 1},
    {'6', 60, 30, 10, 1},
    {'1', 0, 60, 0, 2},
    {'2', 30, 60, 5, 2},
    {'3', 60, 60, 10, 2},
}};

// The range is checked before the cast because narrowing would fold a larger code onto a real key:
// 326 would become 70, which is 'F'.
bool is_allowed(const std::string& allowed, int key) {
    if (key < 1 || key > 255) return false;
    return allowed.find(static_cast<char>(key)) != std::string::npos;
}

// The key goes through unsigned char so that one above 127 does not turn negative where char is
// signed and get refused by is_allowed.
bool drawn(Drawn rule, char key, const std::string& allowed) {
    return rule == Drawn::kAlways || is_allowed(allowed, static_cast<unsigned char>(key));
}

// Sends the title, the items and then the pad. RIP font and button settings stay in force until
// they are changed, so each group sets its own before it draws, and moving a group means moving
// its settings with it.
void draw_rip(Session& session, const MenuLayout& menu, const std::string& allowed) {
    if (menu.rip_title != nullptr) {
        rip_font_style(session, menu.title_font, 2);
        rip_color(session, kYellow);
        rip_text_xy(session, 300, 0, menu.rip_title);
    }
    // The title has left its own font at size 2; without this the button labels would be drawn in
    // it.
    rip_font_style(session, 0, 1);
    rip_button_style(session, menu.button_style);
    for (const MenuItem& item : menu.items) {
        if (!drawn(item.rip_drawn, item.key, allowed)) continue;
        if (item.icon != nullptr) {
            rip_icon_button(session, item.rip_x, item.rip_y, item.icon, item.rip_label, item.key,
                            item.key);
        } else {
            rip_button(session, item.rip_x, item.rip_y, item.rip_label, item.key, item.key);
        }
    }
    if (!menu.pad.present) return;
    // The pad's style replaces the item style, so it may go out only after the last item.
    rip_button_style(session, ButtonStyle::kDirectionPad);
    for (const PadKey& pad : kPadKeys) {
        if (!is_allowed(allowed, pad.key)) continue;
        rip_button(session, 300 + pad.rip_dx, menu.pad.rip_row + pad.rip_dy,
                   std::string(1, pad.key), pad.key, pad.key);
    }
}

// The title stands on row 2 and the items start on row 3. Nothing is erased here: an item that is
// not drawn leaves whatever stood in its place, and clear_prompt_area is what empties this part of
// the screen.
void draw_ansi(Session& session, const MenuLayout& menu, const std::string& allowed) {
    if (menu.ansi_title != nullptr) {
        door_gotoxy(session, 45, 2);
        door_set_color(session, kYellow, kBlack);
        door_writeln(session, menu.ansi_title);
    }
    for (const MenuItem& item : menu.items) {
        if (!drawn(item.ansi_drawn, item.key, allowed)) continue;
        // A space would be invisible between the brackets, so End Turn shows SPC as its key.
        std::string key_text = item.key == ' ' ? "SPC" : std::string(1, item.key);
        ansi_hotkey_label(session, item.ansi_column, item.ansi_row, key_text, item.ansi_label);
    }
    if (!menu.pad.present) return;
    for (const PadKey& pad : kPadKeys) {
        if (!is_allowed(allowed, pad.key)) continue;
        ansi_hotkey_label(session, 45 + pad.ansi_dx, menu.pad.ansi_row + pad.ansi_dy,
                          std::string(1, pad.key), "");
    }
}

// The menu's layout; none for a number outside the fourteen.
const MenuLayout* layout_of(Menu menu) {
    // Menu numbers start at 1 and the table at 0, so menu 14 is entry 13. For 0 or 15 the result
    // is null, and both forms then draw no layout.
    const int number = static_cast<int>(menu);
    return number >= 1 && number <= 14 ? &menus()[number - 1] : nullptr;
}

// The old menu's mouse fields go first, whatever the menu.
void menu_rip(Session& session, Menu menu, const std::string& allowed) {
    // A field left over would still send its key on a click, and menu_key would take it wherever
    // the new menu allows the same letter: 'C' is Change Builds in menu 1 but Cancel in menu 5. It
    // must come before the drawing, or it would remove the new buttons too.
    rip_kill_mouse_fields(session);
    if (const MenuLayout* chosen = layout_of(menu)) draw_rip(session, *chosen, allowed);
}

void menu_ansi(Session& session, Menu menu, const std::string& allowed) {
    if (const MenuLayout* chosen = layout_of(menu)) draw_ansi(session, *chosen, allowed);
}

// The plain-text form draws no menu; its keys are still waited for.
void no_menu(Session&, Menu, const std::string&) {}

}  // namespace

// A const object at namespace scope is private to its source file unless an extern declaration
// comes first; the one in form_widgets.h lets the form records refer to these.
const MenuWidgets kRipMenuWidgets = {menu_rip};
const MenuWidgets kAnsiMenuWidgets = {menu_ansi};
const MenuWidgets kPlainMenuWidgets = {no_menu};

char menu_bar(const FormWidgets& form, Session& session, Menu menu, const std::string& allowed) {
    draw_menu_bar(form, session, menu, allowed);
    return menu_key(session, allowed);
}

void draw_menu_bar(const FormWidgets& form, Session& session, Menu menu,
                   const std::string& allowed) {
    form.menu.draw(session, menu, allowed);
}

// A key that is not allowed is dropped without an answer and the wait goes on; the menu is not
// drawn again. An empty `allowed` leaves the loop no key to return on. The key passes through
// upper_key before the test, so `allowed` lists letters in upper case, as the table does.
char menu_key(Session& session, const std::string& allowed) {
    for (;;) {
        int key = upper_key(door_get_key(session));
        if (is_allowed(allowed, key)) return static_cast<char>(key);
    }
}
