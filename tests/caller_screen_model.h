#pragma once
// Small models of what the caller's terminal shows, for tests that look at a
// turn the way the caller does: RIPterm's text cursor, the RIPscrip picture's
// icons and texts by position, and the ANSI screen as the door's own ANSI
// interpreter draws the caller's bytes into 80 by 25 cells.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "terminal/ansi_interpreter.h"
#include "terminal/cp437.h"
#include "terminal/text_screen.h"
#include "terminal/utf8_decoder.h"

// The text cursor of RIPterm 1.54, the RIPscrip terminal of the callers, as it
// behaves with a door's bytes:
// - "!|" starts a RIPscrip command line only at the start of a line (after CR
//   or LF); anywhere else its characters are shown as text;
// - the line end after a command line is swallowed; every other line end, an
//   empty line included, moves the cursor down one row;
// - a lone CR goes back to the start of the line and does not move down;
// - "!|*" (reset windows) and "!|e" (erase the text window) put it home.
// ANSI sequences (the door's colour framing) move nothing here.

class RipTextCursor {
  public:
    int row = 0;         // rows below the top of the text window
    int lowest_row = 0;  // the furthest down it went since the last reset
    int shown = 0;       // characters shown as text since the last reset
    std::string shown_text;

    void feed(const std::string& bytes) {
        for (char c : bytes) take(c);
    }

  private:
    void take(char c) {
        if (escape_ == Escape::kAfterEsc) {
            escape_ = c == '[' ? Escape::kSequence : Escape::kNone;
            if (escape_ == Escape::kSequence) return;
        } else if (escape_ == Escape::kSequence) {
            if (c >= 0x40 && c <= 0x7E) escape_ = Escape::kNone;
            return;
        }
        if (c == '\x1b' && !in_command_) {
            escape_ = Escape::kAfterEsc;
            return;
        }
        if (in_command_) {
            if (c == '\r' || c == '\n') {
                end_command();
                swallow_lf_ = c == '\r';
                line_start_ = true;
            } else if (c == '\x1b') {
                escape_ = Escape::kAfterEsc;
            } else {
                command_ += c;
            }
            return;
        }
        if (swallow_lf_) {
            swallow_lf_ = false;
            if (c == '\n') return;
        }
        if (bang_) {
            bang_ = false;
            if (c == '|') {
                in_command_ = true;
                command_.clear();
                return;
            }
            show('!');
        }
        if (c == '\r') {
            line_start_ = true;
        } else if (c == '\n') {
            down();
            line_start_ = true;
        } else if (c == '!' && line_start_) {
            bang_ = true;
        } else {
            show(c);
        }
    }

    void show(char c) {
        ++shown;
        shown_text += c;
        line_start_ = false;
    }

    void down() {
        ++row;
        lowest_row = std::max(lowest_row, row);
    }

    // The commands of one line, "|" between them.
    void end_command() {
        in_command_ = false;
        size_t at = 0;
        while (at <= command_.size()) {
            size_t bar = command_.find('|', at);
            std::string piece = command_.substr(at, bar == std::string::npos ? bar : bar - at);
            if (piece == "*" || piece == "e") {
                row = lowest_row = shown = 0;
                shown_text.clear();
            }
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
    }

    enum class Escape { kNone, kAfterEsc, kSequence };
    Escape escape_ = Escape::kNone;
    bool line_start_ = true;
    bool bang_ = false;
    bool in_command_ = false;
    bool swallow_lf_ = false;
    std::string command_;
};

// The RIPscrip picture as far as the turn screen needs it: which icon stands
// at each position and which texts were drawn there, and the pixels of the
// outlines ("|R", in the colour of the last "|c"). RIPscrip text does not
// cover what is under it, so two texts at one position show as a smudge; a
// filled bar takes away the icons and texts that start inside it and the
// outline pixels under it, an icon the outline pixels it covers (the game's
// pictures are 20 by 18 pixels, its flags 5 by 18), and "!|*" everything.
class RipPicture {
  public:
    using Position = std::pair<int, int>;
    std::map<Position, std::string> icons;
    std::map<Position, std::vector<std::string>> texts;
    std::map<Position, int> outline;  // pixel -> colour

    // Every pixel of the outline from (x0, y0) to (x1, y1) shows `colour`.
    bool outline_whole(int x0, int y0, int x1, int y1, int colour) const {
        for (const Position& p : outline_pixels(x0, y0, x1, y1)) {
            auto found = outline.find(p);
            if (found == outline.end() || found->second != colour) return false;
        }
        return true;
    }

    void feed(const std::string& bytes) {
        for (char c : bytes) {
            if (c == '\r' || c == '\n') {
                take_line(line_);
                line_.clear();
            } else {
                line_ += c;
            }
        }
    }

    std::vector<std::string> texts_at(int x, int y) const {
        auto found = texts.find({x, y});
        return found == texts.end() ? std::vector<std::string>{} : found->second;
    }
    std::string icon_at(int x, int y) const {
        auto found = icons.find({x, y});
        return found == icons.end() ? "" : found->second;
    }

  private:
    static std::vector<Position> outline_pixels(int x0, int y0, int x1, int y1) {
        std::vector<Position> pixels;
        for (int x = x0; x <= x1; ++x) pixels.insert(pixels.end(), {{x, y0}, {x, y1}});
        for (int y = y0; y <= y1; ++y) pixels.insert(pixels.end(), {{x0, y}, {x1, y}});
        return pixels;
    }

    void cover(int x0, int y0, int x1, int y1) {
        std::erase_if(outline, [&](const auto& entry) {
            const Position& p = entry.first;
            return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
        });
    }

    static int number(const std::string& digits) {
        int value = 0;
        for (char d : digits) value = value * 36 + (d <= '9' ? d - '0' : d - 'A' + 10);
        return value;
    }

    void take_line(std::string line) {
        // The door's colour framing around the line is no part of it.
        for (size_t at = line.find('\x1b'); at != std::string::npos; at = line.find('\x1b')) {
            size_t end = line.find('m', at);
            line.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
        if (line.rfind("!|", 0) != 0) return;
        if (line.rfind("!|@", 0) == 0 && line.size() >= 9) {  // text up to "|#"
            texts[{number(line.substr(3, 2)), number(line.substr(5, 2))}].push_back(
                line.substr(7, line.size() - 9));
            return;
        }
        size_t at = 2;
        while (at <= line.size()) {
            size_t bar = line.find('|', at);
            std::string command = line.substr(at, bar == std::string::npos ? bar : bar - at);
            take_command(command);
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
    }

    void take_command(const std::string& command) {
        if (command == "*") {
            icons.clear();
            texts.clear();
            outline.clear();
        } else if (command.rfind("1I", 0) == 0 && command.size() > 11) {
            std::string name = command.substr(11);
            if (name.size() > 4 && name.substr(name.size() - 4) == ".ICN")
                name.resize(name.size() - 4);
            int x = number(command.substr(2, 2)), y = number(command.substr(4, 2));
            icons[{x, y}] = name;
            cover(x, y, x + (name.rfind("TWFL", 0) == 0 ? 5 : 20) - 1, y + 17);
        } else if (command.size() == 3 && command[0] == 'c') {
            colour_ = number(command.substr(1, 2));
        } else if (command.size() == 9 && (command[0] == 'B' || command[0] == 'R')) {
            int x0 = number(command.substr(1, 2)), y0 = number(command.substr(3, 2));
            int x1 = number(command.substr(5, 2)), y1 = number(command.substr(7, 2));
            if (command[0] == 'R') {
                for (const Position& p : outline_pixels(x0, y0, x1, y1)) outline[p] = colour_;
                return;
            }
            auto inside = [&](const Position& p) {
                return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
            };
            std::erase_if(icons, [&](const auto& entry) { return inside(entry.first); });
            std::erase_if(texts, [&](const auto& entry) { return inside(entry.first); });
            cover(x0, y0, x1, y1);
        }
    }

    std::string line_;
    int colour_ = 15;
};

// A terminal that shows UTF-8, drawing into the cells of a code page 437
// screen so that it compares with a code page 437 terminal: each character is
// taken back to the byte whose glyph it is (the controls a terminal obeys, and
// so every escape sequence, stay as they are). A character that no byte shows
// and a malformed sequence are counted and drawn as "?".
class Utf8Terminal {
  public:
    explicit Utf8Terminal(AnsiInterpreter& ansi) : ansi_(ansi) {
        for (int byte = 1; byte < 256; ++byte) {
            char32_t glyph = cp437_code_point(static_cast<uint8_t>(byte));
            if (glyph >= 0x80 || byte == 0x7F ||
                (byte < 0x20 && glyph != static_cast<char32_t>(byte)))
                bytes_[glyph] = static_cast<uint8_t>(byte);
        }
    }
    void write(const std::string& bytes) {
        for (char c : bytes) {
            uint8_t byte = static_cast<uint8_t>(c);
            bool was_pending = decoder_.pending();
            char32_t code_point = 0;
            if (!decoder_.take(byte, code_point)) {
                if (!decoder_.pending() && (was_pending || byte >= 0x80)) shown('?');
                continue;
            }
            if (was_pending && code_point < 0x80) shown('?');  // a sequence cut short
            if (code_point < 0x80) {
                ansi_.put(static_cast<uint8_t>(code_point));
                continue;
            }
            auto found = bytes_.find(code_point);
            shown(found == bytes_.end() ? '?' : found->second);
        }
    }
    int malformed = 0;  // the "?" drawn

  private:
    void shown(uint8_t byte) {
        if (byte == '?') ++malformed;
        ansi_.put(byte);
    }
    AnsiInterpreter& ansi_;
    Utf8Decoder decoder_;
    std::map<char32_t, uint8_t> bytes_;
};

// The caller's 80 by 25 ANSI screen after `bytes`, as the door's own ANSI
// interpreter draws them on a screen of its own (the whole screen its window).
class AnsiCallerScreen {
  public:
    explicit AnsiCallerScreen(const std::string& bytes) {
        AnsiInterpreter terminal(screen_);
        terminal.write(bytes);
    }

    // Columns `from` to `to` of a row, as text.
    std::string text(int row, int from = 1, int to = kScreenColumns) const {
        std::string out;
        for (int column = from; column <= to; ++column)
            out += static_cast<char>(screen_.cell(column, row).character);
        return out;
    }
    bool blank(int row, int from, int to = kScreenColumns) const {
        return text(row, from, to) == std::string(to - from + 1, ' ');
    }

  private:
    TextScreen screen_;
};
