// Any byte stream through the compact line: no crash, and for an ANSI caller
// the door's ANSI interpreter shows the same cells and cursor for the full
// and the compact stream at every wait, on a terminal of 24 and of 25 rows
// that showed something else before.
//
// Input: a first byte (bit 0: the caller takes RIPscrip), then pieces, each a
// length byte and that many bytes of the full line; the door waits after
// each piece.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/ansi_interpreter.h"
#include "terminal/compact_line.h"

namespace {

struct Terminal {
    explicit Terminal(int rows) : ansi(screen) {
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                screen.set_cell(column, row, ScreenCell{'#', 0x4E});
        screen.set_window(1, 1, kScreenColumns, rows);
        screen.move_cursor(7, 3);
    }
    TextScreen screen;
    AnsiInterpreter ansi;
};

bool same(const Terminal& a, const Terminal& b) {
    return a.screen.same_cells(b.screen) && a.screen.cursor_column() == b.screen.cursor_column() &&
           a.screen.cursor_row() == b.screen.cursor_row();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool rip = (data[0] & 1) != 0;
    CompactLine line;
    line.set_rip_terminal(rip);
    Terminal full24(24), compact24(24), full25(25), compact25(25);
    size_t at = 1;
    while (at < size) {
        size_t length = data[at++];
        if (length > size - at) length = size - at;
        std::string piece(reinterpret_cast<const char*>(data + at), length);
        at += length;
        std::string out;
        line.take(piece, out);
        line.bring_up_to_date(out);
        if (rip) continue;
        full24.ansi.write(piece);
        full25.ansi.write(piece);
        compact24.ansi.write(out);
        compact25.ansi.write(out);
        if (!same(full24, compact24) || !same(full25, compact25)) std::abort();
    }
    std::string out;
    line.finish(out);
    return 0;
}
