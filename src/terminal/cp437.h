#pragma once
// Code page 437, the character set of the PC's text screen, and its glyphs in
// Unicode. Every byte has a glyph, the control range included: the local
// screen shows byte 1 as a smiling face and byte 27 as a left arrow, never as
// a control, so that no byte a caller or a file sends can steer the sysop's
// terminal.

#include <cstdint>
#include <string>
#include <string_view>

// The escape character that starts the ANSI sequences of terminals.
constexpr uint8_t kEsc = 27;

// The Unicode code point of a byte's glyph (byte 0 shows as a blank, 255 as a
// no-break space).
char32_t cp437_code_point(uint8_t byte);
// The glyph in UTF-8, one to three bytes.
std::string_view cp437_glyph(uint8_t byte);
// A whole text, byte for byte, in UTF-8.
std::string cp437_to_utf8(const std::string& text);
// Appends `bytes` as a terminal that shows UTF-8 is to be sent them: every
// byte that a code page 437 terminal shows as a glyph (0x80-0xFF, DEL, and
// the control range but for the controls terminals obey: NUL, BEL, BS, TAB,
// LF, FF, CR and ESC) as its glyph in UTF-8, the rest (plain ASCII, the
// controls and so every escape sequence) as it is.
void append_cp437_for_utf8_terminal(std::string& out, const std::string& bytes);
// The byte 128..255 whose glyph is `code_point`, or 0 when no such byte exists
// (plain ASCII and the control-range glyphs are not looked up: those keys are
// their own bytes).
uint8_t cp437_from_code_point(char32_t code_point);
