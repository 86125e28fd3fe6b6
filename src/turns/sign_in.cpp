#include "turns/sign_in.h"

#include <algorithm>
#include <memory>

#include "door/call/call_info.h"
#include "door/call/text_convert.h"
#include "door/io/call_log.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "present/turn_views.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/unit_kinds.h"
#include "turns/turn_driver.h"

namespace {

constexpr int kStartTries = 50;

// A date as a slot stores it: year, month, day, day of week.
std::array<uint16_t, 4> slot_date(const CalendarDate& date) {
    return {static_cast<uint16_t>(date.year), static_cast<uint16_t>(date.month),
            static_cast<uint16_t>(date.day), static_cast<uint16_t>(date.day_of_week)};
}

// A caller's name as a slot holds it: upper case, at most 20 characters.
// Names are compared in this form, so a caller whose name is longer than a
// slot can hold is still recognised on the next visit.
std::string slot_name(const std::string& name) {
    return upper_string(name).substr(0, kPlayerNameWidth);
}

// The highest-numbered free slot, 0 when none.
int16_t free_slot(const GameState& world) {
    for (int16_t n = kPlayerSlots; n >= 1; --n) {
        if (slot_is_free(player_slot(world, n))) return n;
    }
    return 0;
}

bool usable_start(const MapCell& cell) {
    return cell.terrain == kTerrainLand && cell.population == 0 && cell.unit == kNoUnit;
}

}  // namespace

SignIn sign_in_outlook(const GameState& world, const std::string& name, int16_t turns_per_day,
                       const CalendarDate& today) {
    int16_t player = find_player(world, name);
    if (player == 0) return {0, free_slot(world) != 0, SignInScreen::kGameFull};
    if (!player_alive(world, player)) return {player, false, SignInScreen::kDefeated};
    if (game_won(world, player)) return {player, false, SignInScreen::kWon};
    if (turns_left_today(player_slot(world, player), today, turns_per_day) > 0)
        return {player, true};
    return {player, false, SignInScreen::kNoTurnsLeft};
}

bool visit_changes_nothing(const SignIn& outlook) {
    return !outlook.turn && outlook.screen != SignInScreen::kDefeated;
}

SignIn sign_in(Session& session, GameState& world, Dice& dice, const CalendarDate& today) {
    CallInfo& call = session.call;
    const std::string& name = call.user_name;
    bool joined = false;
    int16_t player = find_player(world, name);
    if (player == 0) {
        joined = true;
        player = join_game(world, dice);
        if (player == 0) return {0, false, SignInScreen::kGameFull};
        init_player_slot(world, player, name, session.settings.turns_per_day, today);
    }

    PlayerSlot& slot = player_slot(world, player);
    // Two callers whose names share the first 20 characters share a realm:
    // the sysop's log shows, once a call, when a name was cut to find the slot.
    if (name.size() > static_cast<size_t>(kPlayerNameWidth) && !call.long_name_noted) {
        call.long_name_noted = true;
        call_log_note(session, "long name: " + call_log_quoted(name) +
                                   (joined ? " joins as player " : " is player ") +
                                   std::to_string(player) + ", " + call_log_quoted(slot.name) +
                                   " (names are matched on their first 20 characters)");
    }
    if (!player_alive(world, player)) {
        slot.status = "LOSER";
        return {player, false, SignInScreen::kDefeated};
    }
    if (game_won(world, player)) return {player, false, SignInScreen::kWon};
    if (turn_available(world, player, session.settings.turns_per_day, today)) return {player, true};
    return {player, false, SignInScreen::kNoTurnsLeft};
}

void show_sign_in_screen(Session& session, const GameState& world, SignInScreen screen) {
    turn_view_for_caller(session, world)->show_sign_in(screen);
}

void play_turn(Session& session, GameState& world, Dice& dice, NewsLog& news, int16_t player,
               Clock& clock) {
    const std::unique_ptr<TurnView> view = turn_view_for_caller(session, world);
    session.call.turn_in_progress = true;  // until the main line has saved it
    Turn turn{*view, world, dice, news, player};
    take_turn(turn);
    // Counted only now: a turn cut off by a lost carrier never gets here.
    PlayerSlot& slot = player_slot(world, player);
    slot.turns_left = static_cast<int16_t>(slot.turns_left - 1);
    slot.last_played = slot_date(clock.today());
}

int16_t enter_game(Session& session, GameState& world, Dice& dice, NewsLog& news, Clock& clock) {
    SignIn signed_in = sign_in(session, world, dice, clock.today());
    if (signed_in.turn) {
        play_turn(session, world, dice, news, signed_in.player, clock);
    } else {
        show_sign_in_screen(session, world, signed_in.screen);
    }
    return signed_in.player;
}

bool player_known(const GameState& world, const std::string& name) {
    return find_player(world, name) != 0;
}

// A free slot is nobody's, whatever its "none" reads as: a caller named
// "none" joins like any newcomer instead of taking an empty slot for his own
// (which would mark it a loser and lose the seat for good).
int16_t find_player(const GameState& world, const std::string& name) {
    std::string wanted = slot_name(name);
    for (int16_t n = kPlayerSlots; n >= 1; --n) {
        const PlayerSlot& slot = player_slot(world, n);
        if (!slot_is_free(slot) && slot_name(slot.name) == wanted) return n;
    }
    return 0;
}

int16_t join_game(GameState& world, Dice& dice) {
    int16_t slot = free_slot(world);
    if (slot == 0) return 0;

    for (int tries = 0; tries < kStartTries; ++tries) {
        int x = random_below(dice, kMapSize) + 1;
        int y = random_below(dice, kMapSize) + 1;
        MapCell& cell = cell_at(world, x, y);
        if (!usable_start(cell)) continue;
        cell.terrain = kTerrainLand;
        cell.unit = kSettlers;
        cell.owner = static_cast<uint8_t>(slot);
        cell.population = 50;
        cell.build = kSettlersBuild;
        return slot;
    }
    // No free land was found: one more pair is drawn and thrown away, so the
    // random sequence goes on as it always has.
    random_below(dice, kMapSize);
    random_below(dice, kMapSize);
    return 0;
}

void init_player_slot(GameState& world, int16_t slot_number, const std::string& caller_name,
                      int16_t turns_per_day, const CalendarDate& today) {
    PlayerSlot& slot = player_slot(world, slot_number);
    slot.name = slot_name(caller_name);
    slot.social = 0;
    slot.military = 0;
    slot.arcane = 0;
    slot.arcane_pool = 0;
    slot.status = "ACTIVE";
    slot.turns_left = turns_per_day;
    slot.last_played = slot_date(today);
}

bool player_alive(const GameState& world, int16_t slot) {
    int settlements = 0;
    int empty_squares = 0;
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& cell = cell_at(world, x, y);
            if (cell.owner != slot) continue;
            if (cell.population > 0) ++settlements;
            if (cell.unit == kNoUnit) ++empty_squares;
        }
    return settlements > 0 || empty_squares > 0;
}

bool game_won(const GameState& world, int16_t slot) {
    bool someone_lost = false;
    for (int16_t n = 1; n <= kPlayerSlots; ++n) {
        const std::string& status = player_slot(world, n).status;
        if (status == "LOSER") someone_lost = true;
        if (n != slot && status == "ACTIVE") return false;
    }
    return someone_lost;
}

bool turn_available(GameState& world, int16_t slot_number, int16_t turns_per_day,
                    const CalendarDate& today) {
    PlayerSlot& slot = player_slot(world, slot_number);
    slot.turns_left = turns_left_today(slot, today, turns_per_day);
    return slot.turns_left > 0;
}

int16_t turns_left_today(const PlayerSlot& slot, const CalendarDate& today, int16_t turns_per_day) {
    // A new day brings fresh turns; the year is not compared.
    if (static_cast<uint16_t>(today.day) != slot.last_played[2] ||
        static_cast<uint16_t>(today.month) != slot.last_played[1])
        return turns_per_day;
    // A TURNS lowered during the day holds what is left to it at once.
    return std::min(slot.turns_left, turns_per_day);
}
