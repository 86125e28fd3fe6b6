#include "turns/turn_driver.h"

#include <string>

#include "rules/develop.h"
#include "rules/spells.h"
#include "rules/unit_orders.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/unit_kinds.h"
#include "turns/economy.h"

namespace {

bool unit_can_act(const GameState& world, int16_t player, int x, int y) {
    const MapCell& cell = cell_at(world, x, y);
    // Anything on a square that is no unit cannot take orders.
    return cell.owner == player && cell.moves > 0 && unit_kind(cell.unit) != nullptr;
}

int units_that_can_act(const GameState& world, int16_t player) {
    int count = 0;
    for (int y = 1; y <= kMapSize; ++y)
        for (int x = 1; x <= kMapSize; ++x)
            if (unit_can_act(world, player, x, y)) ++count;
    return count;
}

// West to east along a row, then the next row southward; (50, 50) wraps to (1, 1).
void advance_scan(int16_t& x, int16_t& y) {
    if (++x > kMapSize) {
        x = 1;
        if (++y > kMapSize) y = 1;
    }
}

// The first square of the player's in scan order that holds a settlement, or
// failing that any square of the player's; false when there is none.
bool first_square_of_realm(const GameState& world, int16_t player, int& x, int& y) {
    for (bool settlement : {true, false})
        for (y = 1; y <= kMapSize; ++y)
            for (x = 1; x <= kMapSize; ++x) {
                const MapCell& cell = cell_at(world, x, y);
                if (cell.owner == player && (!settlement || cell.population > 0)) return true;
            }
    return false;
}

// A turn without a unit to order has drawn nothing on its fresh screen: the
// realm is shown beside the end-of-turn menu, its map window on the first
// settlement (no square is being handled, so no frame) and the rank panel.
void show_realm(Turn& turn) {
    int x = 0, y = 0;
    if (first_square_of_realm(turn.world, turn.player, x, y)) turn.view.show_window(x, y);
    turn.view.show_rank(turn.player);
}

// "Use Arkyn" stands on the end-of-turn menu whatever the player can cast;
// a player who can cast nothing is told why under the menu, which stays (and
// takes no M after that).
void end_of_turn_menu(Turn& turn) {
    for (;;) {
        turn.view.clear_prompt();
        const PlayerSlot& slot = player_slot(turn.world, turn.player);
        char key = turn.view.choose(Menu::kEndOfTurn, " CM");
        if (key == 'M' && (slot.arcane <= 0 || slot.arcane_pool <= 50)) {
            turn.view.show_no_spell(
                slot.arcane <= 0 ? NoSpell::kArkynBlind : NoSpell::kPoolTooSmall, slot.arcane_pool);
            key = turn.view.choose_again(" C");
        }
        switch (key) {
            case 'C':
                develop_menu(turn);
                break;
            case 'M':
                cast_spell(turn);
                break;
            default:  // the space bar ends the turn
                return;
        }
    }
}

}  // namespace

void take_turn(Turn& turn) {
    turn.view.start_turn();
    event_log(turn.news, turn_news_line(player_slot(turn.world, turn.player).name));
    turn_start_economy(turn.world, turn.dice, turn.player, turn.news);
    unit_cycle(turn);
}

void unit_cycle(Turn& turn) {
    const GameState& world = turn.world;
    const int16_t player = turn.player;
    int16_t x = 1, y = 1;
    int16_t last_x = 1, last_y = 1;
    // Units whose orders ended with nothing done (skipped, or a build or
    // disband taken back) since the last orders that changed the world. Once
    // every unit that can act has passed so, the offers would only go round
    // again, so the unit phase is over.
    int passes_in_a_row = 0;
    bool any_orders = false;
    // The unit phase also ends when a whole pass from the square where the
    // last handled unit ended comes back to it without finding a unit that
    // can act.
    for (;;) {
        if (unit_can_act(world, player, x, y)) {
            GameState before = world;
            any_orders = true;
            unit_orders(turn, x, y);
            passes_in_a_row = world == before ? passes_in_a_row + 1 : 0;
            if (passes_in_a_row > 0 && passes_in_a_row >= units_that_can_act(world, player)) break;
            last_x = x;
            last_y = y;
            advance_scan(x, y);
            continue;
        }
        advance_scan(x, y);
        if (x == last_x && y == last_y) break;
    }
    // The last unit's square panel would stay beside whatever square the
    // menus mark next (Change Builds moves the window to each settlement).
    if (any_orders) {
        turn.view.clear_unit_panel();
    } else {
        show_realm(turn);
    }
    end_of_turn_menu(turn);
}

std::string turn_news_line(const std::string& slot_name) {
    return slot_name + " is taking his turn.";
}
