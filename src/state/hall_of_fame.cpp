/*
 * Turns the outcome of each finished game into one line of text and back, and reads and extends
 * the file that holds those lines. Writing goes from a record through hall_line to
 * append_hall_line, which adds the line end itself. Reading goes from the file's tail through
 * parse_hall_of_fame, which hands each line to parse_hall_line, so a bad line costs only itself
 * and its number is kept. Nothing is held between calls, and the writer checks no limits: the
 * parser does.
 */
#include "state/hall_of_fame.h"

#include <filesystem>

#include "door/platform/files.h"
#include "state/calendar.h"
#include "state/game_state.h"

namespace {

// parse_hall_line steps through a line by this count, so a field added per player in hall_line
// must be counted here too.
constexpr int kFieldsPerPlayer = 7;
constexpr int kFieldsBeforePlayers = 4;
// Counted in bytes after the escapes are undone: a name of 20 bytes may take up to 60 characters
// in the file.
constexpr size_t kNameLimit = 20;

// These words are the ones parse_hall_line compares with, so both must change together.
const char* end_word(HallRecord::End end) {
    switch (end) {
        case HallRecord::End::kWon:
            return "won";
        case HallRecord::End::kSeason:
            return "season";
        case HallRecord::End::kNewGame:
            break;
    }
    return "new-game";
}

// "%" is escaped as well, or a name holding "%41" would come back as "A". The byte is taken
// unsigned so that 0xE9 counts as above 126 and gives "%E9" instead of a negative index into kHex.
std::string escaped_name(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126 || c == '%' || c == '|') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescaped_name(const std::string& text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // Both digits must be there: in "A%4" the "%" is at 1, and 1 + 2 reaches the size 3, so
        // the name is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    if (name.size() > kNameLimit) return std::nullopt;
    return name;
}

// A decimal number from `low` to `high`, an optional "-" first.
std::optional<int> number_field(const std::string& text, int low, int high) {
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses an empty field and a lone "-". Six characters are enough for "-32768" and keep the
    // sum below far under the limit of an int.
    if (at == text.size() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (at == 1) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Empty fields are kept, so "a||b" gives three and an empty line gives one; the count of fields is
// then a true test of the line's shape.
std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        fields.push_back(line.substr(from, bar - from));
    fields.push_back(line.substr(from));
    return fields;
}

}  // namespace

std::string hall_line(const HallRecord& record) {
    std::string line = "1|" + (record.begun ? compact_date_text(*record.begun) : "-") + "|" +
                       compact_date_text(record.ended) + "|" + end_word(record.end);
    for (const HallPlayer& player : record.players) {
        // Seat 1 is written as "A" and seat 10 as "J".
        line += "|" + std::string(1, static_cast<char>('A' + player.seat - 1)) + "|" +
                escaped_name(player.name) + "|" + std::to_string(player.settlements) + "|" +
                std::to_string(player.units) + "|" + std::to_string(player.social) + "|" +
                std::to_string(player.military) + "|" + std::to_string(player.arcane);
    }
    return line;
}

bool parse_hall_line(const std::string& line, HallRecord& record) {
    const std::vector<std::string> fields = split_fields(line);
    if (fields.size() < kFieldsBeforePlayers || fields[0] != "1") return false;
    // The size was checked first, so this cannot wrap below zero. A line of 11 fields leaves 7,
    // one player; 12 leave 8 and are refused; 4 leave none, which is a record without players.
    size_t player_fields = fields.size() - kFieldsBeforePlayers;
    if (player_fields % kFieldsPerPlayer != 0 ||
        player_fields / kFieldsPerPlayer > static_cast<size_t>(kPlayerSlots))
        return false;
    // Filled apart and moved out at the end, so the caller's record is unchanged when the line is
    // refused.
    HallRecord read;
    if (fields[1] != "-") {
        read.begun = parse_compact_date(fields[1]);
        if (!read.begun) return false;
    }
    std::optional<CalendarDate> ended = parse_compact_date(fields[2]);
    if (!ended) return false;
    read.ended = *ended;
    if (fields[3] == "won") {
        read.end = HallRecord::End::kWon;
    } else if (fields[3] == "season") {
        read.end = HallRecord::End::kSeason;
    } else if (fields[3] == "new-game") {
        read.end = HallRecord::End::kNewGame;
    } else {
        return false;
    }
    for (size_t at = kFieldsBeforePlayers; at < fields.size(); at += kFieldsPerPlayer) {
        const std::string& seat = fields[at];
        if (seat.size() != 1 || seat[0] < 'A' || seat[0] >= 'A' + kPlayerSlots) return false;
        std::optional<std::string> name = unescaped_name(fields[at + 1]);
        std::optional<int> settlements = number_field(fields[at + 2], 0, 2500);
        std::optional<int> units = number_field(fields[at + 3], 0, 5000);
        // The limits of the three levels are those of int16_t, so the casts below lose nothing.
        std::optional<int> social = number_field(fields[at + 4], -32768, 32767);
        std::optional<int> military = number_field(fields[at + 5], -32768, 32767);
        std::optional<int> arcane = number_field(fields[at + 6], -32768, 32767);
        if (!name || !settlements || !units || !social || !military || !arcane) return false;
        read.players.push_back({seat[0] - 'A' + 1, *name, *settlements, *units,
                                static_cast<int16_t>(*social), static_cast<int16_t>(*military),
                                static_cast<int16_t>(*arcane)});
    }
    record = std::move(read);
    return true;
}

HallOfFame parse_hall_of_fame(const std::string& bytes, bool whole) {
    HallOfFame hall;
    hall.whole = whole;
    size_t at = 0;
    int number = 0;
    if (!whole) {
        // The first line may have been cut: it is not counted or read.
        size_t end = bytes.find('\n');
        // Without a line break the tail holds no line known to be complete, and the loop does not
        // run.
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and "#" lines are counted too, though they are neither records nor damaged.
        ++number;
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        HallRecord record;
        if (parse_hall_line(line, record)) {
            hall.records.push_back(std::move(record));
        } else {
            hall.damaged_lines.push_back(number);
        }
    }
    return hall;
}

bool read_hall_of_fame(HallOfFame& hall, std::string& error) {
    hall = HallOfFame{};
    std::error_code ignored;
    uintmax_t size = std::filesystem::file_size(kHallOfFameName, ignored);
    // A size that cannot be had reads from 0, and read_file_part then tells an absent file from a
    // failure. A file of 300,000 bytes is read from 37,856, one of exactly 262,144 from its start.
    uint64_t from = size == static_cast<uintmax_t>(-1) || size <= kHallTailBytes
                        ? 0
                        : static_cast<uint64_t>(size - kHallTailBytes);
    std::string bytes;
    switch (read_file_part(kHallOfFameName, from, kHallTailBytes, Links::kRefuse, bytes, error)) {
        case ReadResult::kRead:
            hall = parse_hall_of_fame(bytes, from == 0);
            return true;
        case ReadResult::kAbsent:
            return true;  // no game has ended yet
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            break;
    }
    return false;
}

bool append_hall_line(const std::string& line, std::string& error) {
    return append_whole_line(kHallOfFameName, line + "\n", error, Links::kRefuse);
}

bool hall_of_fame_ends_with(const std::string& line) {
    std::error_code ignored;
    uintmax_t size = std::filesystem::file_size(kHallOfFameName, ignored);
    const size_t wanted = line.size() + 1;
    if (size == static_cast<uintmax_t>(-1) || size < wanted) return false;
    std::string end, error;
    // One byte more than wanted is asked for, so a file that has grown since its size was taken
    // compares unequal. A failed read answers false, on which finish appends the line.
    if (read_file_part(kHallOfFameName, size - wanted, wanted + 1, Links::kRefuse, end, error) !=
        ReadResult::kRead)
        return false;
    if (end != line + "\n") return false;
    // The line is the whole file, so there is no byte before it to check.
    if (size == wanted) return true;
    // The line before it must end there: "x|...", not a longer line's tail.
    std::string before;
    return read_file_part(kHallOfFameName, size - wanted - 1, 1, Links::kRefuse, before, error) ==
               ReadResult::kRead &&
           before == "\n";
}
