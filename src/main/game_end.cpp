/*
 * Condenses the game on disk into a line for the hall of fame, hands it with the seed and date to
 * begin_new_game, then turns the stage reached there into an Outcome and a report. All reading
 * comes first, so an unreadable world or season returns before begin_new_game is called.
 */
#include "main/game_end.h"

#include <memory>
#include <optional>

#include "state/game_files.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/season_file.h"
#include "turns/seats.h"

Outcome end_game(HallRecord::End end, uint32_t seed, const CalendarDate& today,
                 std::string& report) {
    // What the hall of fame keeps of the old game, if there is one.
    std::string record;
    // With no save file, the record stays empty and a new game is still begun.
    if (file_is_there(kSaveFileName)) {
        auto old_world = std::make_unique<GameState>();
        if (Outcome failure = read_world(*old_world)) return failure;
        SeasonRecord season;
        std::string error;
        if (!read_season_file(season, error))
            return fail(SysopExit::kSaveFailed,
                        "Unable to read the season: " + error + "; nothing was changed!");
        // Made before begin_new_game, while the save file still holds the old world.
        record = hall_line(hall_record_of(*old_world, season.begun, today, end));
    }

    NewGameResult begun = begin_new_game(seed, today, record);
    switch (begun.stage) {
        case NewGameResult::Stage::kKeeping:
            return fail(SysopExit::kSaveFailed,
                        "Unable to keep the old game: " + begun.cause + "; nothing was changed!");
        case NewGameResult::Stage::kWorld:
            return fail(SysopExit::kSaveFailed, "Unable to write the new world: " + begun.cause +
                                                    "; the old game goes on!");
        case NewGameResult::Stage::kDone:
        // The new world is already in at this stage, so it shares the report with kDone and
        // returns its failure only afterwards.
        case NewGameResult::Stage::kFinishing:
            break;
    }
    report = "A new game has begun, on the world of seed " + std::to_string(seed) + ".";
    if (!begun.kept.empty()) {
        report += " The old game is kept as " + begun.kept[0];
        // One kept name gives "kept as A.", two give "kept as A and B."
        if (begun.kept.size() > 1) report += " and " + begun.kept[1];
        report += ".";
    }
    // The next node or command to take the lock finishes what is left.
    if (begun.stage == NewGameResult::Stage::kFinishing)
        return Failure{SysopExit::kNewsFailed,
                       "\376 " + report + "\n\376 ERROR: Unable to finish the new game: " +
                           begun.cause + "; it is finished when the game is next used!"};
    return std::nullopt;
}
