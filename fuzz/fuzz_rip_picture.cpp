// Any byte stream to a RIPscrip caller through the compact line: no crash, and
// at every wait the compact stream leaves the same picture on RIPterm as the
// full one: the same drawings pixel by pixel, the same mouse fields, the same
// text, sounds and undrawn commands in order (the picture model of the tests,
// tests/rip_screen_model.h). The caller holds the game's icons.
//
// Input: pieces, each a length byte and that many bytes of the full line; the
// door waits after each piece. The picture is reset before the first.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/rip_screen_model.h"
#include "present/rip.h"
#include "terminal/compact_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CompactLine line;
    line.set_rip_terminal(true);
    line.set_rip_icon_sizes(game_icon_sizes());
    RipScreen full, compact;
    const std::string reset = "\r!|*\r\n";
    std::string out;
    line.take(reset, out);
    full.feed(reset);
    compact.feed(out);
    size_t at = 0;
    while (at < size) {
        size_t length = data[at++];
        if (length > size - at) length = size - at;
        std::string piece(reinterpret_cast<const char*>(data + at), length);
        at += length;
        out.clear();
        line.take(piece, out);
        line.bring_up_to_date(out);
        full.feed(piece);
        compact.feed(out);
        if (!RipScreen::difference(full, compact).empty()) std::abort();
    }
    return 0;
}
