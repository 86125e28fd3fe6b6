/*
 * Keeps the screen as one flat array of cells and writes to it through a text window. The window
 * is held in screen positions and the cursor relative to its corner, so drawing code adds the two
 * and subtracts 1. Bytes enter at write_char, which moves the cursor and hands line ends to
 * line_feed, which scrolls once the last row is reached.
 */
#include "terminal/text_screen.h"

#include <algorithm>

namespace {
bool on_screen(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}
// Row by row, with no range check of its own: column 80, row 25 gives 24 * 80 + 79 = 1999, the
// last cell.
int index_of(int column, int row) {
    return (row - 1) * kScreenColumns + (column - 1);
}
}  // namespace

void TextScreen::reset() {
    cells_.fill(ScreenCell{});
    window_ = TextWindow{};
    cursor_column_ = 1;
    cursor_row_ = 1;
    cursor_shape_ = 0x0607;
    // Counted on, not zeroed, so a display comparing counts notices the reset.
    ++changes_;
}

ScreenCell TextScreen::cell(int column, int row) const {
    if (!on_screen(column, row)) return ScreenCell{};
    return cells_[index_of(column, row)];
}

void TextScreen::set_cell(int column, int row, ScreenCell value) {
    if (!on_screen(column, row)) return;
    cells_[index_of(column, row)] = value;
    ++changes_;
}

void TextScreen::set_window(int left, int top, int right, int bottom) {
    // A bad window is refused whole, leaving the old one and its cursor. The window methods rely
    // on this to index cells unchecked.
    if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
        top > bottom)
        return;
    window_ = TextWindow{left, top, right, bottom};
    cursor_column_ = 1;
    cursor_row_ = 1;
    ++changes_;
}

void TextScreen::move_cursor(int column, int row) {
    if (column < 1 || row < 1 || column > window_.right - window_.left + 1 ||
        row > window_.bottom - window_.top + 1)
        return;
    cursor_column_ = column;
    cursor_row_ = row;
    ++changes_;
}

void TextScreen::clear_window(uint8_t attribute) {
    for (int row = window_.top; row <= window_.bottom; ++row)
        for (int column = window_.left; column <= window_.right; ++column)
            cells_[index_of(column, row)] = ScreenCell{' ', attribute};
    cursor_column_ = 1;
    cursor_row_ = 1;
    ++changes_;
}

void TextScreen::clear_to_end_of_line(uint8_t attribute) {
    // With the window's left at 10 and the cursor in column 5, blanking starts at screen column
    // 14.
    int row = window_.top + cursor_row_ - 1;
    for (int column = window_.left + cursor_column_ - 1; column <= window_.right; ++column)
        cells_[index_of(column, row)] = ScreenCell{' ', attribute};
    ++changes_;
}

// Each row's part of the window moves up in one copy.
void TextScreen::scroll_window_up(uint8_t attribute) {
    int width = window_.right - window_.left + 1;
    // Top to bottom, so each row is read before it is overwritten. A window of one row skips the
    // loop and is just blanked.
    for (int row = window_.top; row < window_.bottom; ++row) {
        auto below = cells_.begin() + index_of(window_.left, row + 1);
        std::copy(below, below + width, cells_.begin() + index_of(window_.left, row));
    }
    auto bottom = cells_.begin() + index_of(window_.left, window_.bottom);
    std::fill(bottom, bottom + width, ScreenCell{' ', attribute});
}

void TextScreen::line_feed() {
    int height = window_.bottom - window_.top + 1;
    if (cursor_row_ < height) {
        ++cursor_row_;
    } else {
        scroll_window_up(scroll_attribute_);
    }
}

void TextScreen::write_char(uint8_t byte, uint8_t attribute) {
    int width = window_.right - window_.left + 1;
    switch (byte) {
        case 7:  // BEL
            ++beeps_;
            break;
        case 8:  // BS
            if (cursor_column_ > 1) --cursor_column_;
            break;
        case 10:  // LF
            // Must be set before line_feed, which fills the row scrolled in with it.
            scroll_attribute_ = attribute;
            line_feed();
            break;
        case 13:  // CR
            cursor_column_ = 1;
            break;
        default: {
            int column = window_.left + cursor_column_ - 1;
            int row = window_.top + cursor_row_ - 1;
            cells_[index_of(column, row)] = ScreenCell{byte, attribute};
            if (cursor_column_ < width) {
                ++cursor_column_;
            } else {
                // The wrap happens at once, so a glyph in the window's bottom right cell scrolls
                // immediately.
                cursor_column_ = 1;
                scroll_attribute_ = attribute;
                line_feed();
            }
        }
    }
    ++changes_;
}

std::array<uint8_t, kScreenColumns> TextScreen::row_text(int row) const {
    std::array<uint8_t, kScreenColumns> text{};
    // A row off the screen yields 80 spaces, since cell() returns blanks there.
    for (int column = 1; column <= kScreenColumns; ++column)
        text[column - 1] = cell(column, row).character;
    return text;
}
