// Any bytes from a caller's terminal through the caller's key decoder, in code
// page 437 and in UTF-8 (the first byte's low bit), with the common page keys
// and with RIPterm's (the SCO console's) alike, with the pause after a
// lone ESC wherever a 0xF8 stands in the rest; and through the sysop's key
// decoder, which shares the readers of escape sequences and UTF-8. The
// decoders never crash nor stick: after a pause nothing is pending; a pause
// where nothing is pending (tried where the first byte says) changes no key;
// no more keys come than bytes went in; a cursor key is a keypad digit; and a
// UTF-8 key of 128 or more is a glyph whose UTF-8 form stands in the input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/platform/linux_terminal.h"
#include "terminal/caller_keys.h"
#include "terminal/cp437.h"

namespace {

constexpr uint8_t kPauseMark = 0xF8;

// `quiet_pause_at`: before this byte a pause is made, if nothing is pending.
CallerKeys decode(KeyCharset charset, PageKeys page_keys, const uint8_t* bytes, size_t count,
                  size_t quiet_pause_at) {
    CallerKeyDecoder decoder;
    decoder.set_charset(charset);
    decoder.set_page_keys(page_keys);
    CallerKeys keys;
    for (size_t i = 0; i < count; ++i) {
        if (i == quiet_pause_at && !decoder.pending()) {
            size_t before = keys.size();
            decoder.pause(keys);
            if (keys.size() != before) std::abort();
        }
        if (bytes[i] == kPauseMark) {
            decoder.pause(keys);
            if (decoder.pending()) std::abort();
            continue;
        }
        decoder.take(bytes[i], keys);
    }
    decoder.pause(keys);
    if (decoder.pending()) std::abort();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    KeyCharset charset = (data[0] & 1) != 0 ? KeyCharset::kUtf8 : KeyCharset::kCp437;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;
    size_t split = length == 0 ? 0 : (data[0] >> 1) % length;

    std::string input(reinterpret_cast<const char*>(stream), length);
    for (PageKeys page_keys : {PageKeys::kCommon, PageKeys::kSco}) {
        CallerKeys whole = decode(charset, page_keys, stream, length, length);
        CallerKeys pieces = decode(charset, page_keys, stream, length, split);
        if (whole.size() != pieces.size()) std::abort();
        if (whole.size() > length + 1) std::abort();
        for (size_t i = 0; i < whole.size(); ++i) {
            const CallerKey& key = whole[i];
            if (key.code != pieces[i].code || key.cursor_key != pieces[i].cursor_key) std::abort();
            if (key.cursor_key &&
                std::string("12346789").find(static_cast<char>(key.code)) == std::string::npos)
                std::abort();
            if (charset == KeyCharset::kUtf8 && key.code >= 0x80 && !key.cursor_key &&
                input.find(cp437_glyph(key.code)) == std::string::npos)
                std::abort();
        }
    }

    KeyDecoder sysop;
    std::string sysop_keys;
    for (size_t i = 0; i < length; ++i) {
        if (stream[i] == kPauseMark) {
            sysop.timeout(sysop_keys);
            if (sysop.pending()) std::abort();
        } else {
            sysop.feed(stream[i], sysop_keys);
        }
    }
    sysop.timeout(sysop_keys);
    if (sysop.pending() || sysop_keys.size() > 2 * length) std::abort();
    return 0;
}
