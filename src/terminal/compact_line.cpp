#include "terminal/compact_line.h"

#include <vector>

#include "terminal/ansi_parameters.h"
#include "terminal/ansi_sequences.h"
#include "terminal/cp437.h"
#include "terminal/rip_model.h"

namespace {

constexpr int kColumns = kScreenColumns;
// The door's text rows: all that is modelled. Below them the caller's
// terminal may scroll or not, as its height has it.
constexpr int kRows = kDoorWindowRows;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
// A sequence longer than this is not held back: its bytes go out as they come.
constexpr size_t kHeldSequenceLimit = 1024;

enum class Cursor {
    kUnknown,
    kKnown,
    // The last column was written; the next character goes to the next row's
    // first column, but terminals differ on where a line end or a move goes.
    kWrapPending,
};

// One model of the caller's screen: the cells (those that are known), the
// cursor and the colour in force.
struct Side {
    TextScreen screen;
    AnsiInterpreter ansi{screen};
    std::array<bool, kColumns * kRows> known{};
    Cursor cursor = Cursor::kUnknown;
    int wrap_row = 0;
    bool colour_known = false;
    bool saved_cursor_known = false;

    int column() const { return screen.cursor_column(); }
    int row() const { return screen.cursor_row(); }
    bool known_at(int column, int row) const {
        return row >= 1 && row <= kRows && known[(row - 1) * kColumns + (column - 1)];
    }
    void set_known(int column, int row, bool value) {
        if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns)
            known[(row - 1) * kColumns + (column - 1)] = value;
    }
    void forget_cells() { known = {}; }
};

// The one number of a move's parameters: 1 when there are none, 0 when there
// is more than one.
int single_number(const AnsiParameters& parameters) {
    if (parameters.count() == 0) return 1;
    return parameters.count() == 1 ? parameters.value(0, 0) : 0;
}

bool modelled_colour(int n) {
    return n == 0 || n == 1 || n == 5 || (n >= 30 && n <= 37) || (n >= 40 && n <= 47);
}

std::string cursor_sequence(int n, char final) {
    return n == 1 ? std::string("\033[") + final : "\033[" + std::to_string(n) + final;
}

std::string absolute_move(int column, int row) {
    if (column == 1 && row == 1) return "\033[H";
    if (column == 1) return "\033[" + std::to_string(row) + "H";
    return ansi_cursor_position(column, row);
}

// The shortest colour sequence from `from` (when known) to `to`.
std::string colour_change(bool from_known, uint8_t from, uint8_t to) {
    std::string best = ansi_color_sequence(to);
    if (!from_known) return best;
    if (from == to) return "";
    // Without a reset, bright and blink can only be added.
    if ((from & 0x88 & ~to) != 0) return best;
    std::string parameters;
    auto add = [&](const std::string& p) {
        if (!parameters.empty()) parameters += ';';
        parameters += p;
    };
    if ((to & 0x80) && !(from & 0x80)) add("5");
    if ((to & 0x08) && !(from & 0x08)) add("1");
    if ((to & 7) != (from & 7)) add("3" + std::to_string(ansi_colour_digit(to & 7)));
    if ((to & 0x70) != (from & 0x70)) add("4" + std::to_string(ansi_colour_digit((to >> 4) & 7)));
    std::string partial = "\033[" + parameters + "m";
    return partial.size() < best.size() ? partial : best;
}

}  // namespace

struct CompactLine::Models {
    Side target;  // the caller's screen as the full line would have left it
    Side caller;  // the caller's screen as the compact line has left it
    AnsiParser parser;
    std::string raw;  // the full line's bytes of the event being read
    // A sequence that goes out as it comes (too long to hold, incomplete at a
    // wait, or begun by the second ESC of ESC ESC); nothing is known after it.
    bool passing = false;
    bool passing_from_line_start = false;  // it began at the start of a line
    std::array<bool, kRows + 1> dirty{};   // rows whose cells may differ between the sides
    std::string* out = nullptr;

    // RIPscrip terminal: only colours are held back.
    bool rip = false;
    bool line_start = false;
    bool in_rip_line = false;
    bool rip_backslash = false;  // the RIPscrip line so far ends with "\": it goes on
    bool rip_line_cr = false;    // a RIPscrip line has just ended with CR; its LF may follow
    bool held_bang = false;      // a "!" at the start of a line, "|" may follow
    // A held "!" went out at a wait: the terminal takes it with what follows,
    // so a "|" after it makes a command line, which goes out as it comes.
    bool bang_went_out = false;
    // The picture, and the command line being read ("!|" on, without colour
    // sequences), held for it; or the line goes out as it comes, cut by a
    // wait or a sequence that could not wait.
    RipModel rip_model;
    std::string rip_line;
    bool rip_line_out = false;
    bool rip_line_went_out = false;  // the last command line ended so

    void take(uint8_t c);
    void ansi_event(const AnsiEvent& e);
    void ansi_text(const AnsiEvent& e);
    void ansi_sequence(const AnsiEvent& e);
    void rip_event(const AnsiEvent& e);
    void rip_pass_from_here();
    void rip_catch_up();
    void rip_line_byte(const std::string& bytes);

    void emit(const std::string& bytes) {
        *out += bytes;
        caller.ansi.write(bytes);
    }
    // The event's bytes as they came, after the caller's screen is brought up
    // to date; both sides take them.
    void pass(const AnsiEvent& e) {
        catch_up(true);
        *out += raw;
        caller.ansi.write(raw);
        target.ansi.apply(e);
    }
    void hold(const AnsiEvent& e) { target.ansi.apply(e); }

    template <typename Change>
    void both(Change change) {
        change(target);
        change(caller);
    }
    // What went out may have done anything to the caller's screen: neither
    // side knows its cells or the cursor any more (nor, after forget_everything,
    // the colour).
    void forget_screen() {
        both([](Side& s) {
            s.forget_cells();
            s.cursor = Cursor::kUnknown;
        });
    }
    void forget_everything() {
        both([](Side& s) {
            s.forget_cells();
            s.cursor = Cursor::kUnknown;
            s.colour_known = false;
        });
    }
    // An SGR sequence of colours the models keep, from a known colour or
    // beginning with a reset: it can be held back.
    bool holds_colour(const std::string& text) const {
        if (text.empty()) return false;
        const AnsiParameters parameters(text);
        for (size_t i = 0; i < parameters.count(); ++i)
            if (!modelled_colour(parameters.value(i, 0))) return false;
        return target.colour_known || parameters.value(0, 0) == 0;
    }

    void catch_up(bool colour);
    void emit_changes();
    void place_cursor();
    void move_to(int column, int row);
    void set_colour(uint8_t attribute);
    void write_cell(int column, int row);
    bool changed(int column, int row) const {
        return target.known_at(column, row) &&
               (!caller.known_at(column, row) ||
                target.screen.cell(column, row) != caller.screen.cell(column, row));
    }
    void release_bang();
    void flush_partial_sequence();
};

CompactLine::CompactLine() : models_(std::make_unique<Models>()) {}
CompactLine::~CompactLine() = default;
CompactLine::CompactLine(CompactLine&&) noexcept = default;
CompactLine& CompactLine::operator=(CompactLine&&) noexcept = default;

void CompactLine::set_rip_terminal(bool rip) {
    models_->rip = rip;
}

void CompactLine::set_rip_icon_sizes(std::vector<RipIconSize> sizes) {
    models_->rip_model.set_icon_sizes(std::move(sizes));
}

size_t CompactLine::rip_changing_bytes() const {
    return models_->rip_model.changing_bytes();
}

void CompactLine::take(const std::string& full, std::string& out) {
    models_->out = &out;
    for (char c : full) models_->take(static_cast<uint8_t>(c));
    models_->out = nullptr;
}

void CompactLine::bring_up_to_date(std::string& out) {
    catch_up(out, false);
}

void CompactLine::finish(std::string& out) {
    catch_up(out, true);
}

void CompactLine::catch_up(std::string& out, bool colour) {
    Models& m = *models_;
    m.out = &out;
    // A sequence not yet complete goes out as far as it has come, after
    // everything before it; nothing may come between it and its rest.
    m.flush_partial_sequence();
    if (!m.passing) {
        bool bang = m.held_bang;
        m.release_bang();
        m.bang_went_out = m.rip && bang;
        if (m.rip) m.rip_catch_up();
        m.catch_up(colour);
    }
    m.out = nullptr;
}

void CompactLine::Models::take(uint8_t c) {
    raw.push_back(static_cast<char>(c));
    AnsiEvent e = parser.take(c);
    if (e.kind == AnsiEvent::Kind::kNone) {
        if (passing) {
            *out += raw;
            caller.ansi.write(raw);
            raw.clear();
        } else if (raw.size() > kHeldSequenceLimit) {
            flush_partial_sequence();
        }
        return;
    }
    // ESC ESC shows the first and begins a sequence with the second: that
    // sequence goes out as it comes (below), whatever it turns out to be.
    bool restart = e.kind == AnsiEvent::Kind::kShownEscape && e.byte == kEsc;
    if (restart) raw.pop_back();
    if (passing) {
        // The end of a sequence that went out as it came: nothing is known now.
        *out += raw;
        caller.ansi.write(raw);
        target.ansi.apply(e);
        passing = false;
        forget_everything();
        // On a RIPscrip terminal a colour keeps the start of a line, whole or
        // in pieces.
        bool colour = e.kind == AnsiEvent::Kind::kSequence && e.byte == 'm';
        line_start = rip && colour && passing_from_line_start;
    } else if (rip) {
        rip_event(e);
    } else {
        ansi_event(e);
    }
    raw.clear();
    if (restart) {
        if (rip) rip_pass_from_here();
        out->push_back(static_cast<char>(kEsc));
        caller.ansi.put(kEsc);
        passing = true;
        passing_from_line_start = false;
    }
}

// A sequence not yet complete when the door waits, or too long to hold, goes
// out as far as it has come; the rest follows as it comes.
void CompactLine::Models::flush_partial_sequence() {
    if (raw.empty() || passing) return;
    release_bang();
    if (rip) rip_pass_from_here();
    if (!(rip && in_rip_line)) catch_up(true);  // nothing may come inside a command line
    *out += raw;
    caller.ansi.write(raw);
    raw.clear();
    passing = true;
    passing_from_line_start = line_start;
}

// --- ANSI terminals ----------------------------------------------------------------

void CompactLine::Models::ansi_event(const AnsiEvent& e) {
    switch (e.kind) {
        case AnsiEvent::Kind::kNone:
            break;
        case AnsiEvent::Kind::kText:
            ansi_text(e);
            break;
        case AnsiEvent::Kind::kShownEscape:
            // ESC and another byte: to a terminal, anything from a reset on.
            pass(e);
            forget_everything();
            break;
        case AnsiEvent::Kind::kSequence:
            ansi_sequence(e);
            break;
    }
}

void CompactLine::Models::ansi_text(const AnsiEvent& e) {
    uint8_t c = e.byte;
    if (c == 0) return;  // NUL shows nothing anywhere
    bool printable = c >= 32 && c != 127;
    if (printable) {
        // After the last column the next character starts the next row.
        if (target.cursor == Cursor::kWrapPending && target.wrap_row < kRows)
            target.cursor = Cursor::kKnown;
        int column = target.column();
        int row = target.row();
        bool placed = target.cursor == Cursor::kKnown && row <= kRows;
        if (placed && target.colour_known && column < kColumns) {
            hold(e);
            target.set_known(column, row, true);
            dirty[row] = true;
            return;
        }
        pass(e);
        if (placed && column < kColumns) {  // the colour is not known
            both([&](Side& s) {
                s.set_known(column, row, false);
                s.cursor = Cursor::kKnown;
            });
        } else if (placed) {  // the last column
            bool known = target.colour_known;
            both([&](Side& s) {
                s.set_known(column, row, known);
                s.cursor = known ? Cursor::kWrapPending : Cursor::kUnknown;
                s.wrap_row = row;
            });
        } else {
            forget_screen();
        }
        return;
    }
    bool known = target.cursor == Cursor::kKnown;
    int column = target.column();
    int row = target.row();
    switch (c) {
        case kCr:
            if (known) {
                hold(e);
                return;
            }
            pass(e);
            both([](Side& s) { s.cursor = Cursor::kUnknown; });
            return;
        case kLf:
            if (known && row < kRows) {
                hold(e);
                return;
            }
            pass(e);  // the caller's screen may scroll here
            forget_screen();
            return;
        case 7:  // BEL: in its place among the rest
            pass(e);
            return;
        case 8:  // BS: the door's screen erases the character, a terminal may not
            pass(e);
            if (known) {
                if (column > 1) both([&](Side& s) { s.set_known(column - 1, row, false); });
            } else {
                forget_screen();
            }
            return;
        case 9:  // TAB: the door's screen writes blanks, a terminal only moves
            pass(e);
            if (known && column <= kColumns - 8) {
                both([&](Side& s) {
                    for (int x = column; x < s.column(); ++x) s.set_known(x, row, false);
                });
            } else {
                forget_screen();
            }
            return;
        default:  // DEL, FF and other controls: terminals differ
            pass(e);
            forget_screen();
            return;
    }
}

void CompactLine::Models::ansi_sequence(const AnsiEvent& e) {
    const std::string& parameters = *e.parameters;
    bool known = target.cursor == Cursor::kKnown;
    int column = target.column();
    int row = target.row();
    auto cursor_lost = [this]() { both([](Side& s) { s.cursor = Cursor::kUnknown; }); };
    switch (e.byte) {
        case 'm': {  // SGR
            if (holds_colour(parameters)) {
                hold(e);
                target.colour_known = true;
                return;
            }
            // ESC [ m (dropped by the door's screen, a reset to a terminal) and
            // colours the door does not keep.
            pass(e);
            both([](Side& s) { s.colour_known = false; });
            return;
        }
        case 'H': {  // CUP
            int to_row = 1, to_column = 1;
            bool modelled = true;
            if (!parameters.empty()) {
                // Row ; column; a column missing or a third number is not modelled.
                const AnsiParameters numbers(parameters);
                to_row = numbers.value(0, 0);
                to_column = numbers.count() == 1   ? 1
                            : numbers.count() == 2 ? numbers.value(1, 0)
                                                   : 0;
                modelled =
                    to_row >= 1 && to_row <= kRows && to_column >= 1 && to_column <= kColumns;
            }
            if (modelled) {
                hold(e);
                target.cursor = Cursor::kKnown;
                return;
            }
            pass(e);
            cursor_lost();
            return;
        }
        case 'A':  // CUU, CUD, CUF, CUB
        case 'B':
        case 'C':
        case 'D': {
            int n = single_number(AnsiParameters(parameters));
            int to_column = column + (e.byte == 'C' ? n : e.byte == 'D' ? -n : 0);
            int to_row = row + (e.byte == 'B' ? n : e.byte == 'A' ? -n : 0);
            if (known && n >= 1 && to_column >= 1 && to_column <= kColumns && to_row >= 1 &&
                to_row <= kRows) {
                hold(e);
                return;
            }
            pass(e);
            cursor_lost();
            return;
        }
        case 'K':  // EL
            if (parameters.empty() && known && target.colour_known) {
                hold(e);
                for (int x = column; x <= kColumns; ++x) target.set_known(x, row, true);
                dirty[row] = true;
                return;
            }
            pass(e);
            if (parameters.empty() && known) {
                both([&](Side& s) {
                    for (int x = column; x <= kColumns; ++x) s.set_known(x, row, false);
                });
            } else {
                forget_screen();
            }
            return;
        case 'J':  // ED
            if (parameters == "2") {
                // Cells about to be cleared need not be sent first.
                dirty.fill(false);
                place_cursor();
                if (target.colour_known) set_colour(target.ansi.attribute());
                *out += raw;
                caller.ansi.write(raw);
                target.ansi.apply(e);
                both([](Side& s) {
                    if (s.colour_known) {
                        s.known.fill(true);
                    } else {
                        s.forget_cells();
                    }
                    // Terminals differ on whether the cursor goes home.
                    s.cursor = Cursor::kUnknown;
                });
                return;
            }
            break;
        case 's':  // SCP
            if (parameters.empty()) {
                pass(e);
                both([&](Side& s) { s.saved_cursor_known = known; });
                return;
            }
            break;
        case 'u':  // RCP
            if (parameters.empty()) {
                pass(e);
                both([](Side& s) {
                    s.cursor = s.saved_cursor_known ? Cursor::kKnown : Cursor::kUnknown;
                });
                return;
            }
            break;
        default:
            break;
    }
    // A sequence the door's screen drops or does not model: to a terminal it
    // may mean anything.
    pass(e);
    forget_everything();
}

// --- Bringing the caller's screen up to date ------------------------------------------

void CompactLine::Models::catch_up(bool colour) {
    emit_changes();
    place_cursor();
    if (colour && target.colour_known) set_colour(target.ansi.attribute());
}

void CompactLine::Models::emit_changes() {
    for (int row = 1; row <= kRows; ++row) {
        if (!dirty[row]) continue;
        dirty[row] = false;
        // The run of blanks in one colour that ends the row, and how many
        // changed cells each of its tails holds: one clear may do for them.
        ScreenCell last = target.screen.cell(kColumns, row);
        int run_start = kColumns + 1;
        std::array<int, kColumns + 2> changes_from{};
        if (last.character == ' ') {
            for (int x = kColumns; x >= 1; --x) {
                if (!target.known_at(x, row) || target.screen.cell(x, row) != last) break;
                run_start = x;
                changes_from[x] = changes_from[x + 1] + (changed(x, row) ? 1 : 0);
            }
        }
        for (int column = 1; column <= kColumns; ++column) {
            if (!changed(column, row)) continue;
            if (column >= run_start &&
                changes_from[column] >
                    3 + static_cast<int>(colour_change(caller.colour_known, caller.ansi.attribute(),
                                                       last.attribute)
                                             .size())) {
                move_to(column, row);
                set_colour(last.attribute);
                emit(kAnsiClearToRowEnd);
                for (int x = column; x <= kColumns; ++x) caller.set_known(x, row, true);
                break;
            }
            move_to(column, row);
            write_cell(column, row);
        }
    }
}

void CompactLine::Models::write_cell(int column, int row) {
    ScreenCell cell = target.screen.cell(column, row);
    set_colour(cell.attribute);
    emit(std::string(1, static_cast<char>(cell.character)));
    caller.set_known(column, row, true);
    if (column == kColumns) {
        caller.cursor = Cursor::kWrapPending;
        caller.wrap_row = row;
    } else {
        caller.cursor = Cursor::kKnown;
    }
}

void CompactLine::Models::place_cursor() {
    if (target.cursor == Cursor::kKnown) {
        move_to(target.column(), target.row());
    } else if (target.cursor == Cursor::kWrapPending &&
               (caller.cursor != Cursor::kWrapPending || caller.wrap_row != target.wrap_row)) {
        // Only writing the last column again leaves a terminal waiting to wrap.
        move_to(kColumns, target.wrap_row);
        write_cell(kColumns, target.wrap_row);
    }
}

void CompactLine::Models::move_to(int column, int row) {
    bool from_known = caller.cursor == Cursor::kKnown;
    int at_column = caller.column();
    int at_row = caller.row();
    if (from_known && at_column == column && at_row == row) return;
    std::string best = absolute_move(column, row);
    auto consider = [&best](const std::string& candidate) {
        if (candidate.size() < best.size()) best = candidate;
    };
    if (from_known) {
        // Across the row: right, left, or from its start.
        auto across = [&](int from) -> std::string {
            if (column == from) return "";
            return column > from ? cursor_sequence(column - from, 'C')
                                 : cursor_sequence(from - column, 'D');
        };
        std::string from_start = "\r" + across(1);
        if (row == at_row) {
            consider(across(at_column));
            consider(from_start);
            // Writing the cells in between again, when they already show what
            // they should in the colour in force.
            if (column > at_column && caller.colour_known &&
                static_cast<size_t>(column - at_column) < best.size()) {
                std::string again;
                for (int x = at_column; x < column; ++x) {
                    ScreenCell cell = caller.screen.cell(x, row);
                    if (changed(x, row) || !caller.known_at(x, row) ||
                        cell.attribute != caller.ansi.attribute())
                        break;
                    again += static_cast<char>(cell.character);
                }
                if (again.size() == static_cast<size_t>(column - at_column)) consider(again);
            }
        } else {
            std::string vertical = row > at_row ? cursor_sequence(row - at_row, 'B')
                                                : cursor_sequence(at_row - row, 'A');
            consider(vertical + across(at_column));
            consider(vertical + from_start);
            if (row == at_row + 1) consider("\r\n" + across(1));
        }
    }
    emit(best);
    caller.cursor = Cursor::kKnown;
}

void CompactLine::Models::set_colour(uint8_t attribute) {
    emit(colour_change(caller.colour_known, caller.ansi.attribute(), attribute));
    caller.colour_known = true;
}

// --- RIPscrip terminals ---------------------------------------------------------------

// A "!" held at the start of a line turned out to be text.
void CompactLine::Models::release_bang() {
    if (!held_bang) return;
    held_bang = false;
    rip_model.lose_track(*out);
    if (target.colour_known) set_colour(target.ansi.attribute());
    out->push_back('!');
    line_start = false;
}

// What comes now goes out as it comes: the command line being read as far as
// it has come (after everything held), or whatever comes outside one.
void CompactLine::Models::rip_pass_from_here() {
    rip_model.lose_track(*out);
    if (!in_rip_line || rip_line_out) return;
    // The colour goes before the line (a colour keeps its start): nothing may
    // come inside it, and what comes next is not known.
    if (target.colour_known) set_colour(target.ansi.attribute());
    *out += rip_line;
    rip_line.clear();
    rip_line_out = true;
}

// Before the door waits: a command line not yet ended goes out as far as it
// has come; else the picture is brought up to date.
void CompactLine::Models::rip_catch_up() {
    if (in_rip_line) {
        rip_pass_from_here();
    } else {
        rip_model.catch_up(*out);
    }
}

// A byte of a command line: held with the line, or out at once when the line
// goes out as it comes.
void CompactLine::Models::rip_line_byte(const std::string& bytes) {
    if (rip_line_out) {
        *out += bytes;
    } else {
        rip_line += bytes;
    }
}

void CompactLine::Models::rip_event(const AnsiEvent& e) {
    if (e.kind == AnsiEvent::Kind::kText) {
        uint8_t c = e.byte;
        bool line_end_of_command = rip_line_cr && c == kLf;
        rip_line_cr = false;
        if (line_end_of_command) {
            // The LF of a command line's CR LF, which the terminal takes as
            // part of the command; the model ends its own lines.
            if (rip_line_went_out) out->push_back(static_cast<char>(c));
            return;
        }
        if (in_rip_line) {
            // A command line needs no colour. Its line end (unless a "\"
            // carries the line on) gives it to the model, which sends it
            // with a line end of its own, or it ends the line that went out.
            line_start = c == kCr || c == kLf;
            if (line_start && !rip_backslash) {
                in_rip_line = false;
                rip_line_cr = c == kCr;
                rip_line_went_out = rip_line_out;
                if (rip_line_out) {
                    out->push_back(static_cast<char>(c));
                    rip_line_out = false;
                } else {
                    rip_model.take_line(rip_line, *out);
                    rip_line.clear();
                }
                return;
            }
            rip_backslash = c == '\\';
            rip_line_byte(std::string(1, static_cast<char>(c)));
            return;
        }
        if (bang_went_out && c == '|') {
            bang_went_out = false;
            out->push_back('|');
            in_rip_line = true;
            rip_line_out = true;
            rip_backslash = false;
            line_start = false;
            return;
        }
        bang_went_out = false;
        if (held_bang && c == '|') {
            held_bang = false;
            rip_line = "!|";
            in_rip_line = true;
            rip_backslash = false;
            line_start = false;
            return;
        }
        release_bang();
        if (line_start && c == '!') {
            held_bang = true;
            return;
        }
        // While the picture is followed the text cursor stands at the start
        // of a line: a lone CR there changes nothing.
        if (c == kCr && rip_model.following()) {
            line_start = true;
            return;
        }
        // Text, and line ends that may scroll, in the colour they would have had.
        rip_model.lose_track(*out);
        if (c != kCr && target.colour_known) set_colour(target.ansi.attribute());
        out->push_back(static_cast<char>(c));
        line_start = c == kCr || c == kLf;
        return;
    }
    // Only a line feed right after a command line's CR is part of the command.
    rip_line_cr = false;
    bool after_bang = held_bang || bang_went_out;
    bang_went_out = false;
    if (e.kind == AnsiEvent::Kind::kSequence && e.byte == 'm' && holds_colour(*e.parameters)) {
        // A "!" before a colour is text, and the terminal must see the colour
        // come between them; a colour keeps the start of a line.
        release_bang();
        hold(e);
        target.colour_known = true;
        if (after_bang) {
            *out += raw;
            caller.ansi.write(raw);
        }
        return;
    }
    if (in_rip_line) {
        // Inside a command line an ESC is the command's own (the query
        // command is "1" and ESC): it stays with the line, and needs no colour.
        rip_line_byte(raw);
        return;
    }
    release_bang();
    rip_model.lose_track(*out);
    if (target.colour_known) set_colour(target.ansi.attribute());
    *out += raw;
    caller.ansi.write(raw);
    target.ansi.apply(e);
    // Any colour, even one the models do not keep, keeps the start of a line.
    if (!(e.kind == AnsiEvent::Kind::kSequence && e.byte == 'm')) line_start = false;
    bool moves_only = e.kind == AnsiEvent::Kind::kSequence &&
                      std::string("HABCDKJsu").find(static_cast<char>(e.byte)) != std::string::npos;
    if (!moves_only) both([](Side& s) { s.colour_known = false; });
}
