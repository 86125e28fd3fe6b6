#include "main/new_game.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "door/platform/files.h"
#include "screens/bulletins.h"
#include "state/game_lock.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/season_file.h"
#include "state/world_gen.h"
#include "turns/seats.h"

namespace {

// Takes back kept names after a failure; the files keep their first names.
void remove_files(std::vector<std::string>& names) {
    std::error_code ignored;
    for (const std::string& name : names) std::filesystem::remove(name, ignored);
    names.clear();
}

// The kept game's names for `today`: "GAMEDAT-2024-05-14.MAP" and
// "EVENTS-2024-05-14.DAT", then "-2", "-3" ... for more games that day.
std::pair<std::string, std::string> kept_names(const CalendarDate& today, int number) {
    std::string suffix = iso_date_text(today);
    if (number > 1) suffix += "-" + std::to_string(number);
    return {"GAMEDAT-" + suffix + ".MAP", "EVENTS-" + suffix + ".DAT"};
}

constexpr int kKeptNamesPerDay = 999;

// Keeps what there is of the old game under the first pair of free dated
// names; `kept` gets the names used.
Outcome keep_old_game(const CalendarDate& today, std::vector<std::string>& kept) {
    bool have_map = file_is_there(kSaveFileName);
    bool have_news = file_is_there(kEventLogName);
    if (!have_map && !have_news) return std::nullopt;
    for (int number = 1; number <= kKeptNamesPerDay; ++number) {
        auto [map_name, news_name] = kept_names(today, number);
        // A pair is used together, so neither of its names may be taken.
        if (file_is_there(map_name) || file_is_there(news_name)) continue;
        kept.clear();
        bool name_taken = false;
        for (auto [from, to] : {std::pair{kSaveFileName, map_name}, {kEventLogName, news_name}}) {
            if (!file_is_there(from)) continue;
            std::string error;
            KeepResult result = keep_file_as(from, to, error);
            if (result == KeepResult::kKept) {
                kept.push_back(to);
                continue;
            }
            remove_files(kept);
            if (result == KeepResult::kFailed)
                return fail(SysopExit::kSaveFailed,
                            "Unable to keep the old game: " + error + "; nothing was changed!");
            name_taken = true;  // made a moment ago by someone else: the next pair
            break;
        }
        if (!name_taken) return std::nullopt;
    }
    return fail(SysopExit::kSaveFailed,
                "Unable to keep the old game: " + std::to_string(kKeptNamesPerDay) +
                    " games were kept today already!");
}

}  // namespace

Outcome end_game(HallRecord::End end, uint32_t seed, const CalendarDate& today,
                 std::string& report) {
    // What the hall of fame keeps of the old game, if there is one.
    std::optional<HallRecord> record;
    if (file_is_there(kSaveFileName)) {
        auto old_world = std::make_unique<GameState>();
        if (Outcome failure = read_world(*old_world)) return failure;
        SeasonRecord season;
        std::string error;
        if (!read_season_file(season, error))
            return fail(SysopExit::kSaveFailed,
                        "Unable to read the season: " + error + "; nothing was changed!");
        record = hall_record_of(*old_world, season.begun, today, end);
    }

    std::vector<std::string> kept;
    if (Outcome failure = keep_old_game(today, kept)) return failure;

    std::string error;
    auto world = std::make_unique<GameState>();
    generate_world_from_seed(*world, seed);
    GameFileResult saved = save_game(*world, kSaveFileName);
    if (!saved.done()) {
        remove_files(kept);
        return fail(SysopExit::kSaveFailed,
                    "Unable to write the new world: " + saved.cause + "; the old game goes on!");
    }
    report = "A new game has begun, on the world of seed " + std::to_string(seed) + ".";
    if (!kept.empty()) {
        report += " The old game is kept as " + kept[0];
        if (kept.size() > 1) report += " and " + kept[1];
        report += ".";
    }
    // The new game's news starts empty; the old news went with the old game.
    if (!replace_file_whole(kEventLogName, "", error))
        return Failure{SysopExit::kNewsFailed,
                       "\376 " + report + "\n\376 ERROR: Unable to empty the news: " + error + "!"};
    // The day's work is done for a game that begins today.
    if (!write_season_file(SeasonRecord{today, today}, error))
        return Failure{SysopExit::kSaveFailed,
                       "\376 " + report +
                           "\n\376 ERROR: Unable to write the season's first day: " + error + "!"};
    if (record && !append_hall_record(*record, error))
        return Failure{
            SysopExit::kHallOfFameFailed,
            "\376 " + report +
                "\n\376 ERROR: Unable to add the old game to the hall of fame: " + error + "!"};
    return std::nullopt;
}
