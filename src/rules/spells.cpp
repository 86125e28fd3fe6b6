/*
 * Offers the player the spells that their arcane and pool allow, charges the pool and applies the
 * chosen spell to the map or the player slots. cast_spell drives it: the kSpells row supplies the
 * thresholds, cost and texts, while cast_effect picks the effect by the same key, so a new spell
 * needs an entry in both. Effects on the map go through one of two walkers, over the caster's
 * squares or over everyone else's, and change the cells in place. Strikes on units are settled by
 * silent_battle, without a battle screen.
 */
#include "rules/spells.h"

#include <string>

#include "rules/melee.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/unit_kinds.h"

namespace {

// arcane_needed and pool_needed are only thresholds; cost is what the pool loses. No row costs
// more than its pool_needed, which keeps the pool from dropping below zero.
struct Spell {
    char key;
    int16_t arcane_needed;
    int16_t pool_needed;
    int16_t cost;
    const char* title;
    const char* count_text;  // null: the spell shows no count line
    const char* news;
};

// In the order the spell menu offers them.
const Spell kSpells[] = {
    {'P', 1, 50, 50, "Placate Spell Cast", nullptr, " A Placate spell has been cast!"},
    {'G', 20, 100, 100, "Guardian Spell Cast", " Units Created!",
     " A Guardian spell has been cast!"},
    {'E', 50, 250, 250, "Enrage Spell Cast", nullptr, " An Enrage spell has been cast!"},
    {'W', 100, 500, 500, "Wealth Spell Cast", nullptr, " A Wealth spell has been cast!"},
    {'D', 250, 1000, 1000, "Disrupt Spell Cast", " Units Disrupted!",
     " A Disruption spell has been cast!"},
    {'R', 500, 1500, 1500, "Raze Spell Cast", " Mills Destroyed!", " A Raze spell has been cast!"},
    {'B', 1000, 2500, 2500, "Black Plague Cast", " Cities Cursed!",
     " A Black Plague spell has been cast!"},
    // Holocaust needs a pool of 10000 but costs half of it.
    {'H', 2500, 10000, 5000, "HOLOCAUST CAST!!", nullptr, " A HOLOCAUST spell has been cast!"},
};

const Spell* spell_for_key(char key) {
    for (const Spell& spell : kSpells)
        if (spell.key == key) return &spell;
    // The cancel key C matches no row, so null is how cast_spell learns that nothing was chosen.
    return nullptr;
}

// Calls `act` for every square not owned by the caster (unowned ones
// included), column by column, so that the random rolls fall on the
// squares in a fixed order.
template <typename Action>
void for_each_other_square(GameState& world, int16_t caster, Action act) {
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(world, x, y);
            if (cell.owner != caster) act(cell);
        }
}

// Walks in the same column order. The owner is tested as each square is reached, and act receives
// the live cell, so its changes stay on the map.
template <typename Action>
void for_each_own_square(GameState& world, int16_t caster, Action act) {
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(world, x, y);
            if (cell.owner == caster) act(cell);
        }
}

bool is_arkyn_unit(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr && kind->build.group == BuildGroup::kArkyn;
}

// Both ends belong to a band: 19 rolls 1d6, 20 rolls 2d6, 499 rolls 15d6 and 500 rolls 20d6.
const char* placate_roll(int16_t social) {
    if (social >= 0 && social <= 19) return "1d6";
    if (social >= 20 && social <= 49) return "2d6";
    if (social >= 50 && social <= 99) return "5d6";
    if (social >= 100 && social <= 249) return "10d6";
    if (social >= 250 && social <= 499) return "15d6";
    return "20d6";
}

void placate(GameState& world, Dice& dice, int16_t caster) {
    PlayerSlot& slot = player_slot(world, caster);
    // The dice are picked by the standing before the gain, so a social of 45 rolls 2d6 even when
    // the result lifts it past 50.
    add_to(slot.social, roll_dice(dice, placate_roll(slot.social)));
}

int guardian(GameState& world, int16_t caster) {
    int created = 0;
    for_each_own_square(world, caster, [&](MapCell& cell) {
        // A settlement that already holds a unit is passed over, so no garrison is replaced and
        // the count covers new Infantry only.
        if (cell.population > 0 && cell.unit == kNoUnit) {
            cell.unit = kInfantry;
            ++created;
        }
    });
    return created;
}

void enrage(GameState& world, int16_t caster) {
    for (int n = 1; n <= kPlayerSlots; ++n) {
        if (n == caster) continue;
        PlayerSlot& slot = player_slot(world, n);
        // Takes off a fifth and drops the fraction: 99 becomes 396 / 5 = 79. The product is worked
        // out as int, so multiplying first does not overflow the 16-bit value.
        if (slot.status == "ACTIVE") slot.social = static_cast<int16_t>(slot.social * 4 / 5);
    }
}

void wealth(GameState& world, int16_t caster) {
    for_each_own_square(world, caster, [](MapCell& cell) {
        if (cell.population > 0) add_to(cell.production, 50);
    });
}

int disrupt(GameState& world, Dice& dice, int16_t caster) {
    int disrupted = 0;
    for_each_other_square(world, caster, [&](MapCell& cell) {
        if (!is_arkyn_unit(cell.unit)) return;
        // A tie spares the unit, since silent_battle needs the higher attack total. Dice are
        // rolled only for squares that passed the Arkyn test.
        if (!silent_battle(dice, kSpellStrike, cell.unit)) return;
        cell.unit = kNoUnit;
        ++disrupted;
        release_open_ground(cell);
    });
    return disrupted;
}

int raze(GameState& world, Dice& dice, int16_t caster) {
    int destroyed = 0;
    for_each_other_square(world, caster, [&](MapCell& cell) {
        if (cell.population > 0) cell.production = 0;
        // The terrain test comes first so that only mills use up a die. Each mill falls on a 1, 2
        // or 3, half the time.
        if (cell.terrain == kTerrainMill && roll_dice(dice, "1d6") <= 3) {
            cell.terrain = kTerrainRazed;  // razed ground
            ++destroyed;
        }
    });
    return destroyed;
}

int black_plague(GameState& world, int16_t caster) {
    int cursed = 0;
    for_each_other_square(world, caster, [&](MapCell& cell) {
        if (cell.population > 0) {
            // Whole-number halving: 75 becomes 37, and 1 becomes 0, after which the square no
            // longer counts as a settlement.
            cell.population = static_cast<int16_t>(cell.population / 2);
            ++cursed;
        }
    });
    return cursed;
}

// Runs three other spells for their effects alone, dropping their counts, then strikes the units
// of everyone but the caster, Arkyn or not. The inner spells add no cost because only cast_spell
// touches the pool. All mill rolls come before the first strike, so reordering the steps would
// hand the dice to different squares.
void holocaust(GameState& world, Dice& dice, int16_t caster) {
    enrage(world, caster);
    black_plague(world, caster);
    raze(world, dice, caster);
    for_each_other_square(world, caster, [&](MapCell& cell) {
        if (cell.unit == kNoUnit) return;
        if (!silent_battle(dice, kSpellStrike, cell.unit)) return;
        cell.unit = kNoUnit;
        cell.cargo = kNoUnit;
        release_open_ground(cell);
    });
}

// Carries out the spell; returns the count for its count line.
int cast_effect(GameState& world, Dice& dice, char key, int16_t caster) {
    // Spells without a count line return 0, which is never shown because cast_spell pairs it with
    // an empty count text.
    switch (key) {
        case 'P':
            placate(world, dice, caster);
            return 0;
        case 'G':
            return guardian(world, caster);
        case 'E':
            enrage(world, caster);
            return 0;
        case 'W':
            wealth(world, caster);
            return 0;
        case 'D':
            return disrupt(world, dice, caster);
        case 'R':
            return raze(world, dice, caster);
        case 'B':
            return black_plague(world, caster);
        case 'H':
            holocaust(world, dice, caster);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

void cast_spell(Turn& turn) {
    TurnView& view = turn.view;
    PlayerSlot& caster = player_slot(turn.world, turn.player);
    view.clear_prompt();
    std::string allowed = "C";
    // Both thresholds must be met, and meeting them exactly is enough. With 100 arcane and a pool
    // of 400 the menu offers P, G and E, but not W, which wants a pool of 500.
    for (const Spell& spell : kSpells)
        if (caster.arcane >= spell.arcane_needed && caster.arcane_pool >= spell.pool_needed)
            allowed += spell.key;
    char key = view.choose(Menu::kSpells, allowed);
    view.clear_prompt();

    const Spell* spell = spell_for_key(key);
    // Leaving here comes before any charge or news, so a cancelled cast changes nothing in the
    // world.
    if (spell == nullptr) {
        view.show_spell_aborted();
        view.acknowledge_spell();
        return;
    }
    // This is a copy, while caster refers to the live slot. refresh_rank needs the values from
    // before the charge and the effect, so it has to be taken ahead of both.
    const PlayerSlot shown = caster;
    caster.arcane_pool = static_cast<int16_t>(caster.arcane_pool - spell->cost);
    int count = cast_effect(turn.world, turn.dice, key, turn.player);
    // The turn screen shows what the spell changed: the pool (and Placate's
    // Social title) in the rank panel, and the squares of the map window.
    view.refresh_rank(turn.player, shown);
    view.refresh_window();
    // A null count_text is turned into an empty string first, because a std::string must not be
    // built from a null pointer.
    view.show_spell({spell->title, count, spell->count_text != nullptr ? spell->count_text : ""});
    event_log(turn.news, spell->news);
    view.acknowledge_spell();
}
