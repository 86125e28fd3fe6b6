#pragma once
// The sysop's web pages: scores.html (the scoreboard with each player's flag),
// news.html (the latest news, newest first) and hall.html (the games that
// ended). Each is one self-contained UTF-8 file: its style inside, no
// scripts, no pictures to fetch, readable on a phone. Names and news lines come from drop files and
// are text only: every byte is shown as the caller's screen would show it, escaped for HTML.

#include <array>
#include <string>
#include <vector>

#include "door/platform/platform.h"
#include "screens/bulletins.h"
#include "screens/scoreboard.h"

std::string scores_html(const std::array<ScoreLine, kPlayerSlots>& lines, const CalendarDate& date);
std::string news_html(const std::vector<NewsEntry>& news, const CalendarDate& date);
// hall.html: the hall of fame, each game's players in the scoreboard's table.
std::string hall_html(const std::vector<HallRecord>& records, const CalendarDate& date);

// Text of the game (code page 437) as HTML text: control bytes as "?", as on
// the caller's screen, the other bytes as their glyphs in UTF-8, and the
// characters that mean something to HTML as character references.
std::string html_text(const std::string& text);

// The colours (PC colour numbers) of the seven rows of slot n's flag cloth,
// top to bottom, as the flag icons TWFL01 to TWFL10 draw them.
std::array<int, 7> flag_cloth_colors(int slot);
