#pragma once
// Reading the door's text files line by line. A line ends at CR and an LF
// right after the CR is skipped; a Ctrl-Z byte (26) ends the file; a line
// yields at most 255 characters and the rest of it is dropped. Screen files
// keep a lone LF as an ordinary character of the line (they are prepared for
// that); configuration and drop files, which Linux packages and editors
// write with LF endings, also end a line at a lone LF.

#include <cstddef>
#include <cstdint>
#include <string>

enum class LineEnds {
    kCarriageReturn,        // screen files and instruction pages as prepared
    kCarriageReturnOrFeed,  // configuration and drop files
};

class TextLineReader {
  public:
    TextLineReader(std::string bytes, LineEnds ends);

    // True once the file is used up (or a Ctrl-Z was reached).
    bool at_end() const { return pos_ >= bytes_.size(); }
    // The next line; an empty text at the end.
    std::string read_line();
    // Skips the line without keeping it.
    void skip_line() { (void)read_line(); }

    // Number reading: skips every byte up to 32 (blanks, tabs, line ends),
    // takes the following run of bytes above 32, and drops the rest of that
    // line. Returns false when nothing is left (the caller decides what a
    // missing field means).
    bool read_word(std::string& word);

    size_t position() const { return pos_; }

  private:
    bool line_end_at(size_t pos) const;
    void skip_line_end();

    std::string bytes_;
    LineEnds ends_;
    size_t pos_ = 0;
};

// A number field's word as an optionally signed decimal integer. A decimal
// fraction ("2700.00": digits, one point, digits) reads as its whole part, as
// some BBS packages write numbers that way; any other text is not a number.
bool parse_number_word(const std::string& word, int64_t& value);
