// The caller's keys as the door reads them: the bytes a caller's terminal
// sends in, the game's keys out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/caller_keys.h"
#include "terminal/utf8_decoder.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

const std::string kPause = "<pause>";

// Feeds the chunks to a decoder in turn (kPause stands for the pause after
// which a lone ESC is decided) and shows the keys, a cursor key as "<8>".
std::string decode(KeyCharset charset, const std::vector<std::string>& chunks,
                   PageKeys page_keys = PageKeys::kCommon) {
    CallerKeyDecoder decoder;
    decoder.set_charset(charset);
    decoder.set_page_keys(page_keys);
    CallerKeys keys;
    for (const std::string& chunk : chunks) {
        if (chunk == kPause) {
            decoder.pause(keys);
            continue;
        }
        for (char c : chunk) decoder.take(static_cast<uint8_t>(c), keys);
    }
    EXPECT_FALSE(decoder.pending() && chunks.back() == kPause);
    std::string shown;
    for (const CallerKey& key : keys) {
        if (key.cursor_key) {
            shown += "<" + std::string(1, static_cast<char>(key.code)) + ">";
        } else {
            shown += static_cast<char>(key.code);
        }
    }
    return shown;
}

struct Case {
    const char* what;
    std::vector<std::string> bytes;
    std::string keys;
};

}  // namespace

TEST(CallerKeys, CursorKeysMoveLikeTheKeypad) {
    const Case cases[] = {
        {"arrows (ANSI)", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "<8><2><6><4>"},
        {"arrows, Home and End (VT100 application mode)",
         {"\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF"},
         "<8><2><6><4><7><1>"},
        {"Home and End (xterm)", {"\x1b[H\x1b[F"}, "<7><1>"},
        {"editing keys (VT220, rxvt)",
         {"\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~"},
         "<7><1><9><3><7><1>"},
        {"Home, End, Page Up, Page Down (SyncTERM)", {"\x1b[H\x1b[K\x1b[V\x1b[U"}, "<7><1><9><3>"},
        {"with modifiers", {"\x1b[1;5A\x1b[1;2H\x1b[5;2~\x1bO5D"}, "<8><7><9><4>"},
        {"split over reads", {"\x1b", "[", "A", "\x1b[", "5", "~"}, "<8><9>"},
        {"among keys", {"g\x1b[Bl"}, "g<2>l"},
        {"function and other keys give nothing",
         {"\x1b[17~\x1bOP\x1b[2~\x1b[3~\x1b[11~\x1b[[A\x1b[2K\x1b[1V"},
         ""},
        {"a late cursor report is no key", {"\x1b[24;1R6"}, "6"},
        {"a run of parameters", {"\x1b[" + std::string(100, '1') + "Ak"}, "k"},
        {"an intermediate byte", {"\x1b[ Ak"}, "k"},
        {"a control inside a sequence", {"\x1b[1\r"}, "\r"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(bytes_equal(c.keys, decode(KeyCharset::kCp437, c.bytes))) << c.what;
}

// RIPterm 1.54 sends Page Up and Page Down as the SCO console does; they are
// taken from a RIPscrip terminal only, since from others ESC [ G is the
// keypad's 5 with Num Lock off.
TEST(CallerKeys, RipTermsPageKeys) {
    const std::string ripterm = "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F\x1b[I\x1b[G";
    EXPECT_TRUE(bytes_equal("<8><2><6><4><7><1><9><3>",
                            decode(KeyCharset::kCp437, {ripterm}, PageKeys::kSco)));
    EXPECT_TRUE(bytes_equal("<8><2><6><4><7><1>", decode(KeyCharset::kCp437, {ripterm})));
    // With parameters they are other sequences.
    EXPECT_TRUE(
        bytes_equal("x", decode(KeyCharset::kCp437, {"\x1b[2G\x1b[1;2Ix"}, PageKeys::kSco)));
}

TEST(CallerKeys, EnterBackspaceAndEsc) {
    const Case cases[] = {
        {"Enter as CR, CR LF, CR NUL and LF", {"a\rb\r\nc\r\0d\ne"s}, "a\rb\rc\rd\re"},
        {"two Enters", {"\r\r\n\n"}, "\r\r\r"},
        {"CR LF split over reads", {"\r", "\n", "x"}, "\rx"},
        {"a NUL on its own stays a key", {"\0x"s}, "\0x"s},
        {"DEL is Backspace, Ctrl-H too", {"ab\x7f\x08"}, "ab\b\b"},
        {"ESC and a letter", {"\x1bx"}, "\x1bx"},
        {"a lone ESC after the pause", {"\x1b", kPause}, "\x1b"},
        {"ESC, the pause, then a letter", {"\x1b", kPause, "x"}, "\x1bx"},
        {"ESC before a cursor key", {"\x1b\x1b[A"}, "\x1b<8>"},
        {"ESC then Enter", {"\x1b\r"}, "\x1b\r"},
        {"a sequence cut by the pause", {"\x1b[1", kPause, "a"}, "a"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(bytes_equal(c.keys, decode(KeyCharset::kCp437, c.bytes))) << c.what;
}

TEST(CallerKeys, CharactersByTheTerminalsSet) {
    const Case utf8_cases[] = {
        {"back to code page 437", {"\u00E9\u2591\u00A3\u00A0"}, "\x82\xb0\x9c\xff"},
        {"split over reads", {"\xe2", "\x96", "\x91"}, "\xb0"},
        {"no byte of its own", {"\u20AC\u263A\U0001F600x"}, "x"},
        {"cut short by a key",
         {"\xc3"
          "a\xe2\x96"
          "b"},
         "ab"},
        {"cut short by a cursor key", {"\xc3\x1b[A"}, "<8>"},
        {"cut short by the pause", {"\xe2\x96", kPause, "b"}, "b"},
        {"overlong", {"\xc0\xaf\xc1\xbf\xe0\x80\xaf\xe0\x9f\xbf\xf0\x80\x80\xaf"}, ""},
        {"surrogates and beyond U+10FFFF", {"\xed\xa0\x80\xf4\x90\x80\x80\xf5\x80\x80\x80"}, ""},
        {"stray bytes",
         {"\x80\xbf\xfe\xff"
          "c"},
         "c"},
        {"a lead byte cut by another", {"\xc3\xc3\xa9"}, "\x82"},
        {"Enter after a character", {"\u00E9\r\n"}, "\x82\r"},
    };
    for (const Case& c : utf8_cases)
        EXPECT_TRUE(bytes_equal(c.keys, decode(KeyCharset::kUtf8, c.bytes))) << c.what;
    // A code page 437 terminal's high bytes are its keys as they are.
    EXPECT_TRUE(
        bytes_equal("\x82\xb0\xc3\xa9\xff", decode(KeyCharset::kCp437, {"\x82\xb0\xc3\xa9\xff"})));
}

TEST(CallerKeys, PendingUntilTheSequenceIsDecided) {
    CallerKeyDecoder decoder;
    decoder.set_charset(KeyCharset::kUtf8);
    CallerKeys keys;
    EXPECT_FALSE(decoder.pending());
    for (const char* begun : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\xe2", "\xe2\x96"}) {
        for (const char* p = begun; *p != '\0'; ++p) decoder.take(static_cast<uint8_t>(*p), keys);
        EXPECT_TRUE(decoder.pending()) << visible(begun);
        decoder.pause(keys);
        EXPECT_FALSE(decoder.pending()) << visible(begun);
    }
    // Only the lone ESC became a key.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, 27);
}

TEST(Utf8Decoder, EveryWellFormedCharacterAndNothingElse) {
    // Every code point from U+0080 up, encoded, comes back as itself.
    for (char32_t c = 0x80; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 0x3F)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // Built with push_back: g++ 12 at -O3 takes a braced list assigned to
        // the string here for a read of bytes it never reads.
        std::string bytes;
        if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        Utf8Decoder decoder;
        char32_t out = 0;
        int completed = 0;
        for (char b : bytes) completed += decoder.take(static_cast<uint8_t>(b), out) ? 1 : 0;
        ASSERT_EQ(completed, 1) << std::hex << static_cast<long>(c);
        ASSERT_EQ(out, c);
    }
}
