#include "rules/melee.h"

#include <array>

#include "state/dice.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"

namespace {

// The strikes of spells by their attacker codes.
struct Strike {
    char code;
    int dice;
};
constexpr std::array<Strike, 3> kStrikes = {{{'1', 1}, {'2', 2}, {kSpellStrike, 3}}};

// How the Paladins' blessing counts a die: on the battle screen a 6 stays 6,
// in a silent contest every die counts one more.
enum class Blessing { kCappedAtSix, kAlwaysOneMore };

bool is_blessed(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr && kind->fight.blessed;
}

int counted_die(Dice& dice, char unit, Blessing blessing) {
    int die = roll_dice(dice, "1d6");
    if (!is_blessed(unit)) return die;
    if (blessing == Blessing::kCappedAtSix && die >= 6) return die;
    return die + 1;
}

// A unit's square after it lost its unit in a fight: open land and water
// without a settlement fall to nobody.
void clear_fallen_unit(MapCell& cell) {
    cell.unit = kNoUnit;
    cell.moves = 0;
    cell.cargo = kNoUnit;
    release_open_ground(cell);
}

}  // namespace

int attack_dice(char unit) {
    if (const UnitKind* kind = unit_kind(unit)) return kind->fight.attack_dice;
    for (const Strike& strike : kStrikes)
        if (strike.code == unit) return strike.dice;
    return 1;
}

int defence_dice(char unit) {
    const UnitKind* kind = unit_kind(unit);
    return kind != nullptr ? kind->fight.defence_dice : 1;
}

Battle fight(Dice& dice, char attacker, char defender) {
    Battle battle;
    int attack_total = 0;
    for (int k = attack_dice(attacker); k > 0; --k) {
        battle.attack_faces.push_back(counted_die(dice, attacker, Blessing::kCappedAtSix));
        attack_total += battle.attack_faces.back();
    }
    int defence_total = 0;
    for (int k = defence_dice(defender); k > 0; --k) {
        battle.defence_faces.push_back(counted_die(dice, defender, Blessing::kCappedAtSix));
        defence_total += battle.defence_faces.back();
    }
    battle.attacker_wins = attack_total > defence_total;
    return battle;
}

bool resolve_battle(Turn& turn, char attacker, char defender) {
    const Battle battle = fight(turn.dice, attacker, defender);
    turn.view.show_battle(battle);
    return battle.attacker_wins;
}

bool silent_battle(Dice& dice, char attacker, char defender) {
    int attack_total = 0;
    for (int k = attack_dice(attacker); k > 0; --k)
        attack_total += counted_die(dice, attacker, Blessing::kAlwaysOneMore);
    // Without the battle screen the blessed Paladins defend with a single die.
    int defence_count = is_blessed(defender) ? 1 : defence_dice(defender);
    int defence_total = 0;
    for (int k = defence_count; k > 0; --k)
        defence_total += counted_die(dice, defender, Blessing::kAlwaysOneMore);
    return attack_total > defence_total;
}

void attack_square(Turn& turn, int16_t& x, int16_t& y, int tx, int ty) {
    GameState& world = turn.world;
    MapCell& attacker = cell_at(world, x, y);
    MapCell& target = cell_at(world, tx, ty);
    if (resolve_battle(turn, attacker.unit, target.unit)) {
        // The winner takes the square with whatever it carries; the
        // settlement there keeps its people, production and build order.
        target.unit = attacker.unit;
        target.owner = attacker.owner;
        target.moves = 0;
        target.cargo = attacker.cargo;
    }
    clear_fallen_unit(attacker);
}
