#include "main/sysop_commands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "door/call/call_info.h"
#include "door/call/config_file.h"
#include "door/io/call_log.h"
#include "door/platform/file_lock.h"
#include "door/platform/files.h"
#include "main/game_end.h"
#include "main/season.h"
#include "main/seat_commands.h"
#include "main/sysop_outcome.h"
#include "main/usage.h"
#include "screens/bulletins.h"
#include "screens/scoreboard.h"
#include "screens/web_pages.h"
#include "state/game_lock.h"
#include "state/game_state.h"
#include "state/hall_of_fame.h"
#include "state/news_log.h"
#include "state/world_gen.h"
#include "terminal/cp437.h"

namespace {

// The configuration file must be there and read as the door reads it: its
// setting lines are the season's (--maintain, --players) as well as the door's.
Outcome read_settings(const DoorCommandLine& command_line, DoorSettings& settings) {
    if (command_line.arguments.empty())
        return fail(SysopExit::kCommandLine, "Config file name not specified on command line!");
    ConfigLines lines;
    std::string error;
    if (!load_config_file(command_line.arguments[0], lines, settings, error))
        return Failure{SysopExit::kCommandLine, error};
    return std::nullopt;
}

// A sysop's command takes nothing after the configuration file but its
// options. A word more is most often the rest of a name left without quotes
// ("--remove-player Wynn Ashford"): taken as the name "Wynn" it could free
// another player's seat, which nothing but a backup undoes.
Outcome stray_arguments(const DoorCommandLine& command_line) {
    const std::vector<std::string>& arguments = command_line.arguments;
    if (arguments.size() < 2) return std::nullopt;
    std::string message = "Unexpected argument '" + arguments[1] + "'; nothing was changed";
    if (command_line.remove_player && !command_line.remove_player->empty()) {
        std::string name = *command_line.remove_player;
        for (size_t i = 1; i < arguments.size(); ++i) name += " " + arguments[i];
        return fail(SysopExit::kCommandLine,
                    message + ". A name of several words goes in quotes: --remove-player \"" +
                        name + "\"!");
    }
    Outcome failure = fail(SysopExit::kCommandLine, message + "!\n" + usage_text());
    if (failure->message.back() == '\n') failure->message.pop_back();
    return failure;
}

// A seed is a decimal number from 0 to 4294967295.
std::optional<uint32_t> parse_seed(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// What the bulletins are made from, read under the shared lock.
struct GameOnDisk {
    GameState state;
    HallOfFame hall;
    std::string news;        // the end of EVENTS.DAT (empty when there is none yet)
    bool whole_news = true;  // `news` starts at the file's start
};

Outcome read_game(GameOnDisk& game_on_disk) {
    if (Outcome failure = read_world(game_on_disk.state)) return failure;
    std::string error;
    if (!read_hall_of_fame(game_on_disk.hall, error))
        return fail(SysopExit::kGameUnreadable, "Unable to read the hall of fame: " + error + "!");
    GameFileResult news =
        read_latest_news(kNewsTailBytes, game_on_disk.news, game_on_disk.whole_news);
    if (news.status == GameFileResult::Status::kAbsent) {
        // A new world has no news until its first turn; a world with
        // players has lost its news log.
        for (const PlayerSlot& slot : game_on_disk.state.players)
            if (slot.name != "none")
                return fail(SysopExit::kNewsFailed, std::string(kEventLogName) + " not found in " +
                                                        game_directory() +
                                                        ", although the game has players!");
        return std::nullopt;
    }
    if (!news.done())
        return fail(SysopExit::kNewsFailed, "Unable to read the news: " + news.cause + "!");
    return std::nullopt;
}

Outcome write_bulletins(const std::string& directory, const CalendarDate& today,
                        SysopMessages& messages) {
    if (directory.empty())
        return fail(SysopExit::kCommandLine, "--bulletins needs the directory to write them to!");
    // Only a directory that is not there is "not found"; one the command may
    // not look in says why.
    std::error_code looked;
    if (!std::filesystem::is_directory(directory, looked)) {
        if (looked && looked != std::errc::no_such_file_or_directory)
            return fail(SysopExit::kBulletinsFailed,
                        "Bulletin directory '" + directory +
                            "' cannot be looked in: " + looked.message() + "!");
        return fail(SysopExit::kBulletinsFailed,
                    "Bulletin directory '" + directory + "' not found!");
    }

    auto game_on_disk = std::make_unique<GameOnDisk>();
    {
        // Held only while the files are read: a player choosing G
        // meanwhile would be told that the game is busy.
        FileLock lock;
        std::string error;
        FileLock::Result result = lock_game_to_read(lock, error, kBulletinLockWaitMs);
        if (Outcome failure = lock_outcome(result, error,
                                           "A player has been in the game for over a minute; the "
                                           "bulletins were not written. Try again later!"))
            return failure;
        if (Outcome failure = read_game(*game_on_disk)) return failure;
    }

    // A damaged line of the hall of fame is left out, and the sysop told.
    for (int line : game_on_disk->hall.damaged_lines)
        messages.complain("\376 NOTE: " + std::string(kHallOfFameName) + " line " +
                          std::to_string(line) +
                          " is no record of a game; it is left out of the hall of fame.");
    const auto lines = score_lines(game_on_disk->state);
    const auto news = latest_news(game_on_disk->news, game_on_disk->whole_news, kLatestNewsEntries);
    const std::vector<HallRecord>& games = game_on_disk->hall.records;
    const std::vector<std::pair<const char*, std::string>> files = {
        {"SCORES.ANS", scores_ansi(lines, today)}, {"SCORES.ASC", scores_text(lines, today)},
        {"SCORES.RIP", scores_rip(lines, today)},  {"scores.html", scores_html(lines, today)},
        {"news.html", news_html(news, today)},     {"NEWS.ASC", news_text(news, today)},
        {"HALL.ANS", hall_ansi(games, today)},     {"HALL.ASC", hall_text(games, today)},
        {"hall.html", hall_html(games, today)},
    };
    // All the pages are made in full first and then put in place, so a page
    // that cannot be written (a full disk, a file-size limit) leaves every
    // page as it was. What a run killed half-way left is removed first; a
    // run at work beside this one keeps its own.
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : files) {
        paths.push_back((std::filesystem::path(directory) / name).string());
        remove_temporaries_of_ended_processes(paths.back());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (prepare_file_whole(paths[i], files[i].second, error)) continue;
        for (size_t made = 0; made < i; ++made) discard_prepared_file(paths[made]);
        return fail(SysopExit::kBulletinsFailed,
                    "Unable to write the bulletins: " + error + "; the old ones stay!");
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (commit_prepared_file(paths[i], error)) continue;
        for (size_t left = i + 1; left < files.size(); ++left) discard_prepared_file(paths[left]);
        return fail(SysopExit::kBulletinsFailed, "Unable to write the bulletins: " + error + "!");
    }
    return std::nullopt;
}

Outcome start_new_game(const std::optional<std::string>& seed_text, const CalendarDate& today,
                       std::string& report) {
    uint32_t seed = 0;
    if (seed_text) {
        std::optional<uint32_t> parsed = parse_seed(*seed_text);
        if (!parsed)
            return fail(SysopExit::kCommandLine,
                        "Invalid seed '" + *seed_text + "': give a number from 0 to 4294967295!");
        seed = *parsed;
    }

    FileLock lock;
    std::string error;
    FileLock::Result result = lock_game(lock, error, kNewGameLockWaitMs);
    if (Outcome failure = lock_outcome(result, error,
                                       "A player is in the game right now; no new game was "
                                       "started. Try again when nobody is playing!"))
        return failure;
    return end_game(HallRecord::End::kNewGame, seed, today, report);
}

// The nightly work: the day's work of the season under the game's lock, then
// the bulletins when BULLETINS names their directory. Every step is a line
// in the call log's form, on standard output and in the LOG file.
Outcome maintain(const DoorSettings& settings, Clock& clock, SysopMessages& messages) {
    const CalendarDate today = clock.today();
    auto log = [&](const std::string& text) {
        std::string line = call_log_line(clock, "maintain", text);
        messages.out += line + "\n";
        std::string error;
        if (!settings.call_log_path.empty() &&
            !append_to_call_log(settings.call_log_path, line, error))
            messages.complain("\376 ERROR: The call log cannot be written: " + error + "!");
    };
    // A message as a log line: without its mark and "ERROR: ".
    auto plain = [](const std::string& message) {
        std::string text = message.substr(message.rfind('\n') + 1);
        for (const char* mark : {"\376 ", "ERROR: "})
            if (text.rfind(mark, 0) == 0) text = text.substr(std::char_traits<char>::length(mark));
        return text;
    };

    std::vector<std::string> steps;
    Outcome failure;
    {
        FileLock lock;
        std::string error;
        FileLock::Result result = lock_game(lock, error, kBulletinLockWaitMs);
        failure = lock_outcome(result, error,
                               "A player has been in the game for over a minute; the day's work "
                               "was not done. Try again later!");
        if (!failure) failure = do_days_work(settings, today, DaysWork::kNow, steps);
    }
    if (!days_work_wanted(settings))
        log("the day's work: nothing to do (no PURGE, SEASON or RESTART-ON-WIN setting)");
    for (const std::string& step : steps) log(step);
    if (failure) {
        log("the day's work failed: " + plain(failure->message));
        return failure;
    }
    if (days_work_wanted(settings) && steps.empty()) log("the day's work: nothing was due");
    if (settings.bulletins_path.empty()) return std::nullopt;
    failure = write_bulletins(settings.bulletins_path, today, messages);
    log(failure ? "the bulletins failed: " + plain(failure->message)
                : "the bulletins are written in " + settings.bulletins_path);
    return failure;
}

}  // namespace

bool is_sysop_command(const DoorCommandLine& command_line) {
    return command_line.bulletins.has_value() || command_line.new_game ||
           command_line.seed.has_value() || command_line.players || command_line.tsv ||
           command_line.remove_player.has_value() || command_line.maintain;
}

int run_sysop_command(const DoorCommandLine& command_line, Clock& clock, SysopMessages& messages) {
    const CalendarDate today = clock.today();
    Outcome failure;
    if (!command_line.unknown_options.empty()) {
        failure = fail(SysopExit::kCommandLine,
                       "Unknown option '" + command_line.unknown_options.front() + "'!");
        // The sysop gets the whole list of what the program takes.
        failure->message += "\n" + usage_text();
        if (failure->message.back() == '\n') failure->message.pop_back();
    }
    if (!failure) failure = stray_arguments(command_line);
    DoorSettings settings;
    if (!failure) failure = read_settings(command_line, settings);
    if (!failure && command_line.seed && !command_line.new_game)
        failure = fail(SysopExit::kCommandLine, "--seed goes with --new-game!");
    if (!failure && command_line.new_game) {
        std::string report;
        failure = start_new_game(command_line.seed, today, report);
        if (!failure) messages.say("\376 " + report);
    }
    if (!failure && command_line.tsv && !command_line.players)
        failure = fail(SysopExit::kCommandLine, "--tsv goes with --players!");
    if (!failure && command_line.remove_player)
        failure = remove_player(*command_line.remove_player, messages);
    if (!failure && command_line.maintain) failure = maintain(settings, clock, messages);
    if (!failure && command_line.bulletins)
        failure = write_bulletins(*command_line.bulletins, today, messages);
    if (!failure && command_line.players)
        failure = list_players(settings, today, command_line.tsv, messages);
    if (!failure) return static_cast<int>(SysopExit::kDone);
    // A message of several lines goes out line by line.
    size_t from = 0;
    const std::string& message = failure->message;
    for (size_t end; (end = message.find('\n', from)) != std::string::npos; from = end + 1)
        messages.complain(message.substr(from, end - from));
    messages.complain(message.substr(from));
    return static_cast<int>(failure->code);
}
