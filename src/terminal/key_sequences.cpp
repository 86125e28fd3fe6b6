/*
 * Sorts the bytes after the introducer by range until one ends or breaks the sequence; take()
 * clears nothing, so start() must come before each new sequence.
 */
#include "terminal/key_sequences.h"

void KeySequenceReader::start(KeySequence::Kind kind) {
    sequence_ = KeySequence{};
    sequence_.kind = kind;
}

KeySequenceReader::Step KeySequenceReader::take(uint8_t byte) {
    KeySequence& s = sequence_;
    if (s.kind == KeySequence::Kind::kLinuxConsole) {
        if (byte < 0x20 || byte >= 0x7F) return Step::kBrokenOff;
        s.final = byte;
        return Step::kComplete;
    }
    // Tested ahead of the final bytes: "[" is 0x5B, in their range, and would end ESC [ [ A with
    // the A left over.
    if (s.kind == KeySequence::Kind::kControl && byte == '[' && s.parameters.empty() &&
        !s.intermediate) {
        s.kind = KeySequence::Kind::kLinuxConsole;
        return Step::kMore;
    }
    if (byte >= 0x30 && byte <= 0x3F) {
        if (s.parameters.size() < KeySequence::kParameterLimit) {
            s.parameters.push_back(static_cast<char>(byte));
        } else {
            // The seventeenth byte on is dropped but still consumed, so the final byte is found.
            s.overflow = true;
        }
        return Step::kMore;
    }
    if (byte >= 0x20 && byte <= 0x2F) {
        s.intermediate = true;
        return Step::kMore;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        s.final = byte;
        return Step::kComplete;
    }
    return Step::kBrokenOff;
}
