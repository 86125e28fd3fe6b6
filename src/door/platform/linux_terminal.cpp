#include "door/platform/linux_terminal.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "door/platform/linux_io.h"
#include "door/platform/terminal_restore.h"
#include "terminal/ansi_sequences.h"
#include "terminal/cp437.h"

// --- Keys ----------------------------------------------------------------------

namespace {

void special_key(std::string& keys, uint8_t scan_code) {
    keys.push_back('\0');
    keys.push_back(static_cast<char>(scan_code));
}

}  // namespace

void KeyDecoder::feed(uint8_t byte, std::string& keys) {
    switch (state_) {
        case State::kGround:
            if (byte == kEsc) {
                state_ = State::kEscape;
            } else if (byte == 0) {
                // A NUL would read as the start of a special key: dropped.
            } else if (byte == 127) {
                keys.push_back(8);  // Backspace
            } else if (byte < 0x80) {
                keys.push_back(static_cast<char>(byte));
            } else {
                state_ = State::kUtf8;
                feed(byte, keys);
            }
            break;
        case State::kEscape:
            if (byte == '[' || byte == 'O') {
                sequence_.start(byte == '[' ? KeySequence::Kind::kControl
                                            : KeySequence::Kind::kSingleShift);
                state_ = State::kSequence;
            } else if (byte == 'd' || byte == 'D') {
                // ESC d: Alt+D, as terminals send Alt with a key.
                special_key(keys, kScanAltD);
                state_ = State::kGround;
            } else if (byte == kEsc) {
                // The first ESC was the ESC key; the second may start a sequence.
                keys.push_back(static_cast<char>(kEsc));
            } else if (byte >= 0x20 && byte < 0x7F) {
                // Alt with another key: not one of the sysop's keys.
                state_ = State::kGround;
            } else {
                // The ESC key followed by a control key or a character.
                keys.push_back(static_cast<char>(kEsc));
                state_ = State::kGround;
                feed(byte, keys);
            }
            break;
        case State::kSequence:
            switch (sequence_.take(byte)) {
                case KeySequenceReader::Step::kMore:
                    break;
                case KeySequenceReader::Step::kComplete:
                    state_ = State::kGround;
                    finish_sequence(sequence_.sequence(), keys);
                    break;
                case KeySequenceReader::Step::kBrokenOff:
                    // A control byte breaks the sequence off and counts on its own.
                    state_ = State::kGround;
                    feed(byte, keys);
                    break;
            }
            break;
        case State::kUtf8: {
            // A character cut short or malformed is dropped, and the byte that
            // cut it starts afresh.
            char32_t code_point = 0;
            bool complete = utf8_.take(byte, code_point);
            if (!utf8_.pending()) state_ = State::kGround;
            if (!complete) break;
            if (code_point < 0x80) {
                feed(static_cast<uint8_t>(code_point), keys);
            } else if (uint8_t mapped = cp437_from_code_point(code_point); mapped != 0) {
                keys.push_back(static_cast<char>(mapped));
            }
            break;
        }
    }
}

void KeyDecoder::finish_sequence(const KeySequence& sequence, std::string& keys) {
    if (!sequence.plain()) return;
    const std::string& parameters = sequence.parameters;
    switch (sequence.kind) {
        case KeySequence::Kind::kLinuxConsole:
            // ESC [ [ A .. E are F1-F5: none of the sysop's keys.
            return;
        case KeySequence::Kind::kSingleShift:
            // ESC O H: Home in application cursor mode; ESC O P..S (F1-F4)
            // and the keypad give nothing.
            if (sequence.final == 'H' && parameters.empty()) special_key(keys, kScanHome);
            return;
        case KeySequence::Kind::kControl:
            break;
    }
    if (sequence.final == 'H') {
        // CUP form of Home (xterm); with parameters it carries modifiers.
        if (parameters.empty()) special_key(keys, kScanHome);
        return;
    }
    if (sequence.final != '~') return;  // arrows, End, and the rest: nothing
    // VT220 editing and function keys; a ";" parameter is a modifier.
    if (parameters == "1" || parameters == "7") {
        special_key(keys, kScanHome);
    } else if (parameters == "17") {
        special_key(keys, kScanF6);
    } else if (parameters == "18") {
        special_key(keys, kScanF7);
    } else if (parameters == "20") {
        special_key(keys, kScanF9);
    } else if (parameters == "21") {
        special_key(keys, kScanF10);
    }
}

void KeyDecoder::timeout(std::string& keys) {
    if (state_ == State::kEscape) keys.push_back(static_cast<char>(kEsc));
    state_ = State::kGround;
    utf8_.reset();
}

// --- Screen --------------------------------------------------------------------

namespace {

int index_of(int column, int row) {
    return (row - 1) * kScreenColumns + (column - 1);
}

}  // namespace

std::string ScreenRenderer::update(const TextScreen& screen, TerminalSize size) {
    std::string out;
    bool full = !valid_ || !(size == size_);
    if (full) {
        // Clearing first also blanks whatever lies beyond 80 by 25.
        out += "\033[0m\033[2J";
        attribute_ = -1;
        column_ = row_ = 0;
        size_ = size;
    }
    int rows = std::min(kScreenRows, size.rows);
    int columns = std::min(kScreenColumns, size.columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            ScreenCell cell = screen.cell(column, row);
            ScreenCell& shown = shown_[index_of(column, row)];
            if (!full && cell == shown) continue;
            if (row != row_ || column != column_) out += ansi_cursor_position(column, row);
            if (cell.attribute != attribute_) {
                out += terminal_color_sequence(cell.attribute);
                attribute_ = cell.attribute;
            }
            out += cp437_glyph(cell.character);
            shown = cell;
            row_ = row;
            // Without automatic wrap the cursor stays on the terminal's last
            // column; treat it as not known there.
            column_ = column < size.columns ? column + 1 : 0;
        }
    }
    valid_ = true;

    const TextWindow& window = screen.window();
    int cursor_column = window.left + screen.cursor_column() - 1;
    int cursor_row = window.top + screen.cursor_row() - 1;
    bool visible = !screen.cursor_hidden() && cursor_column <= columns && cursor_row <= rows;
    if (visible) {
        if (cursor_row != row_ || cursor_column != column_) {
            out += ansi_cursor_position(cursor_column, cursor_row);
            row_ = cursor_row;
            column_ = cursor_column;
        }
        if (cursor_visible_ != 1) out += "\033[?25h";
        cursor_visible_ = 1;
    } else {
        if (cursor_visible_ != 0) out += "\033[?25l";
        cursor_visible_ = 0;
    }
    return out;
}

std::string window_as_lines(const TextScreen& screen) {
    const TextWindow& window = screen.window();
    std::string out;
    std::string blank_rows;
    for (int row = window.top; row <= window.bottom; ++row) {
        int last = window.left - 1;
        for (int column = window.left; column <= window.right; ++column) {
            uint8_t c = screen.cell(column, row).character;
            if (c != ' ' && c != 0 && c != 255) last = column;
        }
        if (last < window.left) {
            blank_rows += "\r\n";
            continue;
        }
        out += blank_rows;
        blank_rows.clear();
        for (int column = window.left; column <= last; ++column)
            out += cp437_glyph(screen.cell(column, row).character);
        out += "\r\n";
    }
    return out;
}

// --- Giving the terminal back on every way out ----------------------------------
// One terminal at a time is taken over. Its settings are kept with the last
// resorts as well (door/platform/terminal_restore.h), so that an exit or a
// fatal signal restores them.

namespace {

constexpr char kTakeOver[] = "\033[?1049h\033[?7l";
constexpr char kGiveBack[] = "\033[0m\033[?25h\033[?7h\033[?1049l";

void arm(int input_fd, int output_fd, const struct termios& settings) {
    TerminalToRestore what;
    what.settings_fd = input_fd;
    what.settings = settings;
    what.farewell_fd = output_fd;
    what.farewell = kGiveBack;
    arm_restore(RestoreEntry::kSysopTerminal, what);
}

// No echo, no line editing, no keys that raise signals or stop output: every
// key reaches the door, which reads it as the PC's keyboard. The sysop ends
// the door with F9.
void raw_settings(struct termios& raw) {
    io_raw_settings(raw);
}

// Waits this long at most for a stalled terminal to take output.
constexpr int kOutputTimeoutMs = 10000;

}  // namespace

bool LinuxTerminal::take_over() {
    if (taken_) return true;
    if (!isatty(input_fd_) || tcgetattr(input_fd_, &saved_settings_) != 0) return false;
    struct termios raw = saved_settings_;
    raw_settings(raw);
    arm(input_fd_, output_fd_, saved_settings_);
    tcsetattr(input_fd_, TCSANOW, &raw);
    taken_ = true;
    suspended_ = false;
    send(kTakeOver);
    renderer_.invalidate();
    return true;
}

void LinuxTerminal::give_back() {
    if (!taken_) return;
    if (!suspended_) {
        disarm_restore(RestoreEntry::kSysopTerminal);
        send(kGiveBack);
        tcsetattr(input_fd_, TCSANOW, &saved_settings_);
    }
    taken_ = false;
    suspended_ = false;
}

void LinuxTerminal::send(const std::string& bytes) {
    if (!bytes.empty()) io_write_all(output_fd_, bytes.data(), bytes.size(), kOutputTimeoutMs);
}

TerminalSize LinuxTerminal::size() const {
    struct winsize ws {};
    if (ioctl(output_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return TerminalSize{};
    return TerminalSize{ws.ws_col, ws.ws_row};
}

void LinuxTerminal::refresh(const TextScreen& screen) {
    last_screen_ = &screen;
    if (!taken_ || suspended_) return;
    send(renderer_.update(screen, size()));
}

void LinuxTerminal::beep() {
    if (taken_ && !suspended_) send("\a");
}

void LinuxTerminal::suspend() {
    if (!taken_ || suspended_) return;
    disarm_restore(RestoreEntry::kSysopTerminal);
    // The door's last words ("Type EXIT to return ...") stay above the shell;
    // they are sent before output processing is back, so CR LF goes as it is.
    send(std::string(kGiveBack) + (last_screen_ != nullptr ? window_as_lines(*last_screen_) : ""));
    tcsetattr(input_fd_, TCSANOW, &saved_settings_);
    suspended_ = true;
}

void LinuxTerminal::resume() {
    if (!taken_ || !suspended_) return;
    struct termios raw = saved_settings_;
    raw_settings(raw);
    arm(input_fd_, output_fd_, saved_settings_);
    tcsetattr(input_fd_, TCSANOW, &raw);
    suspended_ = false;
    decoder_ = KeyDecoder{};
    send(kTakeOver);
    renderer_.invalidate();
    if (last_screen_ != nullptr) refresh(*last_screen_);
}

void LinuxTerminal::fill() {
    if (!taken_ || suspended_) return;
    if (head_ >= keys_.size()) {
        keys_.clear();
        head_ = 0;
    }
    while (!ended_) {
        struct pollfd p = {input_fd_, POLLIN, 0};
        if (io_poll(&p, 1, 0) <= 0) break;
        if ((p.revents & POLLIN) == 0) {
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ended_ = true;
            break;
        }
        uint8_t buffer[256];
        ssize_t n = io_read(input_fd_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            ended_ = true;  // end of file, or EIO once the terminal has gone
            break;
        }
        last_byte_ms_ = io_monotonic_ms();
        for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], keys_);
        if (static_cast<size_t>(n) < sizeof buffer) break;
    }
    if (decoder_.pending() && (ended_ || io_monotonic_ms() - last_byte_ms_ >= kEscapePauseMs))
        decoder_.timeout(keys_);
}

bool LinuxTerminal::key_waiting() {
    fill();
    return head_ < keys_.size();
}

int LinuxTerminal::read_key() {
    fill();
    if (head_ >= keys_.size()) return 0;
    return static_cast<uint8_t>(keys_[head_++]);
}

int LinuxTerminal::pause_left_ms() const {
    if (!decoder_.pending()) return -1;
    long long left = kEscapePauseMs - (io_monotonic_ms() - last_byte_ms_);
    return left < 1 ? 1 : static_cast<int>(left);
}
