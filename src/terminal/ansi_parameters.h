#pragma once
// The parameters of an ANSI control sequence (ESC [ parameters final), parsed
// once into numbers: each bounded, or marked missing where nothing stands
// between its semicolons. The door's ANSI interpreter and the compact line
// read a sequence's numbers from here, and the parser and the terminal-answer
// reader tell its bytes by the same test.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A byte of a sequence's parameters: a digit or ";".
bool is_ansi_digit(uint8_t c);
bool is_ansi_parameter_byte(uint8_t c);

class AnsiParameters {
  public:
    // A number is clamped here: no move, position or colour needs more.
    static constexpr int kNumberLimit = 9999;
    // Parameters kept; later ones are dropped (the door's parser never
    // collects so many).
    static constexpr size_t kCapacity = 256;

    // `text` is what stood between "[" and the final byte; any byte but a
    // digit ends a parameter as ";" does.
    explicit AnsiParameters(std::string_view text);

    // "" has no parameter; "5" has one; "5;" and ";5" have two, one missing.
    size_t count() const { return count_; }
    bool missing(size_t index) const { return index >= count_ || values_[index] < 0; }
    // The number, or `if_missing`.
    int value(size_t index, int if_missing) const {
        return missing(index) ? if_missing : values_[index];
    }

  private:
    // Only the first count_ are set; -1: missing.
    std::array<int16_t, kCapacity> values_;
    size_t count_ = 0;
};
