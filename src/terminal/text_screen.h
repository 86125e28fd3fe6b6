#pragma once
// The sysop's local screen: 80 by 25 character cells with PC text attributes,
// a text window with its own cursor, and raw cell access. This is what the
// video memory and the console's text services were to the door; whatever
// shows the screen (a terminal, nothing at all in a stdio door or a test)
// reads the cells from here.

#include <array>
#include <cstdint>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// The door's window: rows 1..23. The status line has the rows below it.
constexpr int kDoorWindowRows = 23;
constexpr int kStatusLineRow = kDoorWindowRows + 1;

struct ScreenCell {
    uint8_t character = ' ';
    uint8_t attribute = 7;  // bits 0-3 foreground, 4-6 background, 7 blink
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct TextWindow {
    int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;  // screen positions
};

class TextScreen {
  public:
    TextScreen() { reset(); }

    // Blank screen in grey on black, the window the whole screen, cursor at 1,1.
    void reset();

    // Raw cells of the whole screen: column 1..80, row 1..25. Positions outside
    // the screen read as a blank cell and are not written.
    ScreenCell cell(int column, int row) const;
    void set_cell(int column, int row, ScreenCell value);

    // The text window; the cursor moves to its top-left corner.
    void set_window(int left, int top, int right, int bottom);
    const TextWindow& window() const { return window_; }

    // Cursor inside the window, 1-based relative to the window's corner.
    int cursor_column() const { return cursor_column_; }
    int cursor_row() const { return cursor_row_; }
    // A position outside the window is ignored.
    void move_cursor(int column, int row);

    void clear_window(uint8_t attribute);          // blanks the window, cursor to 1,1
    void clear_to_end_of_line(uint8_t attribute);  // from the cursor to the window's right edge

    // Writes one byte with the given attribute: BEL sounds the beep (counted in
    // beeps()), BS moves one column left (not past column 1, erasing nothing),
    // LF moves one row down, CR moves to column 1, every other byte shows its
    // code page 437 glyph. Writing in the last column wraps to the next row,
    // and going below the window's last row scrolls the window up.
    void write_char(uint8_t byte, uint8_t attribute);

    // Cursor shape as the console keeps it: 0x2000 is the hidden cursor.
    uint16_t cursor_shape() const { return cursor_shape_; }
    void set_cursor_shape(uint16_t shape) { cursor_shape_ = shape; }
    bool cursor_hidden() const { return (cursor_shape_ & 0x2000) != 0; }

    // Bumped on every change, so a display can tell whether to redraw.
    uint64_t change_count() const { return changes_; }
    uint32_t beeps() const { return beeps_; }

    // Every cell of the two screens is the same (window and cursor aside).
    bool same_cells(const TextScreen& other) const { return cells_ == other.cells_; }

    // The text of one row (columns 1..80) as bytes, for tests and tools.
    std::array<uint8_t, kScreenColumns> row_text(int row) const;

  private:
    void line_feed();
    void scroll_window_up(uint8_t attribute);

    std::array<ScreenCell, kScreenColumns * kScreenRows> cells_{};
    TextWindow window_{};
    int cursor_column_ = 1;
    int cursor_row_ = 1;
    uint16_t cursor_shape_ = 0x0607;
    uint64_t changes_ = 0;
    uint32_t beeps_ = 0;
    uint8_t scroll_attribute_ = 7;
};
