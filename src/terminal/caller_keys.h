#pragma once
// What a caller's terminal sends for the keys the game reads, turned into
// the keys. No input or output here: bytes go in, keys come out, and the
// pause after a lone ESC is an explicit event.
//
// - The cursor keys move like the keypad: Up "8", Down "2", Left "4",
//   Right "6", Home "7", End "1", Page Up "9", Page Down "3". Taken in the
//   forms terminals send them: ESC [ A..D, ESC [ H, ESC [ F (ANSI and xterm,
//   with or without modifiers), ESC O A..D, ESC O H, ESC O F (VT100 in
//   application mode), ESC [ 1~ or 7~ (Home), 4~ or 8~ (End), 5~ (Page Up),
//   6~ (Page Down) (VT220), and SyncTERM's ESC [ K (End), ESC [ V (Page Up)
//   and ESC [ U (Page Down). From a RIPscrip terminal also ESC [ I (Page Up)
//   and ESC [ G (Page Down), the SCO console's keys, which RIPterm 1.54
//   sends; elsewhere ESC [ G is the keypad's 5 with Num Lock off (the Linux
//   console, PuTTY) and moves nothing. Every other sequence gives nothing: a
//   function key, a late cursor report, a mouse report never reach the game
//   as keys.
// - Enter is CR (13) whether it comes as CR, CR LF, CR NUL or LF alone.
// - DEL (127), which most terminals send for Backspace, is Backspace (8).
// - ESC followed by anything else is the ESC key and then that key; an ESC
//   on its own is the ESC key once the pause has passed.
// - From a UTF-8 terminal a character comes in as its code page 437 byte;
//   one with no such byte, and a malformed sequence, give nothing. From a
//   code page 437 terminal every other byte is its own key.

#include <cstdint>
#include <deque>
#include <string>

#include "terminal/key_sequences.h"
#include "terminal/utf8_decoder.h"

// One key of the caller's: a code page 437 byte, and whether it came from a
// cursor key (which the sysop's chat has no use for).
struct CallerKey {
    uint8_t code = 0;
    bool cursor_key = false;
};

// Keys in the order they were typed.
using CallerKeys = std::deque<CallerKey>;

// The character set the caller's terminal types in.
enum class KeyCharset { kCp437, kUtf8 };

// Which terminals' Page Up and Page Down the caller's terminal sends: those
// every terminal has, or also the SCO console's (a RIPscrip terminal's).
enum class PageKeys { kCommon, kSco };

class CallerKeyDecoder {
  public:
    // How long in milliseconds a lone ESC waits for the rest of a sequence
    // before it counts as the ESC key (a modem line may part a sequence by
    // that much).
    static constexpr int kEscapePauseMs = 250;

    void set_charset(KeyCharset charset) { charset_ = charset; }
    void set_page_keys(PageKeys page_keys) { page_keys_ = page_keys; }

    // One byte from the caller; the keys it completes are appended to `keys`.
    void take(uint8_t byte, CallerKeys& keys);
    // No byte came for the length of the pause: an ESC on its own is the ESC
    // key (27); any other sequence not yet complete is dropped.
    void pause(CallerKeys& keys);
    // A sequence is begun and waits for more bytes or for the pause.
    bool pending() const { return state_ != State::kGround || utf8_.pending(); }

  private:
    enum class State {
        kGround,
        kEscape,    // after ESC
        kSequence,  // after ESC [ or ESC O
    };
    void ground(uint8_t byte, CallerKeys& keys);
    void character(uint8_t byte, CallerKeys& keys);
    void finish_sequence(const KeySequence& sequence, CallerKeys& keys);

    KeyCharset charset_ = KeyCharset::kCp437;
    PageKeys page_keys_ = PageKeys::kCommon;
    State state_ = State::kGround;
    Utf8Decoder utf8_;
    KeySequenceReader sequence_;
    bool after_cr_ = false;  // the last key was a CR: an LF or NUL now is its second half
};
