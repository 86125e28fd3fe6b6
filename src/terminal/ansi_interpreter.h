#pragma once
// The door's small ANSI interpreter: the colour and cursor sequences that the
// game and its screen files send, applied to the cells of a TextScreen. One
// instance keeps the sysop's local screen; another can model what a caller's
// terminal shows. No input or output here: bytes go in, cells change.
//
// Two layers: AnsiParser turns bytes into events (text bytes, an ESC shown
// as a glyph, and control sequences ESC [ parameters final), with named
// states and a bounded buffer; AnsiInterpreter carries the events out on the
// screen.

#include <cstdint>
#include <string>

#include "terminal/text_screen.h"

struct AnsiEvent {
    enum class Kind {
        kNone,         // the byte was taken into a sequence not yet complete
        kText,         // `byte` in the normal state (controls included)
        kShownEscape,  // an ESC not followed by "[": shown as a glyph, then `byte`
                       // (when `byte` is ESC, a new sequence has begun instead)
        kSequence,     // ESC [ `parameters` `byte`; `parameters` empty when none came
    };
    Kind kind = Kind::kNone;
    uint8_t byte = 0;
    const std::string* parameters = nullptr;
};

class AnsiParser {
  public:
    // The longest sequence collected, ESC and "[" included; parameter
    // characters beyond it are dropped.
    static constexpr size_t kSequenceLimit = 255;

    AnsiEvent take(uint8_t c);
    void reset();
    // Bytes of a sequence collected so far (0 in the normal state).
    size_t pending_length() const;

  private:
    enum class State {
        kText,        // nothing pending
        kEscape,      // ESC seen
        kBracket,     // ESC [ seen, no parameter yet
        kParameters,  // ESC [ and at least one digit: digits and ";" follow
    };
    State state_ = State::kText;
    std::string parameters_;
};

class AnsiInterpreter {
  public:
    // `bell` is called for each BEL shown (the local beep), when given.
    explicit AnsiInterpreter(TextScreen& screen, void (*bell)() = nullptr)
        : screen_(screen), bell_(bell) {}

    // Back to the start: nothing pending, grey on black, saved cursor at 1,1.
    void reset();

    void put(uint8_t c);
    void write(const std::string& bytes);
    // Carries out one event of a parser (for a caller that parses itself).
    void apply(const AnsiEvent& event);

    // The PC text attribute in force: bits 0-3 foreground, 4-6 background, 7 blink.
    uint8_t attribute() const { return attribute_; }
    void set_attribute(uint8_t attribute) { attribute_ = attribute; }
    size_t pending_length() const { return parser_.pending_length(); }

  private:
    void show(uint8_t c);
    void text(uint8_t c);
    void plain_sequence(uint8_t final);
    void sequence(const std::string& parameters, uint8_t final);
    void colour(int n);
    void move_by(int columns, int rows);

    TextScreen& screen_;
    void (*bell_)();
    AnsiParser parser_;
    uint8_t attribute_ = 7;
    int saved_row_ = 1, saved_column_ = 1;  // ESC [ s / ESC [ u
};
