#pragma once
// The readable sources of the game's screen files and what they become.
//
// An ANSI screen source (data/screens/NAME.ans.txt) is the screen as UTF-8
// text, one source line per screen line. "{X}" sets the foreground colour to
// X, "{X,Y}" the foreground to X and the background to Y (hexadecimal colour
// numbers in the standard PC order; backgrounds 0 to 7), and "{{" stands for a
// "{". Lines that begin with "#" are comments. The screen file starts by
// clearing the screen, turns every character into code page 437, ends every
// line with CR LF and puts the colours back to light grey on black at the end.
//
// A RIPscrip source (data/screens/NAME.rip.txt) holds one drawing command a
// line, a name and its numbers in decimal, and for the commands that carry
// text the text after the numbers; "#" starts a comment line. Each command
// becomes one RIPscrip 1.54 line beginning with "!|"; the list of commands is
// in `rip_line_from_command` below.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace screen_source {

// The characters of code page 437 from 128 to 255.
inline const char32_t kCp437High[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Decodes one UTF-8 character at `pos` and moves past it; -1 on a bad byte.
inline int32_t next_utf8(const std::string& text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t first = byte(pos);
    int extra = first < 0x80         ? 0
                : (first >> 5) == 6  ? 1
                : (first >> 4) == 14 ? 2
                : (first >> 3) == 30 ? 3
                                     : -1;
    if (extra < 0 || pos + extra >= text.size()) return -1;
    int32_t code = extra == 0 ? first : first & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b >> 6) != 2) return -1;
        code = (code << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return code;
}

// The code page 437 byte for a character, or -1 when it has none. Control
// characters have none either: a screen line holds no line ends or escapes of
// its own.
inline int cp437_byte(int32_t code) {
    if (code >= 32 && code < 127) return code;
    for (int i = 0; i < 128; ++i)
        if (static_cast<int32_t>(kCp437High[i]) == code) return 128 + i;
    return -1;
}

// The escape sequence that sets a colour pair, as the door sends it.
inline std::string ansi_colour(int foreground, int background) {
    static const char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
    std::string s = "\033[0";
    if (foreground >= 8) s += ";1";
    s += ";3";
    s += kAnsiDigit[foreground & 7];
    s += ";4";
    s += kAnsiDigit[background & 7];
    s += "m";
    return s;
}

inline int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline std::vector<std::string> source_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Builds an ANSI screen file from its source. On a fault returns false and
// names the source line in `error`.
inline bool ansi_from_source(const std::string& text, std::string& out, std::string& error) {
    out.clear();
    const std::string kStart = ansi_colour(7, 0) + "\033[2J\033[1;1H";
    int foreground = 7, background = 0;
    int line_number = 0;
    bool first = true;
    for (const std::string& line : source_lines(text)) {
        ++line_number;
        if (!line.empty() && line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line_number) + ": " + what;
            return false;
        };
        std::string bytes = first ? kStart : "";
        first = false;
        size_t pos = 0;
        while (pos < line.size()) {
            if (line.compare(pos, 2, "{{") == 0) {
                bytes += '{';
                pos += 2;
                continue;
            }
            if (line[pos] == '{') {
                size_t close = line.find('}', pos);
                if (close == std::string::npos) return fail("a colour code without its }");
                std::string code = line.substr(pos + 1, close - pos - 1);
                int fg = code.size() >= 1 ? hex_digit(code[0]) : -1;
                int bg = background;
                if (code.size() == 3 && code[1] == ',') {
                    bg = hex_digit(code[2]);
                } else if (code.size() != 1) {
                    fg = -1;
                }
                if (fg < 0 || bg < 0) return fail("colour code {" + code + "} is not {X} or {X,Y}");
                if (bg > 7) return fail("background colours run from 0 to 7");
                if (fg != foreground || bg != background) bytes += ansi_colour(fg, bg);
                foreground = fg;
                background = bg;
                pos = close + 1;
                continue;
            }
            int32_t code = next_utf8(line, pos);
            int b = code < 0 ? -1 : cp437_byte(code);
            if (b < 0) return fail("a character that code page 437 does not have");
            bytes += static_cast<char>(b);
        }
        out += bytes;
        out += "\r\n";
    }
    if (first) {
        error = "no screen lines";
        return false;
    }
    // The colours go back to normal at the end of the last line.
    out.insert(out.size() - 2, ansi_colour(7, 0));
    return true;
}

// RIPscrip's base-36 numbers, left-padded with "0" to the width.
inline std::string mega(int64_t value, int width) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    do {
        s.insert(s.begin(), digits[value % 36]);
        value /= 36;
    } while (value > 0);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

struct RipCommand {
    const char* name;
    const char* prefix;       // the command's letters after "!|"
    int numbers;              // how many numbers follow; -1: a list of x y pairs
    std::vector<int> widths;  // the meganum width of each number (default 2)
    bool text;                // ends with text and "|#"
};

// The commands a RIPscrip source may use, with the RIPscrip 1.54 command each
// one becomes.
inline const std::vector<RipCommand>& rip_commands() {
    static const std::vector<RipCommand> kCommands = {
        {"reset", "*", 0, {}, false},              // RIP_RESET_WINDOWS
        {"kill_mouse", "1K", 0, {}, false},        // RIP_KILL_MOUSE_FIELDS
        {"erase_window", "e", 0, {}, false},       // RIP_ERASE_WINDOW
        {"color", "c", 1, {}, false},              // RIP_COLOR colour
        {"fill_style", "S", 2, {}, false},         // RIP_FILL_STYLE pattern colour
        {"line_style", "=", 3, {2, 4, 2}, false},  // RIP_LINE_STYLE style pattern thickness
        {"bar", "B", 4, {}, false},                // RIP_BAR x0 y0 x1 y1
        {"rect", "R", 4, {}, false},               // RIP_RECTANGLE x0 y0 x1 y1
        {"line", "L", 4, {}, false},               // RIP_LINE x0 y0 x1 y1
        {"circle", "C", 3, {}, false},             // RIP_CIRCLE x y radius
        {"filled_oval", "o", 4, {}, false},        // RIP_FILLED_OVAL x y x-radius y-radius
        {"poly", "P", -1, {}, false},              // RIP_POLYGON points, then "|#"
        {"filled_poly", "p", -1, {}, false},       // RIP_FILL_POLYGON points, then "|#"
        {"flood", "F", 3, {}, false},              // RIP_FILL x y border colour
        {"font", "Y", 4, {}, false},               // RIP_FONT_STYLE font direction size 0
        {"text", "@", 2, {}, true},                // RIP_TEXT_XY x y text
        {"text_window",
         "w",
         6,
         {2, 2, 2, 2, 1, 1},
         false},  // RIP_TEXT_WINDOW x0 y0 x1 y1 wrap size
        // RIP_BUTTON_STYLE: width height orientation flags bevel label-colour
        // shadow-colour bright dark surface group flags2 underline corner 0.
        {"button_style", "1B", 15, {2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6}, false},
        {"no_more", "#|#|#", 0, {}, false},  // RIP_NO_MORE, closing the script
    };
    return kCommands;
}

// The key a button sends: "SPACE" or one printable character.
inline int button_key(const std::string& word) {
    if (word == "SPACE") return ' ';
    if (word.size() == 1 && word[0] > ' ' && word[0] < 127 && word[0] != '|' && word[0] != '\\' &&
        word[0] != '<' && word[0] != '>')
        return word[0];
    return -1;
}

// Texts go out unchanged, so they may not hold RIPscrip's own separators.
inline bool plain_text(const std::string& text) {
    for (char c : text)
        if (c == '|' || c == '\\' || static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) > 126)
            return false;
    return true;
}

// One source command as its RIPscrip line, or false with `error` set.
inline bool rip_line_from_command(const std::string& line, std::string& out, std::string& error) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    // "button x y KEY label": a mouse button in the current button style that
    // sends KEY when clicked, as does pressing KEY.
    if (name == "button") {
        int64_t x = -1, y = -1;
        std::string key;
        in >> x >> y >> key;
        std::string label;
        std::getline(in, label);
        if (!label.empty() && label[0] == ' ') label.erase(0, 1);
        int code = button_key(key);
        if (x < 0 || x > 1295 || y < 0 || y > 1295 || code < 0) {
            error = "button needs x and y from 0 to 1295 and a key (SPACE or one character)";
            return false;
        }
        if (!plain_text(label) || label.find("<>") != std::string::npos) {
            error = "a button label may not hold |, \\, <> or control characters";
            return false;
        }
        out = "!|1U" + mega(x, 2) + mega(y, 2) + "0000" + mega(code, 2) + "00<>" + label + "<>" +
              std::string(1, static_cast<char>(code)) + "|#";
        return true;
    }
    for (const RipCommand& command : rip_commands()) {
        if (name != command.name) continue;
        out = std::string("!|") + command.prefix;
        std::vector<int64_t> values;
        int64_t v;
        int wanted = command.numbers;
        while ((wanted < 0 || static_cast<int>(values.size()) < wanted) && in >> v)
            values.push_back(v);
        if (wanted < 0) {
            if (values.size() < 4 || values.size() % 2 != 0) {
                error = std::string(name) + " needs pairs of x and y, at least two";
                return false;
            }
            out += mega(static_cast<int64_t>(values.size() / 2), 2);
        } else if (static_cast<int>(values.size()) != wanted) {
            error = name + " needs " + std::to_string(wanted) + " numbers";
            return false;
        }
        for (size_t i = 0; i < values.size(); ++i) {
            int width = i < command.widths.size() ? command.widths[i] : 2;
            int64_t limit = 1;
            for (int d = 0; d < width; ++d) limit *= 36;
            if (values[i] < 0 || values[i] >= limit) {
                error = name + ": " + std::to_string(values[i]) + " does not fit " +
                        std::to_string(width) + " base-36 digits";
                return false;
            }
            out += mega(values[i], width);
        }
        // A list of points has no fixed end, and RIPterm drops a polygon when
        // anything else follows its points on the line, such as the colour
        // sequence the door ends every line with in ANSI mode: RIP_NO_MORE
        // closes the command.
        if (wanted < 0) out += "|#";
        std::string rest;
        in.clear();
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (command.text) {
            if (!plain_text(rest)) {
                error = "a text may not hold |, \\ or control characters";
                return false;
            }
            out += rest + "|#";
        } else if (rest.find_first_not_of(" \t") != std::string::npos) {
            error = name + ": more than " + std::to_string(values.size()) + " numbers";
            return false;
        }
        return true;
    }
    error = "unknown command '" + name + "'";
    return false;
}

// Builds a RIPscrip screen file from its source, one line per command.
inline bool rip_from_source(const std::string& text, std::string& out, std::string& error) {
    out.clear();
    int line_number = 0;
    for (const std::string& line : source_lines(text)) {
        ++line_number;
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        std::string rip;
        if (!rip_line_from_command(line, rip, error)) {
            error = "line " + std::to_string(line_number) + ": " + error;
            return false;
        }
        out += rip + "\r\n";
    }
    if (out.empty()) {
        error = "no commands";
        return false;
    }
    return true;
}

}  // namespace screen_source
