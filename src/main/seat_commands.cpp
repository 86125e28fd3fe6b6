/*
 * Lists the game's seats and frees one by hand. Listing copies the world under the shared lock,
 * lets the lock go, and turns each seat into a row of ten fields that is printed either as a
 * padded table or as tab-separated text. Removing holds the game's lock from before the world is
 * read until it is saved, and goes on only when the sysop's word comes down to a single taken
 * seat. Both work on their own copy of the world in memory, so a refusal leaves the files as they
 * were.
 */
#include "main/seat_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "door/call/text_convert.h"
#include "door/platform/file_lock.h"
#include "door/platform/files.h"
#include "screens/bulletins.h"
#include "state/calendar.h"
#include "state/game_lock.h"
#include "state/news_log.h"
#include "state/turn_record.h"
#include "terminal/cp437.h"
#include "turns/seats.h"
#include "turns/sign_in.h"

namespace {

// There is no default case, so a compiler can warn when a standing is added and not named here.
// kOther, like a value outside the enum, falls through to "unknown".
const char* standing_text(SeatStanding standing) {
    switch (standing) {
        case SeatStanding::kFree:
            return "free";
        case SeatStanding::kActive:
            return "active";
        case SeatStanding::kDefeated:
            return "defeated";
        case SeatStanding::kOther:
            break;
    }
    return "unknown";
}

char seat_letter(int slot) {
    return static_cast<char>('A' + slot - 1);
}

// One seat's fields, in the order of the header. A free seat has only its
// letter and its standing.
std::vector<std::string> seat_fields(const GameState& world, int slot, const SeatHoldings& held,
                                     const CalendarDate& today, int16_t turns_per_day) {
    // The fields must keep the order of kColumns and kTsvHeader, which are matched to them by
    // position alone.
    const PlayerSlot& seat = world.players[slot - 1];
    SeatStanding standing = seat_standing(seat);
    std::vector<std::string> fields = {std::string(1, seat_letter(slot))};
    if (standing == SeatStanding::kFree) {
        // The letter and eight empty fields make nine, as many as the other branch fills, so the
        // standing is the tenth in both.
        fields.resize(9);
    } else {
        std::optional<CalendarDate> last = last_turn_date(seat.last_played);
        fields.push_back(seat.name);
        // A last turn that gives no date leaves the field empty rather than dropping it, which
        // would shift the later ones.
        fields.push_back(last ? iso_date_text(*last) : "");
        fields.push_back(int_to_string(turns_left_today(seat, today, turns_per_day)));
        fields.push_back(int_to_string(held.settlements));
        fields.push_back(int_to_string(held.units));
        fields.push_back(int_to_string(seat.social));
        fields.push_back(int_to_string(seat.military));
        fields.push_back(int_to_string(seat.arcane));
    }
    fields.push_back(standing_text(standing));
    return fields;
}

// The table's columns: the header, the width, and whether numbers stand at the right.
struct Column {
    const char* header;
    // Counted in characters on the screen, not in bytes; 0 means no padding, which suits the last
    // column.
    size_t width;
    bool right;
};
// table_line picks the column by the field's index without a check, so there must be at least as
// many columns here as seat_fields makes fields.
constexpr Column kColumns[] = {
    {"Seat", 4, false},  {"Name", 20, false},    {"Last turn", 10, false}, {"Left", 4, true},
    {"Cities", 6, true}, {"Units", 5, true},     {"Social", 6, true},      {"Military", 8, true},
    {"Arkyn", 6, true},  {"Standing", 0, false},
};
// Scripts read these names, and they differ from the table's headings ("settlements" for
// "Cities"). A change of columns has to be made here, in kColumns and in seat_fields together.
constexpr const char* kTsvHeader =
    "seat\tname\tlast_turn\tturns_left\tsettlements\tunits\tsocial\tmilitary\tarkyn\tstanding";

// A field in UTF-8, every byte of a name shown as its glyph (a tab or a line
// end in a name never splits a line), padded to `width` characters.
std::string table_cell(const std::string& text, const Column& column) {
    std::string shown = cp437_to_utf8(text);
    // Measured before the conversion: in code page 437 a character is one byte, in UTF-8 it can be
    // two or three. A four-letter name with an accented letter thus gets 16 spaces in a column of
    // 20, not 15. Text wider than its column is not cut and pushes the rest of the line to the
    // right.
    size_t length = text.size();
    std::string padding = length < column.width ? std::string(column.width - length, ' ') : "";
    return column.right ? padding + shown : shown + padding;
}

std::string table_line(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ' ';
        line += table_cell(fields[i], kColumns[i]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

// Empty fields keep their tabs, so each line has nine: a free seat A is "A", nine tabs and "free".
std::string tsv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        line += cp437_to_utf8(fields[i]);
    }
    return line + "\n";
}

// The seats `who` names: by letter or number, and by name.
std::vector<int> seats_named(const GameState& world, const std::string& who) {
    std::vector<int> seats;
    // A seat can be matched both by its letter and by its player's name, and must count once: a
    // player named "B" in seat B is no ambiguity.
    auto add = [&seats](int slot) {
        for (int seat : seats)
            if (seat == slot) return;
        seats.push_back(slot);
    };
    // Letter case is dropped on both sides of the comparison, so "c" finds seat C, slot 3.
    std::string upper = upper_string(who);
    // A letter or number finds a free seat too, which lets remove_player say that it is free
    // already instead of not found.
    if (upper.size() == 1 && upper[0] >= 'A' && upper[0] < 'A' + kPlayerSlots)
        add(upper[0] - 'A' + 1);
    // The one seat number of two digits; the line below takes 1 to 9. "0" and "11" are no seat and
    // can match only as a name.
    if (upper == "10") add(10);
    if (upper.size() == 1 && upper[0] >= '1' && upper[0] <= '9') add(upper[0] - '0');
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        const PlayerSlot& seat = world.players[slot - 1];
        // The name field of a free seat is no player's, so it is not compared.
        if (seat_standing(seat) == SeatStanding::kFree) continue;
        // Both sides are cut to the same width, so a longer name typed in full still finds its
        // player. Two players alike in that many characters are both added.
        if (upper_string(seat.name).substr(0, kPlayerNameWidth) ==
            upper.substr(0, kPlayerNameWidth))
            add(slot);
    }
    // A seat found by letter comes first whatever its place; sorting makes the caller's message
    // name the seats in order.
    std::sort(seats.begin(), seats.end());
    return seats;
}

std::string seat_and_name(const GameState& world, int slot) {
    return std::string("seat ") + seat_letter(slot) + " (\"" + world.players[slot - 1].name + "\")";
}

}  // namespace

Outcome list_players(const DoorSettings& settings, const CalendarDate& today, bool tsv,
                     SysopMessages& messages) {
    // Declared outside the block so that the world outlives the lock: the rows are made after the
    // lock is released, and a player need not wait for them.
    auto world = std::make_unique<GameState>();
    {
        FileLock lock;
        std::string error;
        FileLock::Result result = lock_game_to_read(lock, error, kBulletinLockWaitMs);
        if (Outcome failure = lock_outcome(result, error,
                                           "A player has been in the game for over a minute; "
                                           "try again later!"))
            return failure;
        if (Outcome failure = read_world(*world)) return failure;
    }
    // Worked out once for the whole world; like the players, the entry of a slot is at slot - 1.
    const auto holdings = seat_holdings(*world);
    std::vector<std::string> header;
    for (const Column& column : kColumns) header.push_back(column.header);
    messages.out += tsv ? std::string(kTsvHeader) + "\n" : table_line(header);
    // Free seats are listed as well, so the output has one line for each seat after the header.
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        auto fields = seat_fields(*world, slot, holdings[slot - 1], today, settings.turns_per_day);
        messages.out += tsv ? tsv_line(fields) : table_line(fields);
    }
    return std::nullopt;
}

Outcome remove_player(const std::string& who, SysopMessages& messages) {
    // Refused before the lock is asked for, so a mistyped command neither waits for a player nor
    // holds one up.
    if (who.empty())
        return fail(SysopExit::kCommandLine,
                    "--remove-player needs the player's name or the seat's letter!");
    // The lock lives until the method returns. The world is read only after it is taken: a turn
    // saved between the reading and the saving would otherwise be overwritten.
    FileLock lock;
    std::string error;
    FileLock::Result result = lock_game(lock, error, kNewGameLockWaitMs);
    if (Outcome failure = lock_outcome(result, error,
                                       "A player is in the game right now; no seat was freed. "
                                       "Try again when nobody is playing!"))
        return failure;
    auto world = std::make_unique<GameState>();
    if (Outcome failure = read_world(*world)) return failure;

    std::vector<int> seats = seats_named(*world, who);
    if (seats.empty())
        return fail(SysopExit::kNoSuchPlayer, "No player or seat '" + who +
                                                  "' in this game; nothing was changed. "
                                                  "--players lists the seats!");
    if (seats.size() > 1) {
        std::string which;
        // Three seats are joined as "first, second and third": the second of three gets a comma,
        // the last gets "and".
        for (size_t i = 0; i < seats.size(); ++i)
            which += (i == 0                  ? ""
                      : i + 1 == seats.size() ? " and "
                                              : ", ") +
                     seat_and_name(*world, seats[i]);
        return fail(SysopExit::kNoSuchPlayer, "'" + who + "' names " + which +
                                                  "; nothing was changed. Give the seat's "
                                                  "letter!");
    }
    int slot = seats.front();
    // A copy, since the news entry and the closing message name the player after the seat has been
    // freed.
    const PlayerSlot removed = world->players[slot - 1];
    // Only a letter or number can lead here, as the search by name passes over free seats.
    if (seat_standing(removed) == SeatStanding::kFree)
        return fail(SysopExit::kNoSuchPlayer, std::string("Seat ") + seat_letter(slot) +
                                                  " is free already; nothing was changed!");

    // Taken before free_seat, so that save_change is given the digest of the world as it was read.
    const uint64_t world_before = world_digest(*world);
    free_seat(*world, slot);
    NewsLog news;
    event_log(news, seat_freed_news(removed, "has left the realm; the lands fall to nobody."));
    Outcome saved = save_change(*world, world_before, news, "; nothing was changed!");
    // A failure of the news alone comes with the seat already freed: the sysop is told so below,
    // and the failure is returned as well, so the command still complains and ends with its exit
    // code.
    if (saved && saved->code != SysopExit::kNewsFailed) return saved;
    messages.say(std::string("\376 Seat ") + seat_letter(slot) + " is free: \"" + removed.name +
                 "\" has left the game, their units are gone and their lands are nobody's.");
    return saved;
}
