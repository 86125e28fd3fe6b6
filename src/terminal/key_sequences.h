#pragma once
// The escape sequences terminals send for their special keys, read after the
// ESC: ESC [ parameters intermediates final (ANSI, xterm, VT220, SyncTERM),
// ESC O parameters final (VT100 cursor keys in application mode), and ESC [ [
// with one byte (the Linux console's F1-F5). Both key decoders, the sysop's
// terminal and the caller's line, hand the bytes after ESC [ or ESC O to this
// reader and turn the sequences it completes into keys. No input or output.

#include <cstdint>
#include <string>

struct KeySequence {
    enum class Kind {
        kControl,       // ESC [
        kSingleShift,   // ESC O
        kLinuxConsole,  // ESC [ [
    };
    Kind kind = Kind::kControl;
    std::string parameters;  // the bytes 0x30-0x3F, at most kParameterLimit of them
    uint8_t final = 0;
    bool intermediate = false;  // a byte 0x20-0x2F came: no key of ours has one
    bool overflow = false;      // more parameter bytes than are kept

    static constexpr size_t kParameterLimit = 16;
    // No intermediate byte and every parameter byte kept: a sequence that may
    // name a key.
    bool plain() const { return !intermediate && !overflow; }
};

class KeySequenceReader {
  public:
    enum class Step {
        kMore,       // the byte is part of the sequence, which goes on
        kComplete,   // the byte ended it: sequence() holds it
        kBrokenOff,  // the byte is no part of it (a control, a byte of 128 or
                     // more): the sequence is dropped and the byte counts on its own
    };
    // After ESC [ (kControl) or ESC O (kSingleShift).
    void start(KeySequence::Kind kind);
    Step take(uint8_t byte);
    const KeySequence& sequence() const { return sequence_; }

  private:
    KeySequence sequence_;
};
