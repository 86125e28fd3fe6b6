#include "state/news_log.h"

#include "door/platform/files.h"

void event_log(NewsLog& news, const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    news.lines.push_back(std::move(line));
}

std::string news_file_bytes(const NewsLog& news) {
    std::string bytes;
    for (const std::string& line : news.lines) bytes += line + "\r\n";
    return bytes;
}

GameFileResult read_latest_news(size_t limit, std::string& news, bool& whole) {
    std::string error;
    switch (read_file_tail(kEventLogName, limit, Links::kRefuse, news, whole, error)) {
        case ReadResult::kRead:
            return {};
        case ReadResult::kAbsent:
            return {GameFileResult::Status::kAbsent, error};
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            break;
    }
    return GameFileResult::failed(error);
}

// The log is the game's own file: a symbolic link in its place is refused, so
// the news is never written outside the game directory.
GameFileResult append_news(const NewsLog& news) {
    if (news.lines.empty()) return {};
    std::string error;
    if (!append_whole_line(kEventLogName, news_file_bytes(news), error, Links::kRefuse))
        return GameFileResult::failed(error);
    return {};
}
