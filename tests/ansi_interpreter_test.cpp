// The ANSI interpreter as an object of its own: its parser's events, and an
// instance over a screen of its own that shares nothing with the sysop's.

#include <gtest/gtest.h>

#include <string>

#include "terminal/ansi_interpreter.h"
#include "terminal/ansi_parameters.h"
#include "test_support.h"

namespace {

// The events of a byte string, written one per line: "text x", "escape x",
// "sequence 12;5 H".
std::string events_of(const std::string& bytes) {
    AnsiParser parser;
    std::string out;
    for (char c : bytes) {
        AnsiEvent e = parser.take(static_cast<uint8_t>(c));
        switch (e.kind) {
            case AnsiEvent::Kind::kNone:
                break;
            case AnsiEvent::Kind::kText:
                out += "text " + visible(std::string(1, static_cast<char>(e.byte))) + "\n";
                break;
            case AnsiEvent::Kind::kShownEscape:
                out += "escape " + visible(std::string(1, static_cast<char>(e.byte))) + "\n";
                break;
            case AnsiEvent::Kind::kSequence:
                out += "sequence " + *e.parameters + " " + static_cast<char>(e.byte) + "\n";
                break;
        }
    }
    return out + "pending " + std::to_string(parser.pending_length());
}

TEST(AnsiParser, Events) {
    struct Case {
        std::string bytes;
        std::string events;
    } cases[] = {
        {"a\r", "text a\ntext \\r\npending 0"},
        {"\x1b[12;5H", "sequence 12;5 H\npending 0"},
        {"\x1b[K\x1b[m", "sequence  K\nsequence  m\npending 0"},
        {"\x1b[;5H", "sequence  ;\ntext 5\ntext H\npending 0"},  // ";" first is a final
        {"\x1bx\x1b\x1b[2J", "escape x\nescape \\x1b\nsequence 2 J\npending 0"},
        {"\x1b[1;3", "pending 5"},  // waits for its final character
    };
    for (const Case& c : cases) EXPECT_EQ(events_of(c.bytes), c.events) << visible(c.bytes);

    // A run of parameters stops growing at 255 bytes, ESC and "[" included.
    EXPECT_EQ(events_of("\x1b[" + std::string(1000, '7')), "pending 255");
}

// A sequence's parameters as numbers, written "5,-,31" with "-" for a missing one.
std::string numbers_of(const std::string& text) {
    const AnsiParameters parameters(text);
    std::string out;
    for (size_t i = 0; i < parameters.count(); ++i) {
        if (i > 0) out += ",";
        out += parameters.missing(i) ? "-" : std::to_string(parameters.value(i, -1));
    }
    return out;
}

TEST(AnsiParameters, NumbersBoundedAndMissingOnesMarked) {
    struct Case {
        std::string text;
        std::string numbers;
    } cases[] = {
        {"", ""},      {"5", "5"},       {"12;5", "12,5"},
        {"5;", "5,-"}, {";5", "-,5"},    {"1;;31", "1,-,31"},
        {"007", "7"},  {"9999", "9999"}, {"10000;123456789", "9999,9999"},  // clamped, however long
    };
    for (const Case& c : cases) EXPECT_EQ(numbers_of(c.text), c.numbers) << c.text;

    // The longest run of parameters the parser collects keeps every one.
    const AnsiParameters many(std::string(AnsiParser::kSequenceLimit - 3, ';') + "7");
    EXPECT_EQ(many.count(), AnsiParser::kSequenceLimit - 2);
    EXPECT_EQ(many.value(many.count() - 1, 0), 7);
    EXPECT_TRUE(many.missing(0));
    EXPECT_TRUE(many.missing(many.count()));  // past the end
}

TEST(AnsiInterpreter, AnInstanceOfItsOwnKeepsItsOwnState) {
    TextScreen caller;
    AnsiInterpreter model(caller);
    TextScreen other;
    AnsiInterpreter second(other);
    model.write("\x1b[0;1;33;44m\x1b[3");  // a sequence split over two writes
    second.write("\x1b[0;32mX");
    model.write(";5HYes");
    EXPECT_EQ(model.attribute(), 0x1E);
    EXPECT_EQ(caller.cell(5, 3).character, 'Y');
    EXPECT_EQ(caller.cell(5, 3).attribute, 0x1E);
    EXPECT_EQ(caller.cursor_column(), 8);
    EXPECT_EQ(other.cell(1, 1).character, 'X');
    EXPECT_EQ(other.cell(1, 1).attribute, 0x02);
    EXPECT_EQ(caller.cell(1, 1).character, ' ');

    model.reset();
    EXPECT_EQ(model.attribute(), 7);
    model.write("\x1b[u");  // the saved cursor is 1,1 again
    EXPECT_EQ(caller.cursor_column(), 1);
    EXPECT_EQ(caller.cursor_row(), 1);
}

}  // namespace
