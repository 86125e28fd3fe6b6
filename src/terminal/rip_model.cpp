#include "terminal/rip_model.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 350;

// Pixels from (x0, y0) to (x1, y1), both included.
struct Rect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

Rect on_picture(Rect r) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, kPictureWidth - 1);
    r.y1 = std::min(r.y1, kPictureHeight - 1);
    return r;
}

bool meet(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.empty() || (!outer.empty() && inner.x0 >= outer.x0 && inner.x1 <= outer.x1 &&
                             inner.y0 >= outer.y0 && inner.y1 <= outer.y1);
}

long pixels_in(const Rect& r) {
    return r.empty() ? 0 : static_cast<long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
}

Rect joined(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A RIPscrip number: `width` digits "0"-"9" and "A"-"Z" from `at`.
bool read_meganum(const std::string& text, size_t at, size_t width, int& value) {
    if (at + width > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + width; ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        value = value * 36 + digit;
    }
    return true;
}

std::string meganum2(int value) {
    constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    value = std::clamp(value, 0, 36 * 36 - 1);
    return {kDigits[value / 36], kDigits[value % 36]};
}

// The characters a text shows: "\" and the character after it are one.
int shown_length(const std::string& text) {
    int length = 0;
    for (size_t i = 0; i < text.size(); ++i, ++length)
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
    return length;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The parts of the drawing state, each kept as the command that set it ("c0E",
// "Y04000200", ...); "" when it is not known.
enum Part { kColour, kFont, kFill, kLine, kButtonStyle, kParts };
using DrawState = std::array<std::string, kParts>;

// The one write mode the model follows: a drawing replaces the pixels it
// paints. RIPterm starts in it and the game never changes it.
const std::string kCopyMode = "W00";

// A font as RIPterm 1.54 draws it: the widest character's advance and the
// rows below the text's y that it may paint. Font 0 is the 8 by 8 bitmap font
// scaled; fonts 1 (Triplex) and 4 (Gothic) at sizes 1 and 2 were measured on
// every printable character, with a pixel to spare.
struct FontBox {
    int advance;
    int height;
};

std::optional<FontBox> font_box(const std::string& font_command) {
    int font, direction, size;
    if (!read_meganum(font_command, 1, 2, font) || !read_meganum(font_command, 3, 2, direction) ||
        !read_meganum(font_command, 5, 2, size) || direction != 0)
        return std::nullopt;
    if (font == 0 && size >= 1 && size <= 10) return FontBox{8 * size, 8 * size};
    if (font == 1 && size == 1) return FontBox{20, 28};
    if (font == 1 && size == 2) return FontBox{22, 28};
    if (font == 4 && size == 1) return FontBox{17, 28};
    if (font == 4 && size == 2) return FontBox{19, 28};
    return std::nullopt;
}

// Where a text of `length` characters at (x, y) may paint.
Rect text_box(int x, int y, int length, const FontBox& font, int spare) {
    if (length == 0) return {};
    return on_picture({x, y, x + length * font.advance + spare - 1, y + font.height - 1});
}

enum class Drawing { kText, kBar, kOutline, kCircle, kIcon, kButton };

// One drawing in a picture.
struct Item {
    Drawing what = Drawing::kText;
    std::string command;      // as it is sent, without "|"
    DrawState state;          // the parts of the drawing state it is drawn with
    std::string key;          // command and state: equal keys paint equal pixels
    std::string shape;        // the key less the colour: equal shapes paint the same pixels
    std::vector<Rect> paint;  // where it may paint
    Rect opaque;              // where it surely paints every pixel
    int solid_colour = -1;    // a bar in a solid fill: its colour
    bool field = false;       // a button that answers the mouse
    Rect face;                // a button's face: where the mouse finds it
    size_t key_hash = 0, shape_hash = 0;
};

bool same_key(const Item& a, const Item& b) {
    return a.key_hash == b.key_hash && a.key == b.key;
}
bool same_shape(const Item& a, const Item& b) {
    return a.shape_hash == b.shape_hash && a.shape == b.shape;
}

// Drawings are shared between the pictures and the held steps: a picture is
// copied whole at every wait.
using Drawn = std::shared_ptr<const Item>;

// A drawing where a picture holds it, and the held step that drew it (-1:
// drawn before them).
struct Placed {
    Drawn drawn;
    int step = -1;
    const Item& operator*() const { return *drawn; }
    const Item* operator->() const { return drawn.get(); }
};

bool overlap(const Item& a, const Item& b) {
    for (const Rect& p : a.paint)
        for (const Rect& q : b.paint)
            if (meet(p, q)) return true;
    return false;
}

bool paints_into(const Item& item, const Rect& r) {
    for (const Rect& p : item.paint)
        if (meet(p, r)) return true;
    return false;
}

// The bytes of the line that draws the item as the full line sends it.
size_t line_bytes(const Item& item) {
    bool closed = item.what == Drawing::kText || item.what == Drawing::kButton;
    return 2 + item.command.size() + (closed ? 2 : 0) + 2;
}

// The mouse fields in force: known exactly after "|1K"; after a reset or
// before anything, some unknown set (which `epoch` names) and the buttons since.
struct Fields {
    bool known = false;
    int epoch = 0;
    std::vector<Drawn> buttons;
};

bool same_fields(const Fields& a, const Fields& b) {
    if (a.known != b.known || (!a.known && a.epoch != b.epoch)) return false;
    if (a.buttons.size() != b.buttons.size()) return false;
    std::vector<std::string> ka, kb;
    for (const Drawn& i : a.buttons) ka.push_back(i->key);
    for (const Drawn& i : b.buttons) kb.push_back(i->key);
    std::sort(ka.begin(), ka.end());
    std::sort(kb.begin(), kb.end());
    return ka == kb;
}

struct Picture {
    std::vector<Placed> items;  // bottom to top
    Fields fields;
    DrawState state;
};

// One command as the model reads it.
enum class Command { kState, kKillFields, kDrawing, kReset, kNoMore, kQuery, kUnknown };

// The commands of a line "!|a|b|c": split at each "|" that no "\" escapes.
std::vector<std::string> commands_of(const std::string& line) {
    std::vector<std::string> commands;
    std::string current;
    for (size_t i = 2; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            current += c;
            current += line[++i];
        } else if (c == '|') {
            commands.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    commands.push_back(current);
    return commands;
}

bool all_meganum(const std::string& command, size_t from, size_t to) {
    int value;
    for (size_t at = from; at < to; ++at)
        if (!read_meganum(command, at, 1, value)) return false;
    return true;
}

// The part of the drawing state a state command sets, or kParts when it is none.
Part part_set_by(const std::string& command) {
    if (command.size() == 3 && command[0] == 'c' && all_meganum(command, 1, 3)) return kColour;
    if (command.size() == 9 && command[0] == 'Y' && all_meganum(command, 1, 9)) return kFont;
    if (command.size() == 5 && command[0] == 'S' && all_meganum(command, 1, 5)) return kFill;
    if (command.size() == 9 && command[0] == '=' && all_meganum(command, 1, 9)) return kLine;
    if (command.size() == 38 && command.rfind("1B", 0) == 0 && all_meganum(command, 2, 38))
        return kButtonStyle;
    return kParts;
}

class Reader {
  public:
    explicit Reader(const std::vector<RipIconSize>& icons) : icons_(icons) {}

    Command kind(const std::string& command) const {
        if (command == "*") return Command::kReset;
        if (command == "#") return Command::kNoMore;
        if (command == "1K") return Command::kKillFields;
        if (command == kCopyMode || part_set_by(command) != kParts) return Command::kState;
        if (command.size() >= 2 && command[0] == '1' && command[1] == '\x1b')
            return Command::kQuery;
        if (!command.empty() &&
            (command[0] == '@' || command[0] == 'B' || command[0] == 'R' || command[0] == 'C' ||
             command.rfind("1I", 0) == 0 || command.rfind("1U", 0) == 0))
            return Command::kDrawing;
        return Command::kUnknown;
    }

    // The drawing a command makes in the drawing state `state`; none when the
    // command is no drawing the model follows, or its size is not known.
    std::optional<Item> drawing(const std::string& command, const DrawState& state) const {
        Item item;
        item.command = command;
        // A text variable ("$DATE$") shows as RIPterm fills it in, at a width
        // the model does not know.
        if (command.find('$') != std::string::npos) return std::nullopt;
        bool made = false;
        if (command.size() >= 5 && command[0] == '@') {
            made = text(item, state);
        } else if (command.size() == 9 && command[0] == 'B') {
            made = bar(item, state);
        } else if (command.size() == 9 && command[0] == 'R') {
            made = outline(item, state);
        } else if (command.size() == 7 && command[0] == 'C') {
            made = circle(item, state);
        } else if (command.size() >= 12 && command.rfind("1I", 0) == 0) {
            made = icon(item);
        } else if (command.size() >= 16 && command.rfind("1U", 0) == 0) {
            made = button(item, state);
        }
        if (!made) return std::nullopt;
        for (int part = 0; part < kParts; ++part) {
            item.key += '\n';
            item.key += item.state[part];
            if (part != kColour) {
                item.shape += '\n';
                item.shape += item.state[part];
            }
        }
        item.key = item.command + item.key;
        item.shape = item.command + item.shape;
        item.key_hash = std::hash<std::string>()(item.key);
        item.shape_hash = std::hash<std::string>()(item.shape);
        return item;
    }

  private:
    bool text(Item& item, const DrawState& state) const {
        int x, y;
        std::optional<FontBox> font = font_box(state[kFont]);
        if (!font || state[kColour].empty() || !read_meganum(item.command, 1, 2, x) ||
            !read_meganum(item.command, 3, 2, y))
            return false;
        item.what = Drawing::kText;
        item.state[kColour] = state[kColour];
        item.state[kFont] = state[kFont];
        // The stroked fonts' characters differ in width; each is counted as
        // wide as the widest, with a few pixels to spare.
        int spare = state[kFont].rfind("Y00", 0) == 0 ? 0 : 4;
        item.paint = {text_box(x, y, shown_length(item.command.substr(5)), *font, spare)};
        return true;
    }

    static bool corners(const std::string& command, Rect& r) {
        if (!read_meganum(command, 1, 2, r.x0) || !read_meganum(command, 3, 2, r.y0) ||
            !read_meganum(command, 5, 2, r.x1) || !read_meganum(command, 7, 2, r.y1))
            return false;
        if (r.x0 > r.x1) std::swap(r.x0, r.x1);
        if (r.y0 > r.y1) std::swap(r.y0, r.y1);
        return true;
    }

    // Half the line's thickness beyond its centre: 0 for thickness 1, 1 for 3.
    static bool half_thickness(const std::string& line, int& half) {
        int thickness;
        if (line.empty() || !read_meganum(line, 7, 2, thickness)) return false;
        if (thickness != 1 && thickness != 3) return false;
        half = thickness / 2;
        return true;
    }

    static bool bar(Item& item, const DrawState& state) {
        Rect r;
        int pattern, colour;
        if (state[kFill].empty() || !corners(item.command, r) ||
            !read_meganum(state[kFill], 1, 2, pattern) || !read_meganum(state[kFill], 3, 2, colour))
            return false;
        item.what = Drawing::kBar;
        item.state[kFill] = state[kFill];
        item.opaque = on_picture(r);
        item.paint = {item.opaque};
        if (pattern == 1) item.solid_colour = colour;
        return true;
    }

    static bool outline(Item& item, const DrawState& state) {
        Rect r;
        int h;
        if (state[kColour].empty() || !half_thickness(state[kLine], h) || !corners(item.command, r))
            return false;
        item.what = Drawing::kOutline;
        item.state[kColour] = state[kColour];
        item.state[kLine] = state[kLine];
        item.paint = {on_picture({r.x0 - h, r.y0 - h, r.x1 + h, r.y0 + h}),
                      on_picture({r.x0 - h, r.y1 - h, r.x1 + h, r.y1 + h}),
                      on_picture({r.x0 - h, r.y0 - h, r.x0 + h, r.y1 + h}),
                      on_picture({r.x1 - h, r.y0 - h, r.x1 + h, r.y1 + h})};
        return true;
    }

    static bool circle(Item& item, const DrawState& state) {
        int x, y, radius, h;
        if (state[kColour].empty() || !half_thickness(state[kLine], h) ||
            !read_meganum(item.command, 1, 2, x) || !read_meganum(item.command, 3, 2, y) ||
            !read_meganum(item.command, 5, 2, radius))
            return false;
        item.what = Drawing::kCircle;
        item.state[kColour] = state[kColour];
        item.state[kLine] = state[kLine];
        int reach = radius + 1 + h;
        item.paint = {on_picture({x - reach, y - reach, x + reach, y + reach})};
        return true;
    }

    const RipIconSize* icon_size(std::string name) const {
        name = upper(name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ICN") == 0)
            name.resize(name.size() - 4);
        for (const RipIconSize& size : icons_)
            if (upper(size.name) == name) return &size;
        return nullptr;
    }

    // "1I", x, y, mode "00" (copy), clipboard, reserved, the file name.
    bool icon(Item& item) const {
        int x, y;
        const RipIconSize* size = icon_size(item.command.substr(11));
        if (size == nullptr || item.command.compare(6, 2, "00") != 0 ||
            !read_meganum(item.command, 2, 2, x) || !read_meganum(item.command, 4, 2, y) ||
            !all_meganum(item.command, 8, 11))
            return false;
        item.what = Drawing::kIcon;
        item.opaque = on_picture({x, y, x + size->width - 1, y + size->height - 1});
        item.paint = {item.opaque};
        return true;
    }

    // "1U", x0, y0, "0000" (the style's size), hot key, flags "0", reserved,
    // then "icon<>label<>host text". Plain buttons and icon buttons outside any
    // group; the label is drawn in the font in force.
    bool button(Item& item, const DrawState& state) const {
        const std::string& style = state[kButtonStyle];
        const std::string& c = item.command;
        std::optional<FontBox> font = font_box(state[kFont]);
        int x, y, hot_key, width, height, flags, group;
        if (style.empty() || !font || !read_meganum(c, 2, 2, x) || !read_meganum(c, 4, 2, y) ||
            c.compare(6, 4, "0000") != 0 || !read_meganum(c, 10, 2, hot_key) ||
            c.compare(12, 1, "0") != 0 || !read_meganum(style, 2, 2, width) ||
            !read_meganum(style, 4, 2, height) || !read_meganum(style, 8, 4, flags) ||
            !read_meganum(style, 24, 2, group) || group != 0)
            return false;
        std::string texts = c.substr(14);
        size_t first = texts.find("<>");
        if (first == std::string::npos) return false;
        size_t second = texts.find("<>", first + 2);
        std::string label = texts.substr(
            first + 2, second == std::string::npos ? std::string::npos : second - first - 2);
        int label_width = shown_length(label) * font->advance + 4;
        constexpr int kPlain = 256, kIconButton = 128, kMouse = 1024;
        // Bevels, the recess and the label's shadow reach 5 pixels beyond the face.
        constexpr int kBorder = 6;
        if ((flags & kIconButton) != 0) {
            const RipIconSize* size = icon_size(texts.substr(0, first));
            if (size == nullptr) return false;
            int tall = std::max({size->height, height, font->height});
            item.paint = {
                on_picture({x - kBorder, y - kBorder - 8,
                            x + size->width + 2 * kBorder + label_width, y + tall + kBorder + 8})};
        } else if ((flags & kPlain) != 0) {
            int centre_x = x + width / 2, centre_y = y + height / 2;
            Rect face = {x, y, x + width - 1, y + height - 1};
            Rect around = {x - kBorder, y - kBorder, x + width + kBorder - 1,
                           y + height + kBorder - 1};
            Rect words = {centre_x - label_width / 2 - 2, centre_y - font->height / 2 - 4,
                          centre_x + label_width / 2 + 2, centre_y + font->height / 2 + 4};
            item.paint = {on_picture(joined(around, words))};
            item.opaque = on_picture(face);
        } else {
            return false;
        }
        item.what = Drawing::kButton;
        item.face = on_picture({x, y, x + width - 1, y + height - 1});
        item.state[kFont] = state[kFont];
        item.state[kButtonStyle] = style;
        item.field = (flags & kMouse) != 0;
        return true;
    }

    const std::vector<RipIconSize>& icons_;
};

// Adds a drawing on top: what it covers whole, or paints again the same, goes.
void add(Picture& picture, const Drawn& item, int step, std::vector<bool>* alive) {
    if (item->field) picture.fields.buttons.push_back(item);
    if (item->paint.empty() || item->paint[0].empty()) return;
    std::erase_if(picture.items, [&](const Placed& old) {
        bool gone = same_shape(*old, *item);
        if (!gone && !item->opaque.empty()) {
            gone = true;
            for (const Rect& p : old->paint) gone = gone && inside(p, item->opaque);
        }
        if (gone && alive != nullptr && old.step >= 0) (*alive)[old.step] = false;
        return gone;
    });
    picture.items.push_back({item, step});
}

// Sends drawings to the caller, each with the parts of the drawing state it
// needs that the caller does not have.
struct Sender {
    DrawState state;
    std::string out;

    void line(const std::string& commands) { out += "!" + commands + "\r\n"; }
    void draw(const Item& item) {
        std::string commands;
        for (int part = 0; part < kParts; ++part) {
            if (item.state[part].empty() || item.state[part] == state[part]) continue;
            commands += "|" + item.state[part];
            state[part] = item.state[part];
        }
        commands += "|" + item.command;
        if (item.what == Drawing::kText || item.what == Drawing::kButton) commands += "|#";
        line(commands);
    }
    void bar(const Rect& r, const std::string& fill) {
        std::string commands;
        if (state[kFill] != fill) commands += "|" + fill;
        state[kFill] = fill;
        commands += "|B" + meganum2(r.x0) + meganum2(r.y0) + meganum2(r.x1) + meganum2(r.y1);
        line(commands);
    }
};

// What the picture's ground is after a reset: colour 0, black.
const std::string kBlackFill = "S0100";

}  // namespace

struct RipModel::State {
    std::vector<RipIconSize> icons;
    bool following = false;
    // The last write mode the full line set is the one the model follows.
    bool copy_mode = true;
    Picture target;  // as the full line would have left it
    Picture caller;  // as the caller has it
    // The full line's drawings and mouse-field kills since the last wait, and
    // whether each drawing still stands in the target.
    struct Step {
        Command kind;
        Drawn item;
    };
    std::vector<Step> held;
    std::vector<bool> alive;
    int next_epoch = 1;
    size_t changing = 0;

    // Applies a line's commands to the target, holding them for the caller
    // when `hold`; false, with nothing applied, when one is not followed.
    bool follow(const std::vector<std::string>& commands, bool hold);
    void reset(Picture& picture);
    void catch_up(std::string& out);
    void send_drawing_state(std::string& out);
    void send_as_it_came(const std::string& line, std::string& out);
    std::string replayed(DrawState& state) const;
    bool repaired(std::string& out, DrawState& state) const;
};

void RipModel::State::reset(Picture& picture) {
    picture.items.clear();
    picture.fields = Fields{false, next_epoch, {}};
    for (std::string& part : picture.state) part.clear();
}

bool RipModel::State::follow(const std::vector<std::string>& commands, bool hold) {
    Reader read(icons);
    // A first pass on a copy of the state: the line is followed whole or not at all.
    DrawState state = target.state;
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string& command = commands[i];
        switch (read.kind(command)) {
            case Command::kState:
                if (command != kCopyMode) state[part_set_by(command)] = command;
                break;
            case Command::kDrawing:
                if (!copy_mode || !read.drawing(command, state)) return false;
                break;
            case Command::kReset:
                for (std::string& part : state) part.clear();
                break;
            case Command::kNoMore:
                // RIPterm may show what follows it on the line as text.
                if (i + 1 != commands.size()) return false;
                break;
            case Command::kQuery:
                // A query acts at once (the game's sounds): it is never held.
                if (hold) return false;
                break;
            case Command::kKillFields:
                break;
            case Command::kUnknown:
                return false;
        }
    }
    for (const std::string& command : commands) {
        switch (read.kind(command)) {
            case Command::kState:
                if (command != kCopyMode) target.state[part_set_by(command)] = command;
                break;
            case Command::kKillFields:
                target.fields = Fields{true, 0, {}};
                if (hold) {
                    held.push_back({Command::kKillFields, nullptr});
                    alive.push_back(true);
                }
                break;
            case Command::kReset:
                ++next_epoch;
                reset(target);
                break;
            case Command::kDrawing: {
                Drawn item = std::make_shared<const Item>(*read.drawing(command, target.state));
                int step = -1;
                if (hold) {
                    step = static_cast<int>(held.size());
                    held.push_back({Command::kDrawing, item});
                    alive.push_back(true);
                }
                add(target, item, step, hold ? &alive : nullptr);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

RipModel::RipModel() : state_(std::make_unique<State>()) {}
RipModel::~RipModel() = default;
RipModel::RipModel(RipModel&&) noexcept = default;
RipModel& RipModel::operator=(RipModel&&) noexcept = default;

void RipModel::set_icon_sizes(std::vector<RipIconSize> sizes) {
    state_->icons = std::move(sizes);
}

bool RipModel::following() const {
    return state_->following;
}

size_t RipModel::changing_bytes() const {
    return state_->changing;
}

void RipModel::lose_track(std::string& out) {
    if (!state_->following) return;
    state_->catch_up(out);
    state_->send_drawing_state(out);
    state_->following = false;
}

void RipModel::catch_up(std::string& out) {
    state_->catch_up(out);
}

// The parts of the full line's drawing state the caller does not have: what
// goes out as it came was written for them.
void RipModel::State::send_drawing_state(std::string& out) {
    std::string commands;
    for (int part = 0; part < kParts; ++part)
        if (!target.state[part].empty() && target.state[part] != caller.state[part])
            commands += "|" + target.state[part];
    if (!commands.empty()) out += "!" + commands + "\r\n";
    caller.state = target.state;
}

// A line that goes out as it came, after everything held and with the
// drawing state it was written for.
void RipModel::State::send_as_it_came(const std::string& line, std::string& out) {
    if (following) {
        catch_up(out);
        send_drawing_state(out);
    }
    out += line + "\r\n";
}

void RipModel::take_line(const std::string& line, std::string& out) {
    State& s = *state_;
    std::vector<std::string> commands = commands_of(line);
    for (const std::string& command : commands)
        if (command.size() == 3 && command[0] == 'W') s.copy_mode = command == kCopyMode;
    auto reset_at = std::find(commands.rbegin(), commands.rend(), "*");
    bool resets = reset_at != commands.rend();
    if (s.following && !resets && s.follow(commands, true)) return;
    if (s.following && resets && same_fields(s.target.fields, s.caller.fields)) {
        // What is held before a reset need not go: the reset clears the
        // picture and the model forgets the drawing state.
        s.held.clear();
        s.alive.clear();
        s.target = s.caller;
    }
    s.send_as_it_came(line, out);
    // The line went out whole: both pictures take it alike.
    if (s.following) {
        s.following = s.follow(commands, false);
    } else if (resets) {
        // What stands before the last reset was not followed; from it on, it may be.
        std::vector<std::string> from_reset(reset_at.base() - 1, commands.end());
        s.following = s.follow(from_reset, false);
    }
    if (s.following) s.caller = s.target;
}

void RipModel::State::catch_up(std::string& out) {
    if (!following || held.empty()) return;
    std::unordered_set<std::string_view> shown;
    for (const Placed& item : caller.items) shown.insert(item->key);
    for (const Placed& item : target.items)
        if (shown.count(item->key) == 0) changing += line_bytes(*item);
    DrawState replay_state, repair_state;
    std::string replay = replayed(replay_state);
    std::string repair;
    if (repaired(repair, repair_state) && repair.size() < replay.size()) {
        out += repair;
        caller.state = repair_state;
    } else {
        out += replay;
        caller.state = replay_state;
    }
    for (Placed& item : target.items) item.step = -1;
    DrawState state = caller.state;
    caller = target;
    caller.state = state;
    held.clear();
    alive.clear();
}

// The held lines again, less the drawings covered later and those that would
// draw what already stands on top; every mouse-field kill and button stays.
std::string RipModel::State::replayed(DrawState& state) const {
    Sender sender{caller.state, ""};
    Picture now = caller;
    for (size_t i = 0; i < held.size(); ++i) {
        const Step& step = held[i];
        if (step.kind == Command::kKillFields) {
            sender.line("|1K");
            now.fields = Fields{true, 0, {}};
            continue;
        }
        const Item& item = *step.item;
        if (!item.field) {
            if (!alive[i]) continue;
            auto same = std::find_if(now.items.begin(), now.items.end(),
                                     [&](const Placed& shown) { return same_key(*shown, item); });
            bool on_top = same != now.items.end() &&
                          std::none_of(same + 1, now.items.end(),
                                       [&](const Placed& above) { return overlap(*above, item); });
            if (on_top) continue;
        }
        sender.draw(item);
        add(now, step.item, -1, nullptr);
    }
    state = sender.state;
    return sender.out;
}

// Where the pictures differ, a bar in the colour of the ground there, and the
// target's drawings that touch it or lie over those; false when the target's
// mouse fields cannot be made again.
bool RipModel::State::repaired(std::string& out, DrawState& state) const {
    const std::vector<Placed>& items = target.items;
    const size_t n = items.size();
    // The comparisons grow with the square of the drawings: a picture of
    // more than the game ever draws goes by the held lines alone.
    constexpr size_t kMostDrawings = 1000;
    if (n > kMostDrawings || caller.items.size() > kMostDrawings) return false;
    std::unordered_map<std::string_view, size_t> in_caller;
    for (size_t k = 0; k < caller.items.size(); ++k) in_caller[caller.items[k]->key] = k;
    std::unordered_set<std::string_view> in_target;
    std::vector<long> caller_at(n, -1);
    // Where the caller's picture shows what the target's does not: it is
    // barred, and drawn again. A drawing only the target has is simply drawn.
    std::vector<Rect> damage;
    std::vector<bool> fresh(n, false);
    auto damaged = [&](const Item& item) {
        damage.insert(damage.end(), item.paint.begin(), item.paint.end());
    };
    for (size_t k = 0; k < n; ++k) {
        in_target.insert(items[k]->key);
        auto found = in_caller.find(items[k]->key);
        if (found == in_caller.end()) {
            fresh[k] = true;
        } else {
            caller_at[k] = static_cast<long>(found->second);
        }
    }
    for (const Placed& item : caller.items)
        if (in_target.count(item->key) == 0) damaged(*item);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (caller_at[i] >= 0 && caller_at[j] >= 0 && caller_at[i] > caller_at[j] &&
                overlap(*items[i], *items[j])) {
                damaged(*items[i]);
                damaged(*items[j]);
            }

    bool new_fields = !same_fields(target.fields, caller.fields);
    std::vector<const Item*> unseen_buttons;  // fields whose buttons the picture no longer shows
    bool fields_planned = false;
    std::vector<bool> redraw(n, false);
    std::vector<std::pair<Rect, std::string>> bars;
    for (;;) {
        // Damage that overlaps is repaired as one where that bars no more
        // pixels than apart (two texts at one place, not the four sides of
        // an outline).
        std::vector<Rect> areas;
        for (const Rect& d : damage) {
            if (d.empty()) continue;
            Rect area = d;
            for (bool merged = true; merged;) {
                merged = false;
                for (size_t a = 0; a < areas.size(); ++a) {
                    Rect both = joined(area, areas[a]);
                    if (meet(areas[a], area) &&
                        pixels_in(both) <= pixels_in(area) + pixels_in(areas[a])) {
                        area = both;
                        areas.erase(areas.begin() + static_cast<long>(a));
                        merged = true;
                        break;
                    }
                }
            }
            areas.push_back(area);
        }
        redraw = fresh;
        bars.clear();
        for (const Rect& area : areas) {
            // The topmost drawing that covers the area whole is its ground.
            long ground = -1;
            for (long k = static_cast<long>(n) - 1; k >= 0; --k)
                if (!items[k]->opaque.empty() && inside(area, items[k]->opaque)) {
                    ground = k;
                    break;
                }
            if (ground < 0) {
                bars.push_back({area, kBlackFill});
            } else if (items[ground]->solid_colour >= 0) {
                bars.push_back({area, items[ground]->state[kFill]});
            } else {
                redraw[ground] = true;
            }
            for (size_t k = static_cast<size_t>(ground + 1); k < n; ++k)
                if (paints_into(*items[k], area)) redraw[k] = true;
        }
        if (fields_planned) {
            for (const Drawn& button : target.fields.buttons)
                for (size_t k = 0; k < n; ++k)
                    if (same_key(*items[k], *button)) redraw[k] = true;
        }
        // What lies over a drawing that is drawn again is drawn again too.
        for (size_t k = 0; k < n; ++k)
            if (redraw[k])
                for (size_t m = k + 1; m < n; ++m)
                    if (!redraw[m] && overlap(*items[k], *items[m])) redraw[m] = true;
        bool button_again = false;
        for (size_t k = 0; k < n; ++k)
            button_again = button_again || (redraw[k] && items[k]->field);
        if (!(new_fields || button_again) || fields_planned) break;
        // A button drawn again makes its field again: every field is made anew.
        // Fields that overlap may answer in the order they were made: the
        // held lines say that best.
        if (!target.fields.known) return false;
        const std::vector<Drawn>& buttons = target.fields.buttons;
        for (size_t a = 0; a < buttons.size(); ++a)
            for (size_t b = a + 1; b < buttons.size(); ++b)
                if (same_key(*buttons[a], *buttons[b]) || meet(buttons[a]->face, buttons[b]->face))
                    return false;
        for (const Drawn& button : buttons) {
            bool shown = std::any_of(items.begin(), items.end(),
                                     [&](const Placed& item) { return same_key(*item, *button); });
            if (!shown) {
                unseen_buttons.push_back(button.get());
                damaged(*button);
            }
        }
        fields_planned = true;
    }

    Sender sender{caller.state, ""};
    if (fields_planned) {
        sender.line("|1K");
        for (const Item* button : unseen_buttons) sender.draw(*button);
    }
    for (const auto& [area, fill] : bars) sender.bar(area, fill);
    for (size_t k = 0; k < n; ++k)
        if (redraw[k]) sender.draw(*items[k]);
    out = sender.out;
    state = sender.state;
    return true;
}
