#pragma once
// The RIPscrip caller's whole picture, pixel by pixel, for tests that hold two
// streams to the same picture (the full line and the compact line): RIPterm
// 1.54 reading command lines at the start of a line, each pixel keeping the
// drawings that paint it since the last one that covered it, each with the
// drawing state it was drawn in; the mouse fields; and what else the terminal
// did (text in its colours, line ends, sounds, sequences and commands the
// model here does not draw), in order; sequences are what the door's own
// parser reads as one. Two streams that leave equal RipScreens leave equal pictures on
// RIPterm, whatever the exact glyphs: a pixel shows the last drawing that
// paints it, and each drawing paints its pixels alike every time.
//
// Where a drawing may paint: texts as wide as their font's widest character
// (8 by 8 pixels a character in font 0 at size 1, scaled by the size; fonts
// 1 and 4 at sizes 1 and 2 measured in RIPterm: 20, 22, 17 and 19 pixels a
// character with 4 to spare, 28 rows), buttons 6 pixels beyond their face and
// their label, icons by their size (the game's: 20 by 18, flags 5 by 18).
// Covering: bars, icons and the faces of plain buttons; a bar's pixels are
// its fill's, and a reset leaves the fill of a bar in solid black.

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "terminal/ansi_interpreter.h"
#include "terminal/text_screen.h"

class RipScreen {
  public:
    static constexpr int kWidth = 640, kHeight = 350;

    RipScreen() : pixels_(kWidth * kHeight, pixel_id(Pixel{})) { ++tables().screens; }
    ~RipScreen() {
        // The tables are shared so that ids compare; they go with the last screen.
        if (--tables().screens == 0) tables() = Tables{};
    }
    RipScreen(const RipScreen&) = delete;
    RipScreen& operator=(const RipScreen&) = delete;

    void feed(const std::string& bytes) {
        for (char c : bytes) take(c);
    }

    // "" when the two show the same, else the first difference found. Meant
    // for two screens fed alike and compared at every wait: only the rows
    // either painted since the last comparison are looked at again.
    static std::string difference(const RipScreen& a, const RipScreen& b) {
        // Text and line ends in the same order move the text cursor alike. A
        // "!" at the start of a line that waits for what follows it counts as
        // shown: the terminal has it.
        std::string events_a = a.events_ + (a.bang_ ? "!" : "");
        std::string events_b = b.events_ + (b.bang_ ? "!" : "");
        if (events_a != events_b) return "events: " + events_a + " | " + events_b;
        if (a.fields() != b.fields()) return "mouse fields: " + a.fields() + " | " + b.fields();
        for (int y = 0; y < kHeight; ++y) {
            if (!a.dirty_rows_[y] && !b.dirty_rows_[y]) continue;
            for (int x = 0; x < kWidth; ++x) {
                int p = a.pixels_[y * kWidth + x], q = b.pixels_[y * kWidth + x];
                if (p == q && a.doings_ == b.doings_) continue;
                std::string left = a.described(p), right = b.described(q);
                if (left != right)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + left +
                           " | " + right;
            }
        }
        a.dirty_rows_.assign(kHeight, false);
        b.dirty_rows_.assign(kHeight, false);
        return "";
    }

  private:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty when x1 < x0
    };
    // The drawings that paint a pixel since it was last covered, bottom to
    // top, each with the count of the terminal's other doings before it. Each
    // pixel holds the id of its Pixel in a shared table: most pixels of a
    // picture are alike, and a drawing changes alike pixels alike.
    struct Pixel {
        int base = 0;  // that count when the pixel was last covered
        std::vector<std::pair<int, int>> marks;
        bool operator<(const Pixel& other) const {
            return std::tie(base, marks) < std::tie(other.base, other.marks);
        }
    };

    // --- reading the stream as RIPterm does (sequences as the door's parser
    // delimits them) ---
    void take(char byte) {
        AnsiEvent e = parser_.take(static_cast<uint8_t>(byte));
        if (e.kind == AnsiEvent::Kind::kNone) return;
        bool colour = e.kind == AnsiEvent::Kind::kSequence && e.byte == 'm';
        if (colour) colours_.apply(e);
        char c = static_cast<char>(e.byte);
        if (in_command_) {
            if (e.kind == AnsiEvent::Kind::kText && (c == '\r' || c == '\n')) {
                in_command_ = false;
                swallow_lf_ = c == '\r';
                line_start_ = true;
                command_line(line_);
            } else if (e.kind == AnsiEvent::Kind::kText) {
                line_ += c;
            } else if (e.kind == AnsiEvent::Kind::kShownEscape) {
                line_ += '\x1b';  // the query command is "1" and ESC
                line_ += c;
            } else if (!colour) {  // the door's colour framing is no part of a command
                line_ += "\x1b[" + *e.parameters + c;
            }
            return;
        }
        if (e.kind != AnsiEvent::Kind::kText) {
            if (bang_) {  // a "!" before a sequence is text
                bang_ = false;
                shown('!');
            }
            swallow_lf_ = false;
            if (colour) return;  // a colour keeps the start of a line
            line_start_ = false;
            if (e.kind == AnsiEvent::Kind::kShownEscape) {
                shown('\x1b');
                shown(c);
            } else {
                events_ += "[ESC[" + *e.parameters + c + "]";
                ++doings_;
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
                line_ = "!|";
                return;
            }
            line_start_ = false;
            shown('!');
        }
        if (c == '\r') {
            line_start_ = true;
        } else if (c == '\n') {
            line_start_ = true;
            shown('\n');
        } else if (c == '!' && line_start_) {
            bang_ = true;
        } else {
            line_start_ = false;
            shown(c);
        }
    }

    // Text and line ends go to the text window, which may scroll the picture;
    // text shows in the colour in force.
    void shown(char c) {
        if (colours_.attribute() != text_colour_) {
            text_colour_ = colours_.attribute();
            events_ += "{colour " + std::to_string(text_colour_) + "}";
        }
        events_ += c;
        ++doings_;
    }

    void command_line(const std::string& line) {
        std::vector<std::string> commands;
        std::string current;
        for (size_t i = 2; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                current += line[i];
                current += line[++i];
            } else if (line[i] == '|') {
                commands.push_back(current);
                current.clear();
            } else {
                current += line[i];
            }
        }
        commands.push_back(current);
        for (const std::string& command : commands) take_command(command);
    }

    static int number(const std::string& s, size_t at, size_t width) {
        int value = 0;
        for (size_t i = at; i < at + width && i < s.size(); ++i) {
            char d = s[i];
            value = value * 36 + (d >= '0' && d <= '9' ? d - '0' : d - 'A' + 10);
        }
        return value;
    }

    static int shown_length(const std::string& text) {
        int length = 0;
        for (size_t i = 0; i < text.size(); ++i, ++length)
            if (text[i] == '\\') ++i;
        return length;
    }

    // A font's character advance and rows, from its "Y" command.
    static std::pair<int, int> font_size(const std::string& y) {
        int font = number(y, 1, 2), size = number(y, 5, 2);
        if (font == 0) return {8 * size, 8 * size};
        if (font == 1) return {size == 1 ? 20 : 22, 28};
        return {size == 1 ? 17 : 19, 28};
    }

    void take_command(const std::string& c) {
        if (c == "*") {
            // The picture's ground is colour 0, as a bar in solid black leaves it.
            int ground = pixel_id(Pixel{doings_, {{id_of("fill S0100", "fill"), doings_}}});
            std::fill(pixels_.begin(), pixels_.end(), ground);
            dirty_rows_.assign(kHeight, true);
            events_ += "[reset]";
            return;
        }
        if (c == "#") return;
        if (c == "1K") {
            fields_.clear();
            return;
        }
        if (c.size() == 3 && c[0] == 'c') {
            colour_ = c;
        } else if (c.size() == 9 && c[0] == 'Y') {
            font_ = c;
        } else if (c.size() == 5 && c[0] == 'S') {
            fill_ = c;
        } else if (c.size() == 9 && c[0] == '=') {
            line_style_ = c;
        } else if (c.size() == 38 && c.rfind("1B", 0) == 0) {
            style_ = c;
        } else if (c.size() > 5 && c[0] == '@') {
            auto [advance, rows] = font_size(font_);
            int x = number(c, 1, 2), y = number(c, 3, 2);
            int spare = number(font_, 1, 2) == 0 ? 0 : 4;
            paint(c + font_, c + colour_ + font_,
                  {{x, y, x + shown_length(c.substr(5)) * advance + spare - 1, y + rows - 1}}, {});
        } else if (c.size() == 9 && (c[0] == 'B' || c[0] == 'R')) {
            int x0 = number(c, 1, 2), y0 = number(c, 3, 2), x1 = number(c, 5, 2),
                y1 = number(c, 7, 2);
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            if (c[0] == 'B') {
                // A bar's pixels are its fill's, whichever bar it is.
                paint("fill", "fill " + fill_, {}, {x0, y0, x1, y1});
            } else {
                int h = number(line_style_, 7, 2) / 2;
                paint(c + line_style_, c + colour_ + line_style_,
                      {{x0 - h, y0 - h, x1 + h, y0 + h},
                       {x0 - h, y1 - h, x1 + h, y1 + h},
                       {x0 - h, y0 - h, x0 + h, y1 + h},
                       {x1 - h, y0 - h, x1 + h, y1 + h}},
                      {});
            }
        } else if (c.size() == 7 && c[0] == 'C') {
            int x = number(c, 1, 2), y = number(c, 3, 2);
            int r = number(c, 5, 2) + 1 + number(line_style_, 7, 2) / 2;
            paint(c + line_style_, c + colour_ + line_style_, {{x - r, y - r, x + r, y + r}}, {});
        } else if (c.rfind("1I", 0) == 0 && c.size() > 11) {
            int x = number(c, 2, 2), y = number(c, 4, 2);
            bool flag = c.compare(11, 4, "TWFL") == 0;
            paint(c, c, {}, {x, y, x + (flag ? 5 : 20) - 1, y + 17});
        } else if (c.rfind("1U", 0) == 0 && c.size() > 14) {
            button(c);
        } else {
            events_ += "[" + c + "]";
            // A query (the game's sounds) paints nothing; any other command may.
            if (c.rfind("1\x1b", 0) != 0) ++doings_;
        }
    }

    void button(const std::string& c) {
        int x = number(c, 2, 2), y = number(c, 4, 2);
        int width = number(style_, 2, 2), height = number(style_, 4, 2);
        int flags = number(style_, 8, 4);
        std::string texts = c.substr(14);
        size_t first = texts.find("<>");
        std::string label = texts.substr(first + 2, texts.find("<>", first + 2) - first - 2);
        auto [advance, rows] = font_size(font_);
        int words = shown_length(label) * advance + 4;
        std::string key = c + style_ + font_;
        if ((flags & 128) != 0) {  // icon buttons: the game's icons, 20 by 18
            paint(key, key,
                  {{x - 6, y - 14, x + 20 + 12 + words, y + std::max({18, height, rows}) + 14}},
                  {});
        } else {
            int cx = x + width / 2, cy = y + height / 2;
            paint(key, key,
                  {{std::min(x - 6, cx - words / 2 - 2), std::min(y - 6, cy - rows / 2 - 4),
                    std::max(x + width + 5, cx + words / 2 + 2),
                    std::max(y + height + 5, cy + rows / 2 + 4)}},
                  {x, y, x + width - 1, y + height - 1});
        }
        if ((flags & 1024) != 0) fields_.push_back(key);
    }

    // Drawings and pixels by id, alike for every RipScreen so that ids compare.
    struct Tables {
        std::map<std::string, int> ids;
        std::vector<std::string> keys, shapes;
        std::map<Pixel, int> pixel_ids;
        std::vector<Pixel> pixels;
        int screens = 0;
    };
    static Tables& tables() {
        static Tables all;
        return all;
    }
    static int id_of(const std::string& key, const std::string& shape) {
        Tables& d = tables();
        auto found = d.ids.find(key);
        if (found != d.ids.end()) return found->second;
        int id = static_cast<int>(d.keys.size());
        d.ids[key] = id;
        d.keys.push_back(key);
        d.shapes.push_back(shape);
        return id;
    }
    static int pixel_id(const Pixel& pixel) {
        Tables& d = tables();
        auto found = d.pixel_ids.find(pixel);
        if (found != d.pixel_ids.end()) return found->second;
        int id = static_cast<int>(d.pixels.size());
        d.pixel_ids[pixel] = id;
        d.pixels.push_back(pixel);
        return id;
    }

    // A drawing paints `marks` (its own pixels over what is there) and covers
    // `cover` whole. Pixels it paints again lose their earlier painting of
    // the same shape: it paints the same pixels.
    void paint(const std::string& shape, const std::string& key, const std::vector<Rect>& marks,
               Rect cover) {
        int id = id_of(key, shape);
        auto each = [this](Rect r, auto&& f) {
            for (int y = std::max(r.y0, 0); y <= std::min(r.y1, kHeight - 1); ++y) {
                dirty_rows_[y] = true;
                for (int x = std::max(r.x0, 0); x <= std::min(r.x1, kWidth - 1); ++x) f(x, y);
            }
        };
        std::map<int, int> painted;  // a pixel as it was -> as this drawing leaves it
        for (const Rect& r : marks)
            each(r, [&](int x, int y) {
                int& at = pixels_[y * kWidth + x];
                auto known = painted.find(at);
                if (known == painted.end()) {
                    Pixel p = tables().pixels[at];
                    const std::vector<std::string>& shapes = tables().shapes;
                    std::erase_if(p.marks,
                                  [&](const auto& old) { return shapes[old.first] == shape; });
                    p.marks.push_back({id, doings_});
                    known = painted.emplace(at, pixel_id(p)).first;
                }
                at = known->second;
            });
        int covered = pixel_id(Pixel{doings_, {{id, doings_}}});
        each(cover, [&](int x, int y) { pixels_[y * kWidth + x] = covered; });
    }

    // A pixel as the drawings over it, "?" where the terminal did something
    // else in between (text, a command not drawn here): that may have painted it.
    std::string described(int pixel) const {
        const Pixel& p = tables().pixels[pixel];
        std::string text;
        int seen = p.base;
        for (const auto& [id, before] : p.marks) {
            if (before > seen) text += "?";
            seen = before;
            text += "{" + tables().keys[id] + "}";
        }
        if (doings_ > seen) text += "?";
        return text;
    }

    std::string fields() const {
        std::vector<std::string> sorted = fields_;
        std::sort(sorted.begin(), sorted.end());
        std::string text;
        for (const std::string& f : sorted) text += "{" + f + "}";
        return text;
    }

    AnsiParser parser_;
    TextScreen scratch_;
    AnsiInterpreter colours_{scratch_};
    int text_colour_ = -1;
    std::vector<int> pixels_;
    mutable std::vector<bool> dirty_rows_ = std::vector<bool>(kHeight, true);
    std::vector<std::string> fields_;
    std::string events_;
    int doings_ = 0;  // text shown and commands not drawn here, so far
    std::string colour_, font_, fill_, line_style_, style_;
    bool line_start_ = true, bang_ = false, in_command_ = false, swallow_lf_ = false;
    std::string line_;
};
