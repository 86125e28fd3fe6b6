#include "turns/random_events.h"

#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/unit_kinds.h"

namespace {

// The unit leaves the square; an empty land or water square without a
// settlement then belongs to nobody, while a settlement, Keep, Mill or other
// ground keeps its owner. A ship's cargo stays where it is.
void remove_unit(MapCell& cell) {
    cell.unit = kNoUnit;
    cell.moves = 0;
    release_open_ground(cell);
}

enum class Effect { kConvert, kFrighten };

// Each enemy unit around (x, y), the source's own square included, gets one
// roll of 1d6; at or below `chance` it is converted or frightened away.
void act_on_neighbours(GameState& world, Dice& dice, NewsLog& news, int16_t player, int x, int y,
                       int chance, Effect effect, const char* line) {
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            MapCell& near = cell_at(world, nx, ny);
            if (near.owner == player || near.unit == kNoUnit) continue;
            if (roll_dice(dice, "1d6") > chance) continue;
            if (effect == Effect::kConvert) {
                near.owner = static_cast<uint8_t>(player);
            } else {
                remove_unit(near);
            }
            event_log(news, line);
        }
}

}  // namespace

// The squares are visited column by column on the live map, so a unit won
// over early in the pass acts for its new owner when its square comes up.
// The outer ring is never a source, so every neighbour is on the map.
void random_events(GameState& world, Dice& dice, int16_t player, NewsLog& news) {
    for (int x = 2; x <= kMapSize - 1; ++x)
        for (int y = 2; y <= kMapSize - 1; ++y) {
            MapCell& cell = cell_at(world, x, y);
            if (cell.owner != player) continue;
            const UnitKind* kind = unit_kind(cell.unit);
            if (kind == nullptr) continue;
            const TurnStart& ability = kind->turn_start;
            switch (ability.ability) {
                case TurnStartAbility::kRebels:
                    if (roll_dice(dice, "1d6") <= ability.chance) {
                        remove_unit(cell);
                        event_log(news, ability.news);
                    }
                    break;
                case TurnStartAbility::kConverts:
                    act_on_neighbours(world, dice, news, player, x, y, ability.chance,
                                      Effect::kConvert, ability.news);
                    break;
                case TurnStartAbility::kFrightens:
                    act_on_neighbours(world, dice, news, player, x, y, ability.chance,
                                      Effect::kFrighten, ability.news);
                    break;
                case TurnStartAbility::kNone:
                    break;
            }
        }
}
