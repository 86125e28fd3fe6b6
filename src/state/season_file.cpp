/*
 * Turns the season's dates into lines of text and back, and keeps that text in SEASON.DAT. Reading
 * runs the file's bytes through the parser and writing takes them from the formatter, so both must
 * agree on the key words and the date form.
 */
#include "state/season_file.h"

#include "door/platform/files.h"
#include "state/calendar.h"

namespace {

// Far more than the two lines the file holds.
constexpr size_t kSeasonFileLimit = 4096;

}  // namespace

std::string season_file_bytes(const SeasonRecord& record) {
    std::string bytes;
    if (record.begun) bytes += "begun " + compact_date_text(*record.begun) + "\n";
    if (record.maintained) bytes += "maintained " + compact_date_text(*record.maintained) + "\n";
    return bytes;
}

SeasonRecord parse_season_file(const std::string& bytes) {
    SeasonRecord record;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        // A last line without a line end still counts: `from` then becomes size + 1, which ends
        // the loop.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string key = line.substr(0, blank);
        std::optional<CalendarDate> date = parse_compact_date(line.substr(blank + 1));
        // The last line of a key wins, even when its date is unreadable: that clears a good date
        // read earlier.
        if (key == "begun") record.begun = date;
        if (key == "maintained") record.maintained = date;
    }
    return record;
}

bool read_season_file(SeasonRecord& record, std::string& error) {
    // Cleared first, so a failed read leaves no dates from the caller's earlier record.
    record = SeasonRecord{};
    std::string bytes;
    switch (read_regular_file(kSeasonFileName, kSeasonFileLimit, Links::kRefuse, bytes, error)) {
        case ReadResult::kRead:
            record = parse_season_file(bytes);
            return true;
        case ReadResult::kAbsent:
            return true;  // no season known yet
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            break;
    }
    return false;
}

bool write_season_file(const SeasonRecord& record, std::string& error) {
    // The whole file is replaced, so a caller changing one date must pass the other along or it is
    // lost.
    return replace_file_whole(kSeasonFileName, season_file_bytes(record), error);
}
