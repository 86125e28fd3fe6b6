/*
 * Interprets the door's output one byte at a time and keeps the resulting screen as a grid of
 * characters. Text bytes go into the cell at the cursor, while an escape sequence is gathered
 * across bytes and carried out when its final byte arrives. The parser state lives in members, so
 * a sequence may be split between two feeds. Cursor positions count from 1 and stay inside the
 * screen; the grid counts from 0, hence the "- 1" at each access.
 */
#include "xterm_model.h"

#include <algorithm>

// The grid has storage for 60 rows, so the clamp keeps every row index inside it.
XtermModel::XtermModel(int rows) : rows_(std::clamp(rows, 1, 60)) {
    for (auto& row : cells_) row.fill(' ');
}

std::string XtermModel::row(int number) const {
    // A row off the screen reads as blanks, so callers get 80 characters either way.
    if (number < 1 || number > rows_) return std::string(kColumns, ' ');
    const auto& cells = cells_[static_cast<size_t>(number - 1)];
    return std::string(cells.begin(), cells.end());
}

void XtermModel::feed(const std::string& bytes) {
    // Unsigned bytes keep characters from 128 up clear of the control code test (c < 32) in put().
    for (char c : bytes) put(static_cast<uint8_t>(c));
}

void XtermModel::line_feed() {
    if (row_ < rows_) {
        ++row_;
        return;
    }
    // On the bottom row the text scrolls up and the cursor stays; the top row is lost.
    for (int r = 0; r + 1 < rows_; ++r) cells_[r] = cells_[r + 1];
    cells_[rows_ - 1].fill(' ');
}

void XtermModel::put(uint8_t c) {
    switch (state_) {
        case State::kEscape:
            if (c == '[') {
                state_ = State::kSequence;
                parameters_.clear();
            } else {
                state_ = State::kText;  // other escapes: nothing the door sends
            }
            return;
        case State::kSequence:
            if (c == 27) {
                state_ = State::kEscape;  // an unfinished sequence is cancelled
            } else if (c >= 0x40 && c <= 0x7e) {
                state_ = State::kText;
                control_sequence(static_cast<char>(c));
            } else if (parameters_.size() < 64) {
                // Bytes beyond 64 are dropped, but the sequence still runs to its final byte, so
                // none of it shows as text.
                parameters_.push_back(static_cast<char>(c));
            }
            return;
        case State::kText:
            break;
    }
    switch (c) {
        case 27:
            state_ = State::kEscape;
            return;
        case '\r':
            column_ = 1;
            wrap_pending_ = false;
            return;
        case '\n':
        case '\v':
        case '\f':  // a line feed, not a clear
            line_feed();
            wrap_pending_ = false;
            return;
        case '\b':
            if (column_ > 1) --column_;
            wrap_pending_ = false;
            return;
        case '\t':
            // Stops are at 9, 17, 25 and so on: column 1 goes to 9, and column 73 would reach 81
            // but is held at 80.
            column_ = std::min(kColumns, ((column_ - 1) / 8 + 1) * 8 + 1);
            return;
        default:
            if (c < 32) return;  // BEL, NUL and the rest show nothing
            break;
    }
    // The wrap waits for the next character: after 80 characters the cursor is still in column 80,
    // and the 81st lands in column 1 of the next row.
    if (wrap_pending_) {
        column_ = 1;
        line_feed();
        wrap_pending_ = false;
    }
    cells_[row_ - 1][column_ - 1] = static_cast<char>(c);
    if (column_ == kColumns) {
        wrap_pending_ = true;
    } else {
        ++column_;
    }
}

// Fields are split at semicolons: with "12;40", index 1 gives 40. An absent, empty or zero field
// gives `missing`.
int XtermModel::parameter(size_t index, int missing) const {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = parameters_.find(';', start);
        if (start == std::string::npos) return missing;
        ++start;
    }
    int value = 0;
    bool any = false;
    for (size_t i = start; i < parameters_.size() && parameters_[i] >= '0' && parameters_[i] <= '9';
         ++i) {
        // The cap keeps a long run of digits from overflowing the int.
        value = std::min(9999, value * 10 + (parameters_[i] - '0'));
        any = true;
    }
    return any && value > 0 ? value : missing;
}

void XtermModel::control_sequence(char final) {
    if (!parameters_.empty() && (parameters_[0] == '?' || parameters_[0] == '!')) return;
    // A cursor move takes back a wrap still pending; colours and erasing do not.
    if (std::string("HfABCDu").find(final) != std::string::npos) wrap_pending_ = false;
    switch (final) {
        case 'H':  // CUP
        case 'f':
            // Without parameters this is row 1, column 1; 99;99 on 24 rows ends at row 24, column
            // 80.
            row_ = std::clamp(parameter(0, 1), 1, rows_);
            column_ = std::clamp(parameter(1, 1), 1, kColumns);
            break;
        case 'A':
            row_ = std::max(1, row_ - parameter(0, 1));
            break;
        case 'B':
            row_ = std::min(rows_, row_ + parameter(0, 1));
            break;
        case 'C':
            column_ = std::min(kColumns, column_ + parameter(0, 1));
            break;
        case 'D':
            column_ = std::max(1, column_ - parameter(0, 1));
            break;
        case 'J':  // ED 2: the whole screen, the cursor stays
            // The default of 0 means a bare ESC [J erases nothing here.
            if (parameter(0, 0) == 2)
                for (int r = 0; r < rows_; ++r) cells_[r].fill(' ');
            break;
        case 'K':  // EL: to the end of the line
            // The cell under the cursor is erased too.
            for (int c = column_; c <= kColumns; ++c) cells_[row_ - 1][c - 1] = ' ';
            break;
        case 's':
            saved_column_ = column_;
            saved_row_ = row_;
            break;
        case 'u':
            column_ = saved_column_;
            row_ = saved_row_;
            break;
        default:  // colours, queries: nothing on the screen
            break;
    }
}
