/*
 * Holds the file's bytes in memory and moves one position forward through them. read_line() and
 * read_word() both finish past the line end, so calls of the two can be mixed and each starts on a
 * fresh line. parse_number_word() keeps no state and judges a word such as read_word() delivers.
 */
#include "door/call/text_file.h"

namespace {
constexpr char kCtrlZ = 26;
constexpr size_t kLineLimit = 255;
}  // namespace

TextLineReader::TextLineReader(std::string bytes, LineEnds ends)
    : bytes_(std::move(bytes)), ends_(ends) {
    size_t stop = bytes_.find(kCtrlZ);
    if (stop != std::string::npos) bytes_.resize(stop);
}

bool TextLineReader::line_end_at(size_t pos) const {
    char c = bytes_[pos];
    return c == '\r' || (c == '\n' && ends_ == LineEnds::kCarriageReturnOrFeed);
}

void TextLineReader::skip_line_end() {
    if (pos_ >= bytes_.size()) return;
    if (bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    } else {
        ++pos_;  // a lone LF where it ends lines
    }
}

std::string TextLineReader::read_line() {
    std::string line;
    while (pos_ < bytes_.size() && !line_end_at(pos_)) {
        // Characters past the limit are still stepped over, so the next read does not begin in the
        // middle of this line.
        if (line.size() < kLineLimit) line.push_back(bytes_[pos_]);
        ++pos_;
    }
    skip_line_end();
    return line;
}

bool TextLineReader::read_word(std::string& word) {
    word.clear();
    while (pos_ < bytes_.size() && static_cast<unsigned char>(bytes_[pos_]) <= 32) ++pos_;
    if (pos_ >= bytes_.size()) return false;
    while (pos_ < bytes_.size() && static_cast<unsigned char>(bytes_[pos_]) > 32) {
        if (word.size() < kLineLimit) word.push_back(bytes_[pos_]);
        ++pos_;
    }
    while (pos_ < bytes_.size() && !line_end_at(pos_)) ++pos_;
    skip_line_end();
    return true;
}

bool parse_number_word(const std::string& word, int64_t& value) {
    size_t pos = 0;
    bool negative = false;
    if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) negative = word[pos++] == '-';
    size_t digits_start = pos;
    int64_t result = 0;
    while (pos < word.size() && word[pos] >= '0' && word[pos] <= '9') {
        // Leaves room for any next digit, so the step below cannot overflow; a larger number is
        // refused and `value` keeps what it held.
        if (result > (INT64_MAX - 9) / 10) return false;
        result = result * 10 + (word[pos] - '0');
        ++pos;
    }
    if (pos == digits_start) return false;
    if (pos < word.size() && word[pos] == '.') {
        size_t fraction_start = ++pos;
        while (pos < word.size() && word[pos] >= '0' && word[pos] <= '9') ++pos;
        if (pos == fraction_start) return false;
    }
    if (pos != word.size()) return false;
    // "-12.75" gives -12: the sign goes to the whole part, and the fraction is checked but
    // dropped.
    value = negative ? -result : result;
    return true;
}
