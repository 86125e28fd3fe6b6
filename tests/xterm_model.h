#pragma once
// A model of the caller's screen on an xterm-type terminal (xterm, PuTTY, most
// telnet clients in a terminal window), as far as the door's ANSI output goes:
// unlike ANSI.SYS and SyncTERM, ESC [2J clears without moving the cursor, and
// a form feed is only a line feed. Characters are kept, colours are not.

#include <array>
#include <cstdint>
#include <string>

class XtermModel {
  public:
    static constexpr int kColumns = 80;

    explicit XtermModel(int rows = 24);
    void feed(const std::string& bytes);
    // Row 1..rows as text, 80 characters.
    std::string row(int number) const;
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }

  private:
    void put(uint8_t c);
    void line_feed();
    void control_sequence(char final);
    int parameter(size_t index, int missing) const;

    int rows_;
    std::array<std::array<char, kColumns>, 60> cells_{};
    int column_ = 1, row_ = 1;
    bool wrap_pending_ = false;  // the last column was written: the next character wraps
    int saved_column_ = 1, saved_row_ = 1;
    enum class State { kText, kEscape, kSequence } state_ = State::kText;
    std::string parameters_;
};
