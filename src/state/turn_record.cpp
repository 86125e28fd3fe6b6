#include "state/turn_record.h"

#include <algorithm>
#include <cstdio>

#include "door/platform/files.h"
#include "state/game_files.h"
#include "state/news_log.h"

// GAMEDAT.TRN is text, LF after each line:
//
//   tharnwold turns
//   cut KATE MARLOWE                       a cut-off turn, not yet told (any number)
//   playing 0123456789abcdef KATE MARLOWE  the turn in progress: the world before it, the player
//   saving 0123456789abcdef 4096 KATE ...  or the turn being saved, with EVENTS.DAT's size
//   change 0123456789abcdef 4096           or a change that is no turn (a seat freed) being saved
//   news KATE MARLOWE is taking his turn.  and then its news, line by line
//
// It is replaced whole each time, so it is either the old one or the new one.
// The names and the news lines hold no control byte (both are made so), so
// each stays on its line.

namespace {

constexpr const char* kHeading = "tharnwold turns";
// Ten cut-off names and a turn's news fit many times over.
constexpr size_t kRecordLimit = 1 << 20;

// A name as the record keeps it: control bytes (which a drop file may hand
// over) as "?", like the news does, so that it stays on its line.
std::string on_one_line(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return line;
}

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool parse_hex(const std::string& text, uint64_t& value) {
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    value = std::stoull(text, nullptr, 16);
    return true;
}

bool parse_decimal(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

// Splits off the first word of `rest`, up to a blank.
std::string first_word(std::string& rest) {
    size_t blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
    return word;
}

std::string record_text(const TurnRecord& record) {
    std::string text = std::string(kHeading) + "\n";
    for (const std::string& name : record.cut_off) text += "cut " + on_one_line(name) + "\n";
    switch (record.stage) {
        case TurnRecord::Stage::kNone:
            break;
        case TurnRecord::Stage::kPlaying:
            text += "playing " + hex(record.world_before) + " " + on_one_line(record.player) + "\n";
            break;
        case TurnRecord::Stage::kSaving:
            text += (record.turn ? "saving " : "change ") + hex(record.world_before) + " " +
                    std::to_string(record.news_size_before) +
                    (record.turn ? " " + on_one_line(record.player) : "") + "\n";
            for (const std::string& line : record.news) text += "news " + on_one_line(line) + "\n";
            break;
    }
    return text;
}

bool parse_record(const std::string& text, TurnRecord& record) {
    record = TurnRecord{};
    size_t at = 0;
    bool headed = false;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        std::string rest = text.substr(at, end - at);
        at = end + 1;
        if (!headed) {
            if (rest != kHeading) return false;
            headed = true;
            continue;
        }
        const std::string kind = first_word(rest);
        if (kind == "cut") {
            record.cut_off.push_back(rest);
        } else if (kind == "playing" && record.stage == TurnRecord::Stage::kNone) {
            if (!parse_hex(first_word(rest), record.world_before)) return false;
            record.stage = TurnRecord::Stage::kPlaying;
            record.player = rest;
        } else if ((kind == "saving" || kind == "change") &&
                   record.stage == TurnRecord::Stage::kNone) {
            if (!parse_hex(first_word(rest), record.world_before) ||
                !parse_decimal(first_word(rest), record.news_size_before))
                return false;
            record.stage = TurnRecord::Stage::kSaving;
            record.turn = kind == "saving";
            if (!record.turn && !rest.empty()) return false;
            record.player = rest;
        } else if (kind == "news" && record.stage == TurnRecord::Stage::kSaving) {
            record.news.push_back(rest);
        } else {
            return false;
        }
    }
    return headed || text.empty();
}

}  // namespace

uint64_t world_digest(const GameState& world) {
    // 64-bit FNV-1a over the 25,500 bytes.
    uint64_t digest = 14695981039346656037ULL;
    for (unsigned char byte : serialise_game(world)) {
        digest ^= byte;
        digest *= 1099511628211ULL;
    }
    return digest;
}

GameFileResult read_turn_record(TurnRecord& record) {
    record = TurnRecord{};
    std::string text, error;
    switch (read_regular_file(kTurnRecordName, kRecordLimit, Links::kRefuse, text, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
            return {};
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            return GameFileResult::failed(error);
    }
    if (!parse_record(text, record)) {
        record = TurnRecord{};
        return {GameFileResult::Status::kDamaged,
                std::string(kTurnRecordName) +
                    " is no record of the game's turns: move it away to go on with the game"};
    }
    return {};
}

GameFileResult write_turn_record(const TurnRecord& record) {
    std::string error;
    if (record.cut_off.empty() && record.stage == TurnRecord::Stage::kNone) {
        if (!remove_file(kTurnRecordName, error)) return GameFileResult::failed(error);
        return {};
    }
    if (!replace_file_whole(kTurnRecordName, record_text(record), error))
        return GameFileResult::failed(error);
    return {};
}

bool turn_in_progress_on_disk() {
    TurnRecord record;
    GameFileResult read = read_turn_record(record);
    // A record that cannot be read is for a node that takes the lock alone.
    return !read.done() || record.stage != TurnRecord::Stage::kNone;
}

bool take_cut_off(TurnRecord& record, const std::string& player) {
    auto found = std::find(record.cut_off.begin(), record.cut_off.end(), on_one_line(player));
    if (found == record.cut_off.end()) return false;
    record.cut_off.erase(found);
    return true;
}

GameFileResult settle_turn_record() {
    TurnRecord record;
    if (GameFileResult read = read_turn_record(record); !read.done()) return read;
    if (record.stage == TurnRecord::Stage::kNone) return {};
    GameState world;
    GameFileResult loaded = load_game(world, kSaveFileName);
    if (loaded.status == GameFileResult::Status::kFailed) return loaded;
    bool saved = loaded.done() && world_digest(world) != record.world_before;
    if (!saved) {
        // A change that was nobody's turn was simply not made.
        if (record.turn && std::find(record.cut_off.begin(), record.cut_off.end(), record.player) ==
                               record.cut_off.end())
            record.cut_off.push_back(record.player);
    } else if (record.stage == TurnRecord::Stage::kSaving) {
        // The news goes out after the save in one write: a log no longer than
        // before it has not got it yet.
        uint64_t size = 0;
        std::string error;
        if (size_of_file(kEventLogName, Links::kRefuse, size, error) == Presence::kUnknown)
            return GameFileResult::failed(error);
        if (size <= record.news_size_before) {
            NewsLog news;
            for (const std::string& line : record.news) event_log(news, line);
            if (GameFileResult written = append_news(news); !written.done())
                return GameFileResult::failed((!record.turn
                                                   ? std::string("the news of a seat freed")
                                                   : "the news of " + record.player + "'s turn") +
                                              " cannot be written: " + written.cause);
        }
    }
    record.stage = TurnRecord::Stage::kNone;
    record.turn = true;
    record.player.clear();
    record.news.clear();
    return write_turn_record(record);
}

WorldSave save_with_news(const GameState& world, const NewsLog& news, TurnRecord& record) {
    record.stage = TurnRecord::Stage::kSaving;
    record.news = news.lines;
    std::string error;
    GameFileResult saved;
    if (size_of_file(kEventLogName, Links::kRefuse, record.news_size_before, error) ==
        Presence::kUnknown)
        saved = GameFileResult::failed(error);
    if (saved.done()) saved = write_turn_record(record);
    if (saved.done()) saved = save_game(world, kSaveFileName);
    if (!saved.done()) {
        // The change is known to have failed, so it is no cut-off one to
        // settle later; when even this fails, the next lock finds the world
        // as it was and settles it so.
        record.stage = TurnRecord::Stage::kNone;
        record.news.clear();
        (void)write_turn_record(record);
        return {WorldSave::Stage::kNotSaved, saved.cause};
    }
    if (GameFileResult written = append_news(news); !written.done())
        return {WorldSave::Stage::kNewsNotWritten, written.cause};
    // Left as it is when this fails, the record still says all the next node
    // needs: the world was saved and its news is in the log.
    record.stage = TurnRecord::Stage::kNone;
    record.news.clear();
    (void)write_turn_record(record);
    return {};
}
