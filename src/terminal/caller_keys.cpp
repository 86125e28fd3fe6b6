#include "terminal/caller_keys.h"

#include "terminal/cp437.h"

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kDel = 127;
// No key's sequence has more parameter bytes than this; longer ones are read
// to their end and dropped.
constexpr size_t kParameterLimit = 16;

// The keypad key a cursor key moves like, by the final byte of its sequence
// (ESC [ or ESC O and the final), or 0.
uint8_t keypad_of_final(uint8_t final) {
    switch (final) {
        case 'A':  // Up
            return '8';
        case 'B':  // Down
            return '2';
        case 'C':  // Right
            return '6';
        case 'D':  // Left
            return '4';
        case 'H':  // Home
            return '7';
        case 'F':  // End
            return '1';
        default:
            return 0;
    }
}

// The keypad key of a VT220 editing key ESC [ n ~, by n, or 0.
uint8_t keypad_of_editing_key(int n) {
    switch (n) {
        case 1:  // Home
        case 7:
            return '7';
        case 4:  // End
        case 8:
            return '1';
        case 5:  // Page Up
            return '9';
        case 6:  // Page Down
            return '3';
        default:
            return 0;
    }
}

}  // namespace

void CallerKeyDecoder::start_sequence(State state) {
    state_ = state;
    parameters_.clear();
    intermediate_ = false;
    overflow_ = false;
}

void CallerKeyDecoder::take(uint8_t byte, CallerKeys& keys) {
    switch (state_) {
        case State::kGround:
            ground(byte, keys);
            break;
        case State::kEscape:
            if (byte == '[') {
                start_sequence(State::kControlSequence);
            } else if (byte == 'O') {
                start_sequence(State::kSingleShift);
            } else if (byte == kEsc) {
                // The first ESC was the ESC key; the second may start a sequence.
                keys.push_back({kEsc, false});
            } else {
                // The ESC key, then a key of its own (as terminals send Alt
                // with a key).
                keys.push_back({kEsc, false});
                state_ = State::kGround;
                ground(byte, keys);
            }
            break;
        case State::kLinuxConsole:
            state_ = State::kGround;
            if (byte < 0x20 || byte >= 0x7F) ground(byte, keys);
            break;
        case State::kControlSequence:
        case State::kSingleShift:
            if (state_ == State::kControlSequence && byte == '[' && parameters_.empty() &&
                !intermediate_) {
                state_ = State::kLinuxConsole;
            } else if (byte >= 0x30 && byte <= 0x3F) {
                if (parameters_.size() < kParameterLimit) {
                    parameters_.push_back(static_cast<char>(byte));
                } else {
                    overflow_ = true;
                }
            } else if (byte >= 0x20 && byte <= 0x2F) {
                intermediate_ = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                finish_sequence(byte, keys);
                state_ = State::kGround;
            } else {
                // A control or a byte of 128 or more breaks the sequence off
                // and counts on its own.
                state_ = State::kGround;
                ground(byte, keys);
            }
            break;
    }
}

void CallerKeyDecoder::ground(uint8_t byte, CallerKeys& keys) {
    if (charset_ == KeyCharset::kUtf8 && (byte >= 0x80 || utf8_.pending())) {
        char32_t code_point = 0;
        if (!utf8_.take(byte, code_point)) return;
        if (code_point >= 0x80) {
            uint8_t mapped = cp437_from_code_point(code_point);
            after_cr_ = false;
            if (mapped != 0) keys.push_back({mapped, false});
            return;
        }
        // A byte below 0x80 that cut a character short: a key of its own.
    }
    character(byte, keys);
}

void CallerKeyDecoder::character(uint8_t byte, CallerKeys& keys) {
    bool line_end_half = after_cr_ && (byte == kLf || byte == 0);
    after_cr_ = byte == kCr;
    if (line_end_half) return;
    if (byte == kEsc) {
        start_sequence(State::kEscape);
    } else if (byte == kLf) {
        keys.push_back({kCr, false});
    } else if (byte == kDel) {
        keys.push_back({kBackspace, false});
    } else {
        keys.push_back({byte, false});
    }
}

void CallerKeyDecoder::finish_sequence(uint8_t final, CallerKeys& keys) {
    if (intermediate_ || overflow_) return;
    uint8_t keypad = 0;
    if (final == '~') {
        // ESC [ n ~, or with a modifier ESC [ n ; m ~.
        if (state_ != State::kControlSequence) return;
        int n = 0;
        for (char c : parameters_) {
            if (c == ';') break;
            if (c < '0' || c > '9') return;
            n = n * 10 + (c - '0');
        }
        keypad = keypad_of_editing_key(n);
    } else if (state_ == State::kControlSequence && parameters_.empty() &&
               (final == 'K' || final == 'V' || final == 'U')) {
        // SyncTERM's End, Page Up and Page Down.
        keypad = final == 'K' ? '1' : final == 'V' ? '9' : '3';
    } else {
        // Parameters here are modifiers (ESC [ 1 ; 5 A is Ctrl+Up); a cursor
        // report ESC [ row ; column R is no key.
        keypad = keypad_of_final(final);
    }
    if (keypad != 0) keys.push_back({keypad, true});
}

void CallerKeyDecoder::pause(CallerKeys& keys) {
    if (state_ == State::kEscape) keys.push_back({kEsc, false});
    state_ = State::kGround;
    utf8_.reset();
}
