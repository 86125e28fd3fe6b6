#pragma once
// The main menu's N: the news of the latest turns, newest first, twenty lines
// at a time in the style of the instructions (RIPscrip in the text window of
// its own background, ANSI above a key legend, plain text one line after
// another), and the word at the start of a call of how much news came since
// the caller's last turn.

#include <cstddef>
#include <string>
#include <vector>

#include "screens/bulletins.h"

struct Session;

// The lines the viewer shows for `news` (newest turn first): each turn's
// lines together, starting a fresh screen when they would not all fit on the
// one begun, each line as a caller's screen shows it and cut to 79 columns;
// "No news yet." when there is none.
std::vector<std::string> news_viewer_lines(const std::vector<NewsEntry>& news);

// Shows the lines until the caller quits, or presses space on the last screen.
void show_news(Session& session, const std::vector<std::string>& lines);

// How much news came after a player's last turn.
struct NewsSince {
    size_t lines = 0;
    // The player's last turn lies before the news that was read (only the
    // log's end is read): more than `lines` came since.
    bool at_least = false;
};

// The lines of the entries of `news` (newest first) that came after the
// newest entry whose turn line is `turn_line`. `whole_log` says whether the
// entries start at the log's start: when they do not and none is that turn's,
// the turn lies before them.
NewsSince news_since(const std::vector<NewsEntry>& news, bool whole_log,
                     const std::string& turn_line);

// Tells the caller how much news came since his last turn. Returns true when
// he chose to read it at once (N), false for the main menu (any other key).
bool tell_news_since(Session& session, const NewsSince& since);
