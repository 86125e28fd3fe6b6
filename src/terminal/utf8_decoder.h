#pragma once
// Reads UTF-8 one byte at a time, as a terminal's keys arrive. Only well-formed
// characters come out: a sequence cut short by a byte that cannot continue it,
// an overlong form, a surrogate, a code point above U+10FFFF or a byte that
// can start nothing is dropped, and the decoder is at once ready for the next
// character (the byte that cut a sequence short starts afresh). No input or
// output here.

#include <cstdint>

class Utf8Decoder {
  public:
    // Takes one byte; true when it completes a character, which is then in
    // `code_point` (a byte below 0x80 is a character of its own).
    bool take(uint8_t byte, char32_t& code_point);
    // A character is begun and waits for its further bytes.
    bool pending() const { return left_ != 0; }
    // Drops a character begun (no more bytes will come for it).
    void reset() { left_ = 0; }

  private:
    bool start(uint8_t byte, char32_t& code_point);

    char32_t code_point_ = 0;
    int left_ = 0;  // continuation bytes still to come
    // The range the next continuation byte must lie in: narrower than
    // 0x80..0xBF only for the second byte of some leads (no overlong form,
    // no surrogate, nothing above U+10FFFF).
    uint8_t low_ = 0x80, high_ = 0xBF;
};
