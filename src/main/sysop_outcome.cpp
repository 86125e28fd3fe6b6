#include "main/sysop_outcome.h"

#include <filesystem>

#include "door/platform/files.h"
#include "state/game_lock.h"
#include "terminal/cp437.h"

std::string game_directory() {
    std::error_code ignored;
    std::string path = std::filesystem::current_path(ignored).string();
    return path.empty() ? "." : path;
}

bool file_is_there(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

Outcome read_world(GameState& world) {
    // The game's own files are never read through a symbolic link.
    std::string bytes, error;
    if (!file_is_there(kSaveFileName))
        return fail(SysopExit::kGameUnreadable, std::string(kSaveFileName) + " not found in " +
                                                    game_directory() +
                                                    ": run this in the game directory!");
    if (read_file_part(kSaveFileName, 0, kGameStateBytes, Links::kRefuse, bytes, error) !=
        ReadResult::kRead)
        return fail(SysopExit::kGameUnreadable, "Unable to read the game: " + error + "!");
    if (!deserialise_game(bytes, world))
        return fail(SysopExit::kGameUnreadable, std::string(kSaveFileName) +
                                                    " is damaged: it holds " +
                                                    std::to_string(bytes.size()) + " of " +
                                                    std::to_string(kGameStateBytes) + " bytes!");
    return std::nullopt;
}

void SysopMessages::say(const std::string& line) {
    out += cp437_to_utf8(line) + "\n";
}

void SysopMessages::complain(const std::string& line) {
    err += cp437_to_utf8(line) + "\n";
}
