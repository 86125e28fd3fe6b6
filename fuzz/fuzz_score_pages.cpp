// The sysop's bulletins and web pages from any save file and any news log:
// every page must come out without undefined behaviour, whatever the fields
// hold (owners, counts and levels out of range, names of any bytes).
//
// Input: the 25,500-byte image of GAMEDAT.MAP (a shorter input is padded with
// grassland bytes), then the end of EVENTS.DAT; the first byte after the
// image also picks the date and whether the news is the whole log.

#include <cstdint>
#include <string>

#include "screens/bulletins.h"
#include "screens/scoreboard.h"
#include "screens/web_pages.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image(reinterpret_cast<const char*>(data),
                      size < kGameStateBytes ? size : kGameStateBytes);
    image.resize(kGameStateBytes, '.');
    GameState state;
    if (!deserialise_game(image, state)) return 0;
    size_t at = kGameStateBytes;
    uint8_t choice = at < size ? data[at++] : 0;
    std::string news_log;
    if (at < size) news_log.assign(reinterpret_cast<const char*>(data) + at, size - at);

    CalendarDate date{1980 + choice, choice % 14, choice % 33, choice % 9 - 1};
    const auto lines = score_lines(state);
    const auto news = latest_news(news_log, (choice & 1) != 0, choice % 64);
    size_t total = scores_ansi(lines, date).size() + scores_text(lines, date).size() +
                   scores_rip(lines, date).size() + scores_html(lines, date).size() +
                   news_html(news, date).size() + news_text(news, date).size();
    return total == 0 ? 1 : 0;
}
