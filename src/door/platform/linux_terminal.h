#pragma once
// The sysop's own terminal as the local screen and keyboard. The door takes it
// over (raw input, the alternate screen, no automatic wrap) and shows the 80 by
// 25 cells of the TextScreen on it, their glyphs turned from code page 437
// into UTF-8; nothing but those cells ever reaches it. The sysop's keys come
// back decoded from the terminal's sequences into the PC's key codes.
//
// Two pure parts do the work and are tested without a terminal: KeyDecoder
// (bytes in, key codes out, with the pause after a lone ESC as an explicit
// event) and ScreenRenderer (the screen and a copy of what the terminal shows
// in, the bytes that bring the terminal up to date out).

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>

#include "door/platform/platform.h"
#include "terminal/key_sequences.h"
#include "terminal/utf8_decoder.h"

// How long a lone ESC waits for the rest of a sequence before it counts as
// the ESC key itself.
constexpr int kEscapePauseMs = 50;

// Turns what a terminal sends for a key into the codes LocalKeyboard hands
// out: a character code 1..255, or 0 followed by a scan code. Recognised:
// F6 ESC[17~, F7 ESC[18~, F9 ESC[20~, F10 ESC[21~ (xterm and VT220), Home
// ESC[H, ESC[1~, ESC[7~ and ESC OH, Alt+D ESC d. Other sequences (arrows,
// other function keys, keys with modifiers) give nothing. Enter is CR 13,
// Backspace (127) becomes 8, a NUL is dropped, and UTF-8 characters are taken
// back to their code page 437 byte when it has one.
class KeyDecoder {
  public:
    // One byte from the terminal; the keys it finishes are appended to `keys`.
    void feed(uint8_t byte, std::string& keys);
    // No byte came for the length of the pause: an ESC on its own is the ESC
    // key (27); any other unfinished sequence is dropped.
    void timeout(std::string& keys);
    // A sequence is begun and waits for more bytes or for the pause.
    bool pending() const { return state_ != State::kGround; }

  private:
    enum class State {
        kGround,
        kEscape,    // after ESC
        kSequence,  // after ESC [ or ESC O
        kUtf8,      // inside a multi-byte character
    };
    void finish_sequence(const KeySequence& sequence, std::string& keys);

    State state_ = State::kGround;
    KeySequenceReader sequence_;
    Utf8Decoder utf8_;
};

struct TerminalSize {
    int columns = kScreenColumns;
    int rows = kScreenRows;
    bool operator==(const TerminalSize&) const = default;
};

// Keeps a copy of what the terminal shows and sends only what changed.
class ScreenRenderer {
  public:
    // Forgets what the terminal shows: the next update clears it and draws
    // every cell (after take-over, after the shell, after a resize).
    void invalidate() { valid_ = false; }
    // The bytes that bring the terminal from what it shows to `screen`: a
    // cursor move and a colour only where they are needed before a changed
    // cell, then the cursor put where the screen's cursor is (or hidden).
    // Cells beyond a terminal smaller than 80 by 25 are left out. An
    // unchanged screen gives an empty string.
    std::string update(const TextScreen& screen, TerminalSize size);

  private:
    std::array<ScreenCell, kScreenColumns * kScreenRows> shown_{};
    bool valid_ = false;
    TerminalSize size_{};
    int attribute_ = -1;        // the colour in force on the terminal; -1 not known
    int column_ = 0, row_ = 0;  // where the terminal's cursor stands; 0 not known
    int cursor_visible_ = -1;   // -1 not known
};

// The text of the screen's window as plain UTF-8 lines ending in CR LF, up to
// its last row that holds anything, trailing blanks left off: what the sysop
// is left looking at when the door hands the terminal over to the shell.
std::string window_as_lines(const TextScreen& screen);

// A terminal on two descriptors (standard input and output in the door; a
// pseudo-terminal in tests). While taken over, an exit, an abort or a fatal
// signal gives it back before the program goes.
class LinuxTerminal : public LocalDisplay, public LocalKeyboard {
  public:
    LinuxTerminal(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {}
    ~LinuxTerminal() override { give_back(); }
    LinuxTerminal(const LinuxTerminal&) = delete;
    LinuxTerminal& operator=(const LinuxTerminal&) = delete;

    // Raw mode, the alternate screen, no automatic wrap. False when the
    // input is not a terminal whose settings can be read.
    bool take_over();
    // The terminal's own settings and its main screen again; safe to call
    // more than once.
    void give_back();

    void refresh(const TextScreen& screen) override;
    void beep() override;
    void suspend() override;
    void resume() override;
    int rows() const override { return size().rows; }
    int columns() const override { return size().columns; }

    bool key_waiting() override;
    int read_key() override;
    bool closed() override { return ended_ && head_ >= keys_.size(); }
    int wait_descriptor() const override { return (ended_ || !taken_) ? -1 : input_fd_; }

    // How long a wait may block before a lone ESC has to be decided; -1 when
    // no sequence is pending.
    int pause_left_ms() const;

  private:
    void send(const std::string& bytes);
    void fill();
    TerminalSize size() const;

    int input_fd_;
    int output_fd_;
    struct termios saved_settings_ {};
    bool taken_ = false;
    bool suspended_ = false;
    ScreenRenderer renderer_;
    const TextScreen* last_screen_ = nullptr;
    KeyDecoder decoder_;
    std::string keys_;
    size_t head_ = 0;
    long long last_byte_ms_ = 0;
    bool ended_ = false;
};
