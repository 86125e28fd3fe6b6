#pragma once
// The news log EVENTS.DAT: one line per noteworthy event, CR LF after each.
// A turn's news is kept in memory while the turn is played and written with
// the turn's save, so the log never tells of a turn that was not saved.

#include <string>
#include <vector>

#include "state/file_result.h"

// The news log, always in the game's working directory.
constexpr const char* kEventLogName = "EVENTS.DAT";

// The news of one turn, oldest first, each line as EVENTS.DAT will hold it
// without its line end.
struct NewsLog {
    std::vector<std::string> lines;
};

// One line of news. A player's name is part of some lines and comes from the
// BBS's drop file: control bytes in it are kept as "?", so every entry stays
// one line.
void event_log(NewsLog& news, const std::string& text);

// The lines as EVENTS.DAT holds them, each followed by CR LF.
std::string news_file_bytes(const NewsLog& news);

// The end of EVENTS.DAT, at most `limit` bytes of it (the log is never
// trimmed and may be large); `whole` tells whether `news` starts at the
// file's start. kAbsent when there is no log yet.
GameFileResult read_latest_news(size_t limit, std::string& news, bool& whole);

// Appends the news to EVENTS.DAT in one write, so the lines of one turn are
// on disk together or not at all, and lines from several nodes never mix. A
// missing log is created; an existing one is never truncated or rewritten.
// Nothing is written for no news.
GameFileResult append_news(const NewsLog& news);
