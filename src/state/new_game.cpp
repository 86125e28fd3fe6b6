#include "state/new_game.h"

#include <optional>
#include <utility>

#include "door/platform/files.h"
#include "state/calendar.h"
#include "state/game_state.h"
#include "state/hall_of_fame.h"
#include "state/news_log.h"
#include "state/season_file.h"
#include "state/world_gen.h"

// GAMEDAT.NEW is a few text lines, LF after each:
//
//   tharnwold new game
//   seed 7
//   map GAMEDAT-2024-05-14.MAP      the old GAMEDAT.MAP's kept name, when there was one
//   news EVENTS-2024-05-14.DAT      the old EVENTS.DAT's kept name, when there was one
//   begun 20240514                  the new game's first day, for SEASON.DAT
//   hall 1|...                      the old game's line for HALLFAME.DAT, when it has one
//
// It is written whole before anything else is changed, so it is either not
// there or complete. The new world is made again from its seed, so whether
// the new game got as far as its new world is a comparison with GAMEDAT.MAP.

namespace {

constexpr const char* kRecordHeading = "tharnwold new game";
constexpr size_t kRecordLimit = 4096;
constexpr int kKeptNamesPerDay = 999;

struct NewGameRecord {
    uint32_t seed = 0;
    std::string kept_map;   // empty: there was no GAMEDAT.MAP to keep
    std::string kept_news;  // empty: there was no EVENTS.DAT to keep
    std::optional<CalendarDate> begun;
    std::string hall_line;  // empty: the old game leaves no line in the hall of fame
};

std::string record_text(const NewGameRecord& record) {
    std::string text = std::string(kRecordHeading) + "\nseed " + std::to_string(record.seed) + "\n";
    if (!record.kept_map.empty()) text += "map " + record.kept_map + "\n";
    if (!record.kept_news.empty()) text += "news " + record.kept_news + "\n";
    if (record.begun) text += "begun " + compact_date_text(*record.begun) + "\n";
    if (!record.hall_line.empty()) text += "hall " + record.hall_line + "\n";
    return text;
}

// A kept name as the game makes them: "GAMEDAT-" or "EVENTS-", the date and
// its number, and the extension; nothing that could lead out of the directory.
bool kept_name_allowed(const std::string& name, const char* prefix, const char* extension) {
    const std::string start = prefix, end = extension;
    if (name.size() <= start.size() + end.size() || name.compare(0, start.size(), start) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    for (size_t i = start.size(); i < name.size() - end.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || name[i] == '-')) return false;
    return true;
}

std::optional<NewGameRecord> parse_record(const std::string& text) {
    NewGameRecord record;
    bool headed = false, seeded = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt;  // written whole, so never cut
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!headed) {
            if (line != kRecordHeading) return std::nullopt;
            headed = true;
        } else if (line.rfind("seed ", 0) == 0) {
            const std::string digits = line.substr(5);
            if (digits.empty() || digits.size() > 10 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            uint64_t seed = std::stoull(digits);
            if (seed > UINT32_MAX) return std::nullopt;
            record.seed = static_cast<uint32_t>(seed);
            seeded = true;
        } else if (line.rfind("map ", 0) == 0) {
            record.kept_map = line.substr(4);
            if (!kept_name_allowed(record.kept_map, "GAMEDAT-", ".MAP")) return std::nullopt;
        } else if (line.rfind("news ", 0) == 0) {
            record.kept_news = line.substr(5);
            if (!kept_name_allowed(record.kept_news, "EVENTS-", ".DAT")) return std::nullopt;
        } else if (line.rfind("begun ", 0) == 0) {
            record.begun = parse_compact_date(line.substr(6));
            if (!record.begun) return std::nullopt;
        } else if (line.rfind("hall ", 0) == 0) {
            record.hall_line = line.substr(5);
            HallRecord game;
            if (!parse_hall_line(record.hall_line, game)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!seeded) return std::nullopt;
    return record;
}

bool there(const std::string& name) {
    std::string ignored;
    return presence_of(name, Links::kRefuse, ignored) != Presence::kAbsent;
}

// The kept game's names for `today`: "GAMEDAT-2024-05-14.MAP" and
// "EVENTS-2024-05-14.DAT", then "-2", "-3" ... for more games that day.
std::pair<std::string, std::string> kept_names(const CalendarDate& today, int number) {
    std::string suffix = iso_date_text(today);
    if (number > 1) suffix += "-" + std::to_string(number);
    return {"GAMEDAT-" + suffix + ".MAP", "EVENTS-" + suffix + ".DAT"};
}

std::string world_of_seed(uint32_t seed) {
    GameState world;
    generate_world_from_seed(world, seed);
    return serialise_game(world);
}

// What keep_old_files did, and why it stopped.
struct Keeping {
    std::vector<std::string> made;  // the kept names it made
    bool name_taken = false;        // a kept name was made meanwhile by someone else
};

// The old game's files under their kept names, the ones not kept yet. The
// order matters to a kill: the record comes before the copies, and the copies
// before the new world.
GameFileResult keep_old_files(const NewGameRecord& record, Keeping& keeping) {
    for (auto [from, to] :
         {std::pair{kSaveFileName, record.kept_map}, std::pair{kEventLogName, record.kept_news}}) {
        if (to.empty() || there(to) || !there(from)) continue;
        std::string error;
        switch (keep_file_as(from, to, error)) {
            case KeepResult::kKept:
                keeping.made.push_back(to);
                break;
            case KeepResult::kNameTaken:
                keeping.name_taken = true;
                return GameFileResult::failed(to + " is there already");
            case KeepResult::kFailed:
                return GameFileResult::failed(error);
        }
    }
    return {};
}

// Takes back what a new game that did not get as far as its new world did:
// the kept names in `kept` (the old files keep their own), then the record.
// A kept name whose old file is gone (removed by hand since) is the only copy
// of the old game left, and stays.
GameFileResult undo(const std::vector<std::string>& kept) {
    std::string error;
    for (const std::string& name : kept) {
        if (name.empty()) continue;
        remove_stale_temporaries(name);
        const char* old = name.rfind("GAMEDAT-", 0) == 0 ? kSaveFileName : kEventLogName;
        if (!there(old)) continue;
        if (!remove_file(name, error)) return GameFileResult::failed(error);
    }
    if (!remove_file(kNewGameRecordName, error)) return GameFileResult::failed(error);
    return {};
}

// The steps after the new world, each one safe to take again: the news
// emptied, the season's first day, the old game's line in the hall of fame
// (when finishing a new game cut off, only if the hall does not end with it
// already), the old game's turn record gone, then the record of the new game.
GameFileResult finish(const NewGameRecord& record, bool cut_off) {
    // A new world equal to the old one may stand before the old game was kept.
    Keeping keeping;
    if (GameFileResult kept = keep_old_files(record, keeping); !kept.done()) return kept;
    std::string error;
    if (!replace_file_whole(kEventLogName, "", error))
        return GameFileResult::failed("cannot empty the news: " + error);
    // The day's work is done for a game that begins that day.
    if (record.begun && !write_season_file(SeasonRecord{record.begun, record.begun}, error))
        return GameFileResult::failed("cannot write the season's first day: " + error);
    if (!record.hall_line.empty() && !(cut_off && hall_of_fame_ends_with(record.hall_line)) &&
        !append_hall_line(record.hall_line, error))
        return GameFileResult::failed("cannot add the old game to the hall of fame: " + error);
    if (!remove_file(kTurnRecordName, error) || !remove_file(kNewGameRecordName, error))
        return GameFileResult::failed(error);
    return {};
}

GameFileResult read_record(std::optional<NewGameRecord>& record) {
    std::string text, error;
    switch (read_regular_file(kNewGameRecordName, kRecordLimit, Links::kRefuse, text, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
            record.reset();
            return {};
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            return GameFileResult::failed(error);
    }
    record = parse_record(text);
    if (!record)
        return {GameFileResult::Status::kDamaged,
                std::string(kNewGameRecordName) +
                    " is no record of a new game: move it away to go on with the game"};
    return {};
}

}  // namespace

NewGameResult begin_new_game(uint32_t seed, const CalendarDate& today,
                             const std::string& hall_line) {
    NewGameResult result;
    auto failed = [&result](NewGameResult::Stage stage, const std::string& cause) {
        result.stage = stage;
        result.cause = cause;
        result.kept.clear();
        return result;
    };
    const bool have_map = there(kSaveFileName);
    const bool have_news = there(kEventLogName);
    NewGameRecord record;
    record.seed = seed;
    record.begun = today;
    record.hall_line = hall_line;
    std::string error;
    for (int number = 1;; ++number) {
        if (have_map || have_news) {
            if (number > kKeptNamesPerDay)
                return failed(NewGameResult::Stage::kKeeping,
                              std::to_string(kKeptNamesPerDay) + " games were kept today already");
            auto [map_name, news_name] = kept_names(today, number);
            // A pair is used together, so neither of its names may be taken.
            if (there(map_name) || there(news_name)) continue;
            record.kept_map = have_map ? map_name : "";
            record.kept_news = have_news ? news_name : "";
        }
        if (!replace_file_whole(kNewGameRecordName, record_text(record), error))
            return failed(NewGameResult::Stage::kKeeping, error);
        Keeping keeping;
        GameFileResult kept = keep_old_files(record, keeping);
        if (kept.done()) break;
        GameFileResult undone = undo(keeping.made);
        if (!keeping.name_taken || !undone.done())
            return failed(NewGameResult::Stage::kKeeping,
                          kept.cause + (undone.done() ? "" : "; and " + undone.cause));
        // Made a moment ago by someone else: the next pair.
    }
    for (const std::string& name : {record.kept_map, record.kept_news})
        if (!name.empty()) result.kept.push_back(name);

    if (!replace_file_whole(kSaveFileName, world_of_seed(seed), error)) {
        GameFileResult undone = undo(result.kept);
        return failed(NewGameResult::Stage::kWorld,
                      error + (undone.done() ? "" : "; and " + undone.cause));
    }
    GameFileResult finished = finish(record, false);
    if (!finished.done()) {
        result.stage = NewGameResult::Stage::kFinishing;
        result.cause = finished.cause;
    }
    return result;
}

bool new_game_cut_off() {
    return there(kNewGameRecordName);
}

GameFileResult settle_new_game() {
    std::optional<NewGameRecord> record;
    if (GameFileResult read = read_record(record); !read.done() || !record) return read;
    std::string on_disk, error;
    ReadResult read =
        read_file_part(kSaveFileName, 0, kGameStateBytes + 1, Links::kRefuse, on_disk, error);
    if (read != ReadResult::kRead && read != ReadResult::kAbsent)
        return GameFileResult::failed(error);
    if (read == ReadResult::kRead && on_disk == world_of_seed(record->seed))
        return finish(*record, true);
    return undo({record->kept_map, record->kept_news});
}
