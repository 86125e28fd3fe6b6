#include "terminal/utf8_decoder.h"

bool Utf8Decoder::start(uint8_t byte, char32_t& code_point) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80) {
        code_point = byte;
        return true;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        code_point_ = byte & 0x1F;
        left_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        code_point_ = byte & 0x0F;
        left_ = 2;
        if (byte == 0xE0) low_ = 0xA0;   // below U+0800: overlong
        if (byte == 0xED) high_ = 0x9F;  // U+D800..U+DFFF: surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        code_point_ = byte & 0x07;
        left_ = 3;
        if (byte == 0xF0) low_ = 0x90;   // below U+10000: overlong
        if (byte == 0xF4) high_ = 0x8F;  // above U+10FFFF
    }
    // 0x80..0xC1 and 0xF5..0xFF start nothing: dropped.
    return false;
}

bool Utf8Decoder::take(uint8_t byte, char32_t& code_point) {
    if (left_ == 0) return start(byte, code_point);
    if (byte < low_ || byte > high_) {
        // The character is cut short or malformed: dropped, and this byte
        // starts afresh.
        left_ = 0;
        return start(byte, code_point);
    }
    low_ = 0x80;
    high_ = 0xBF;
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--left_ != 0) return false;
    code_point = code_point_;
    return true;
}
