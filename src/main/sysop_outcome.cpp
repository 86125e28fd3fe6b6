/*
 * Loads and saves the game for the sysop's commands and turns each result into an Outcome: nothing
 * on success, else an exit code and a message. A command reads the world with read_world, changes
 * it, and hands it to save_change together with the digest it had before. Messages are built in
 * code page 437 and become UTF-8 only when SysopMessages adds them as lines.
 */
#include "main/sysop_outcome.h"

#include <filesystem>

#include "door/platform/files.h"
#include "state/game_lock.h"
#include "state/turn_record.h"
#include "terminal/cp437.h"

std::string game_directory() {
    std::error_code ignored;
    std::string path = std::filesystem::current_path(ignored).string();
    // current_path returns an empty path when it fails, so a message then names "." instead of
    // nothing.
    return path.empty() ? "." : path;
}

// Only a name that does not exist is not there: when the system cannot tell,
// the name is taken to be there, and what is done with it next says why it
// cannot be used.
bool file_is_there(const std::string& path) {
    std::string ignored;
    return presence_of(path, Links::kRefuse, ignored) != Presence::kAbsent;
}

Outcome read_world(GameState& world) {
    GameFileResult loaded = load_game(world, kSaveFileName);
    switch (loaded.status) {
        case GameFileResult::Status::kDone:
            return std::nullopt;
        case GameFileResult::Status::kAbsent:
            return fail(SysopExit::kGameUnreadable, std::string(kSaveFileName) + " not found in " +
                                                        game_directory() +
                                                        ": run this in the game directory!");
        // A damaged file's cause is the whole message; the cause of a failed read gets a lead-in
        // after the switch.
        case GameFileResult::Status::kDamaged:
            return fail(SysopExit::kGameUnreadable, loaded.cause + "!");
        case GameFileResult::Status::kFailed:
            break;
    }
    return fail(SysopExit::kGameUnreadable, "Unable to read the game: " + loaded.cause + "!");
}

Outcome save_change(const GameState& world, uint64_t world_before, const NewsLog& news,
                    const std::string& unchanged) {
    TurnRecord record;
    GameFileResult read = read_turn_record(record);
    // Nothing has been written at this point, so `unchanged` still holds when the record cannot be
    // read.
    if (!read.done())
        return fail(SysopExit::kSaveFailed, "Unable to write the game: " + read.cause + unchanged);
    // The rest of the record is kept as it was read; only the digest and the turn mark are this
    // change's own.
    record.world_before = world_before;
    record.turn = false;
    WorldSave saved = save_with_news(world, news, record);
    switch (saved.stage) {
        case WorldSave::Stage::kSaved:
            break;
        case WorldSave::Stage::kNotSaved:
            return fail(SysopExit::kSaveFailed,
                        "Unable to write the game: " + saved.cause + unchanged);
        case WorldSave::Stage::kNewsNotWritten:
            // The world is already saved at this stage, so the message must not end in
            // `unchanged`.
            return fail(SysopExit::kNewsFailed, "Unable to add the news: " + saved.cause +
                                                    "; it is added when the game is next used!");
    }
    return std::nullopt;
}

void SysopMessages::say(const std::string& line) {
    // The line end is added after the conversion, which shows every byte as its glyph and would
    // not leave it a line end.
    out += cp437_to_utf8(line) + "\n";
}

void SysopMessages::complain(const std::string& line) {
    err += cp437_to_utf8(line) + "\n";
}
