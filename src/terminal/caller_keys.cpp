#include "terminal/caller_keys.h"

#include "terminal/cp437.h"

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kDel = 127;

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

void CallerKeyDecoder::take(uint8_t byte, CallerKeys& keys) {
    switch (state_) {
        case State::kGround:
            ground(byte, keys);
            break;
        case State::kEscape:
            if (byte == '[' || byte == 'O') {
                sequence_.start(byte == '[' ? KeySequence::Kind::kControl
                                            : KeySequence::Kind::kSingleShift);
                state_ = State::kSequence;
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
        case State::kSequence:
            switch (sequence_.take(byte)) {
                case KeySequenceReader::Step::kMore:
                    break;
                case KeySequenceReader::Step::kComplete:
                    state_ = State::kGround;
                    finish_sequence(sequence_.sequence(), keys);
                    break;
                case KeySequenceReader::Step::kBrokenOff:
                    state_ = State::kGround;
                    ground(byte, keys);
                    break;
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
        state_ = State::kEscape;
    } else if (byte == kLf) {
        keys.push_back({kCr, false});
    } else if (byte == kDel) {
        keys.push_back({kBackspace, false});
    } else {
        keys.push_back({byte, false});
    }
}

void CallerKeyDecoder::finish_sequence(const KeySequence& sequence, CallerKeys& keys) {
    if (!sequence.plain() || sequence.kind == KeySequence::Kind::kLinuxConsole) return;
    bool control = sequence.kind == KeySequence::Kind::kControl;
    const std::string& parameters = sequence.parameters;
    uint8_t keypad = 0;
    if (sequence.final == '~') {
        // ESC [ n ~, or with a modifier ESC [ n ; m ~.
        if (!control) return;
        int n = 0;
        for (char c : parameters) {
            if (c == ';') break;
            if (c < '0' || c > '9') return;
            if (n < 1000) n = n * 10 + (c - '0');  // no key's number has more digits
        }
        keypad = keypad_of_editing_key(n);
    } else if (control && parameters.empty() &&
               (sequence.final == 'K' || sequence.final == 'V' || sequence.final == 'U')) {
        // SyncTERM's End, Page Up and Page Down.
        keypad = sequence.final == 'K' ? '1' : sequence.final == 'V' ? '9' : '3';
    } else if (control && parameters.empty() && page_keys_ == PageKeys::kSco &&
               (sequence.final == 'I' || sequence.final == 'G')) {
        // RIPterm's Page Up and Page Down.
        keypad = sequence.final == 'I' ? '9' : '3';
    } else {
        // Parameters here are modifiers (ESC [ 1 ; 5 A is Ctrl+Up); a cursor
        // report ESC [ row ; column R is no key.
        keypad = keypad_of_final(sequence.final);
    }
    if (keypad != 0) keys.push_back({keypad, true});
}

void CallerKeyDecoder::pause(CallerKeys& keys) {
    if (state_ == State::kEscape) keys.push_back({kEsc, false});
    state_ = State::kGround;
    utf8_.reset();
}
