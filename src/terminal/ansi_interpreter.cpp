/*
 * Turns a stream of bytes into changes on a TextScreen. Each byte passed to put goes through the
 * parser, and apply hands the resulting event to text, plain_sequence, sequence or show. The
 * parser keeps its state between calls, so a sequence may be split over several writes. The
 * attribute that colour builds up is handed to the screen with later characters and clears, so the
 * order of bytes decides how each cell looks.
 */
#include "terminal/ansi_interpreter.h"

#include "terminal/ansi_parameters.h"
#include "terminal/ansi_sequences.h"
#include "terminal/cp437.h"

// Every parameter of the longest sequence collected is kept.
static_assert(AnsiParser::kSequenceLimit <= AnsiParameters::kCapacity);

// --- Parser ----------------------------------------------------------------------

void AnsiParser::reset() {
    state_ = State::kText;
    parameters_.clear();
}

size_t AnsiParser::pending_length() const {
    switch (state_) {
        case State::kText:
            return 0;
        case State::kEscape:
            return 1;
        default:
            return 2 + parameters_.size();
    }
}

AnsiEvent AnsiParser::take(uint8_t c) {
    AnsiEvent event;
    switch (state_) {
        case State::kText:
            if (c == kEsc) {
                state_ = State::kEscape;
            } else {
                event = {AnsiEvent::Kind::kText, c, nullptr};
            }
            break;
        case State::kEscape:
            if (c == '[') {
                state_ = State::kBracket;
            } else {
                // ESC ESC shows one ESC and starts again; anything else ends it.
                event = {AnsiEvent::Kind::kShownEscape, c, nullptr};
                if (c != kEsc) state_ = State::kText;
            }
            break;
        case State::kBracket:
            if (is_ansi_digit(c)) {
                // assign replaces the text of the sequence before, which stays in the buffer after
                // its final byte because that event points to it.
                parameters_.assign(1, static_cast<char>(c));
                state_ = State::kParameters;
            } else {
                // Any byte but a digit is the final byte here, even ";". The emptied buffer is
                // what makes apply choose plain_sequence.
                parameters_.clear();
                event = {AnsiEvent::Kind::kSequence, c, &parameters_};
                state_ = State::kText;
            }
            break;
        case State::kParameters:
            if (is_ansi_parameter_byte(c)) {
                // The length tested includes ESC and "[", so at most 253 parameter characters are
                // kept. Further ones are dropped without leaving the state, so the final byte
                // still ends the sequence and none of it shows as text.
                if (pending_length() < kSequenceLimit) parameters_.push_back(static_cast<char>(c));
            } else {
                // The event borrows the parser's own buffer: it must be carried out before the
                // next take or reset.
                event = {AnsiEvent::Kind::kSequence, c, &parameters_};
                state_ = State::kText;
            }
            break;
    }
    return event;
}

// --- Interpreter -----------------------------------------------------------------

void AnsiInterpreter::reset() {
    // Only the interpreter's own state goes back; the screen's cells and cursor are not touched.
    parser_.reset();
    attribute_ = 7;
    saved_row_ = 1;
    saved_column_ = 1;
}

void AnsiInterpreter::put(uint8_t c) {
    apply(parser_.take(c));
}

void AnsiInterpreter::write(const std::string& bytes) {
    for (char c : bytes) put(static_cast<uint8_t>(c));
}

void AnsiInterpreter::show(uint8_t c) {
    // The bell comes in addition: byte 7 is still passed to the screen like any other.
    if (c == 7 && bell_ != nullptr) bell_();
    screen_.write_char(c, attribute_);
}

void AnsiInterpreter::move_by(int columns, int rows) {
    // The target is not limited here: five columns left from column 3 asks move_cursor for column
    // -2.
    screen_.move_cursor(screen_.cursor_column() + columns, screen_.cursor_row() + rows);
}

void AnsiInterpreter::apply(const AnsiEvent& event) {
    switch (event.kind) {
        case AnsiEvent::Kind::kNone:
            break;
        case AnsiEvent::Kind::kText:
            text(event.byte);
            break;
        case AnsiEvent::Kind::kShownEscape:
            show(kEsc);
            // A second ESC is not shown, since the parser already holds it as a new start. Any
            // other byte goes to show and not to text, so a TAB or FF after ESC gets no special
            // treatment here.
            if (event.byte != kEsc) show(event.byte);
            break;
        case AnsiEvent::Kind::kSequence:
            if (event.parameters->empty()) {
                plain_sequence(event.byte);
            } else {
                sequence(*event.parameters, event.byte);
            }
            break;
    }
}

void AnsiInterpreter::text(uint8_t c) {
    switch (c) {
        case 0:  // NUL is ignored
            break;
        case 8:  // BS and DEL erase the character to the left
        case 127:
            // In column 1 there is nothing to the left, so the byte has no effect.
            if (screen_.cursor_column() != 1) {
                show(8);
                show(' ');
                show(8);
            }
            break;
        case 9:  // TAB: blanks up to the next stop (columns 9, 17, ...), at least one
            // The test follows the first blank, so a TAB on a stop goes on to the next one: column
            // 3 takes six blanks to reach 9, and column 9 takes eight to reach 17.
            do {
                show(' ');
            } while ((screen_.cursor_column() - 1) % 8 != 0);
            break;
        case 12:  // FF
            screen_.clear_window(attribute_);
            break;
        default:
            show(c);
            break;
    }
}

// ESC [ followed by a final character with no parameters.
void AnsiInterpreter::plain_sequence(uint8_t final) {
    switch (final) {
        case 's':  // SCP: save cursor position
            saved_row_ = screen_.cursor_row();
            saved_column_ = screen_.cursor_column();
            break;
        case 'u':  // RCP: restore cursor position
            // With nothing saved since the start or a reset, this goes to 1,1.
            screen_.move_cursor(saved_column_, saved_row_);
            break;
        case 'K':  // EL: clear to end of line
            screen_.clear_to_end_of_line(attribute_);
            break;
        case 'H':  // CUP: home
        case 'F':
            screen_.move_cursor(1, 1);
            break;
        case 'A':  // CUU
            move_by(0, -1);
            break;
        case 'B':  // CUD
            move_by(0, 1);
            break;
        case 'C':  // CUF
            move_by(1, 0);
            break;
        case 'D':  // CUB
            move_by(-1, 0);
            break;
        default:  // dropped
            break;
    }
}

// ESC [ parameters final.
void AnsiInterpreter::sequence(const std::string& text, uint8_t final) {
    const AnsiParameters parameters(text);
    // A written 0 stays 0: ESC [ 0 A moves nowhere, while ESC [ A moves up one row.
    const int first = parameters.value(0, 0);
    switch (final) {
        case 'H':  // CUP: row ; column ("5;", a column missing, moves nowhere)
        case 'F':
            if (parameters.count() == 1) {
                screen_.move_cursor(1, first);
            } else if (!parameters.missing(1)) {
                // The sequence gives the row first and move_cursor takes the column first: "5;10"
                // becomes move_cursor(10, 5).
                screen_.move_cursor(parameters.value(1, 0), first);
            }
            break;
        case 'A':  // CUU n
            move_by(0, -first);
            break;
        case 'B':  // CUD n
            move_by(0, first);
            break;
        case 'C':  // CUF n
            move_by(first, 0);
            break;
        case 'D':  // CUB n
            move_by(-first, 0);
            break;
        case 'J':  // ED: only 2 clears the window
            if (first == 2) screen_.clear_window(attribute_);
            break;
        case 'm':  // SGR: each parameter in turn, a missing one a reset
            for (size_t i = 0; i < parameters.count(); ++i) colour(parameters.value(i, 0));
            break;
        default:  // dropped
            break;
    }
}

// Changes only the bits a number stands for, so parameters add up: 0;1;33;44 takes the attribute
// through 0x07, 0x0F and 0x0E to 0x1E. Numbers not tested here, 90 to 97 among them, leave it as
// it is.
void AnsiInterpreter::colour(int n) {
    if (n == 0) {
        attribute_ = 7;
    } else if (n == 1) {
        attribute_ |= 0x08;
    } else if (n == 5) {
        attribute_ |= 0x80;
    } else if (n >= 30 && n <= 37) {
        // The mask keeps blink, background and the bright bit, so a bold set earlier outlasts a
        // change of colour.
        attribute_ = static_cast<uint8_t>((attribute_ & 0xF8) | ansi_colour_digit(n - 30));
    } else if (n >= 40 && n <= 47) {
        attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | (ansi_colour_digit(n - 40) << 4));
    }
}
