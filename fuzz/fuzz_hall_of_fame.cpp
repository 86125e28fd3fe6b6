// The hall of fame and the season from any file: HALLFAME.DAT's lines read
// (a damaged line is left out, never a crash), every record written back as
// the line it was read from, and the three hall pages made; SEASON.DAT's
// lines read from the same bytes.
//
// Input: the first byte says whether the bytes are the file's start (bit 0)
// and picks the date of the pages; the rest is the file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "screens/bulletins.h"
#include "screens/web_pages.h"
#include "state/hall_of_fame.h"
#include "state/season_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const HallOfFame hall = parse_hall_of_fame(bytes, (choice & 1) != 0);
    // A record that was read is written back as a line that reads as it.
    for (const HallRecord& record : hall.records) {
        HallRecord again;
        if (!parse_hall_line(hall_line(record), again) || again.players != record.players ||
            again.end != record.end)
            std::abort();
    }
    CalendarDate date{1980 + choice, choice % 14, choice % 33, choice % 9 - 1};
    size_t total = hall_ansi(hall.records, date).size() + hall_text(hall.records, date).size() +
                   hall_html(hall.records, date).size();
    SeasonRecord season = parse_season_file(bytes);
    if (season.begun) total += season_file_bytes(season).size();
    return total == 0 ? 1 : 0;
}
