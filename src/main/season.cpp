/*
 * Carries a game through one day's work: do_days_work reads SEASON.DAT and the world, then either
 * ends the game through end_game or lets purge_seats free the seats left idle. The two outcomes
 * exclude each other, and the path through end_game returns without writing the season record held
 * here. On the other path the record is written last, so it marks a day as done only when the
 * steps before it went through. Each step adds its line to `steps`, which the caller logs even
 * beside a failure.
 */
#include "main/season.h"

#include <memory>
#include <optional>

#include "door/platform/files.h"
#include "main/game_end.h"
#include "screens/bulletins.h"
#include "state/calendar.h"
#include "state/game_lock.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/season_file.h"
#include "state/turn_record.h"
#include "turns/seats.h"

namespace {

// Slots count from 1 and the players array from 0: slot 3 is seat C and players[2].
std::string seat_named(const GameState& world, int slot) {
    return std::string("seat ") + static_cast<char>('A' + slot - 1) + ", \"" +
           world.players[slot - 1].name + "\"";
}

// A defeated seat counts as taken, as does one of standing kOther: a season with nobody but
// defeated players still ends as a game.
bool any_seat_taken(const GameState& world) {
    for (const PlayerSlot& seat : world.players)
        if (seat_standing(seat) != SeatStanding::kFree) return true;
    return false;
}

// 1 gives "1 day"; 0 and the rest take the plural.
std::string days_text(int64_t days) {
    return std::to_string(days) + (days == 1 ? " day" : " days");
}

// Frees the seats whose last turn is more than PURGE days before today.
Outcome purge_seats(const DoorSettings& settings, const CalendarDate& today, GameState& world,
                    std::vector<std::string>& steps) {
    // The digest must be of the world as it was read, so it is taken before the first seat is
    // freed.
    const uint64_t world_before = world_digest(world);
    NewsLog news;
    std::vector<std::string> freed;
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        // A copy, not a reference: the news entry below is worded from it after free_seat has
        // changed the world.
        const PlayerSlot seat = world.players[slot - 1];
        if (seat_standing(seat) == SeatStanding::kFree) continue;
        // Without a date there is no age to measure, so the seat is kept and the sysop told of it.
        std::optional<CalendarDate> last = last_turn_date(seat.last_played);
        if (!last) {
            steps.push_back(seat_named(world, slot) +
                            " holds no date of a last turn: the purge leaves it alone");
            continue;
        }
        int64_t away = day_number(today) - day_number(*last);
        // With PURGE 30 a seat 30 days away stays and one 31 days away goes. A last turn dated
        // after today gives a negative count and stays too.
        if (away <= settings.purge_days) continue;
        // Worded before free_seat, since seat_named reads the name from the world itself. The line
        // waits in `freed` until the save has gone through.
        freed.push_back(seat_named(world, slot) + " is free: no turn since " +
                        iso_date_text(*last) + ", " + days_text(away) + " ago (PURGE " +
                        std::to_string(settings.purge_days) + ")");
        free_seat(world, slot);
        event_log(news, seat_freed_news(seat, "has left the realm after " + days_text(away) +
                                                  " away; the lands fall to nobody."));
    }
    // Nothing freed means nothing to save: neither the world nor the news is written.
    if (freed.empty()) return std::nullopt;
    Outcome saved = save_change(world, world_before, news, "; no seat was freed!");
    // When only the news failed, the seats are free all the same: their lines go into `steps` and
    // the failure is still passed on. After another failure no seat is reported as freed.
    if (saved && saved->code != SysopExit::kNewsFailed) return saved;
    steps.insert(steps.end(), freed.begin(), freed.end());
    return saved;
}

}  // namespace

// Zero or less turns PURGE and SEASON off.
bool days_work_wanted(const DoorSettings& settings) {
    return settings.purge_days > 0 || settings.season_days > 0 || settings.restart_on_win;
}

// The parts never overlap, as month and day stay below 100: 5 January 2027 is 20270000 + 100 + 5 =
// 20270105. Two games begun this way on one date share a seed.
uint32_t season_seed(const CalendarDate& date) {
    return static_cast<uint32_t>(date.year) * 10000u + static_cast<uint32_t>(date.month) * 100u +
           static_cast<uint32_t>(date.day);
}

Outcome do_days_work(const DoorSettings& settings, const CalendarDate& today, DaysWork when,
                     std::vector<std::string>& steps) {
    SeasonRecord season;
    std::string error;
    if (!read_season_file(season, error))
        return fail(SysopExit::kGameUnreadable, "Unable to read the season: " + error + "!");
    // A record without a maintained date counts as not done yet. The check comes before the world
    // is read, so later starts of the same day cost one small file.
    if (when == DaysWork::kOncePerDay && season.maintained &&
        day_number(*season.maintained) == day_number(today))
        return std::nullopt;
    auto world = std::make_unique<GameState>();
    if (Outcome failure = read_world(*world)) return failure;

    if (!season.begun) {
        // A game from before seasons were kept: its season counts from today.
        season.begun = today;
        if (settings.season_days > 0)
            steps.push_back("the game's first day is not known: its season counts from " +
                            iso_date_text(today));
    }

    // The end of the game: a win first, then the season's age.
    std::optional<HallRecord::End> end;
    // A game begun today has age 0. Unlike the purge, the season ends on the day its limit is
    // reached: SEASON 30 ends it at age 30.
    int64_t age = day_number(today) - day_number(*season.begun);
    // With RESTART-ON-WIN off, a won game can still end by its age below, and is then handed over
    // as kSeason.
    if (int winner = winning_seat(*world); winner != 0 && settings.restart_on_win) {
        end = HallRecord::End::kWon;
        steps.push_back("the game is won by " + seat_named(*world, winner) +
                        " (RESTART-ON-WIN YES)");
    } else if (settings.season_days > 0 && age >= settings.season_days) {
        if (any_seat_taken(*world)) {
            end = HallRecord::End::kSeason;
            steps.push_back("the season is over: the game began on " +
                            iso_date_text(*season.begun) + ", " + days_text(age) + " ago (SEASON " +
                            std::to_string(settings.season_days) + ")");
        } else {
            // Changed in memory only; the write at the end of this method puts it on disk.
            season.begun = today;
            steps.push_back(
                "the season is over, but nobody has joined the game: its season "
                "begins again today");
        }
    }
    if (end) {
        std::string report;
        Outcome failure = end_game(*end, season_seed(today), today, report);
        // The report is passed on even beside a failure, as end_game can fail after the new world
        // is in place.
        if (!report.empty()) steps.push_back(report);
        return failure;
    }

    // A won game waits for its end (a season's, or the sysop's new game) with
    // its seats: the victor has no turns to take and is not away, and the hall
    // of fame is to keep the win.
    if (int winner = winning_seat(*world); settings.purge_days > 0 && winner != 0) {
        steps.push_back("the game is won by " + seat_named(*world, winner) +
                        ": the purge leaves its seats alone until the game ends");
    } else if (settings.purge_days > 0) {
        // A purge that fails, even if only in its news, returns before the day is marked, so the
        // next start of the door tries again.
        if (Outcome failure = purge_seats(settings, today, *world, steps)) return failure;
    }

    season.maintained = today;
    if (!write_season_file(season, error))
        return fail(SysopExit::kSaveFailed, "Unable to write the season: " + error + "!");
    return std::nullopt;
}
