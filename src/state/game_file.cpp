#include "door/platform/files.h"
#include "state/game_state.h"

// GAMEDAT.MAP is the whole GameState, 25,500 bytes with no header: the 2,500
// squares column by column (square (x, y) at (x - 1) * 500 + (y - 1) * 10),
// then the ten player slots of 50 bytes. Integers are little-endian; the two
// strings of a slot are a length byte followed by the field's width of
// characters, of which only the first `length` mean anything.

namespace {

void put_u8(std::string& out, uint8_t value) {
    out.push_back(static_cast<char>(value));
}

void put_16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// A length byte and exactly `width` characters; a longer text keeps its first
// `width` characters, and the unused rest of the field is zeros.
void put_short_string(std::string& out, const std::string& text, size_t width) {
    size_t length = text.size() < width ? text.size() : width;
    put_u8(out, static_cast<uint8_t>(length));
    out.append(text, 0, length);
    out.append(width - length, '\0');
}

// Reads the fields of the image in order; the caller has made sure the image
// holds all 25,500 bytes.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    uint8_t u8() { return static_cast<uint8_t>(bytes_[at_++]); }
    char character() { return static_cast<char>(u8()); }
    uint16_t u16() {
        uint16_t low = u8();
        uint16_t high = u8();
        return static_cast<uint16_t>(low | (high << 8));
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    // A length byte larger than the field's width is taken as the width.
    std::string short_string(size_t width) {
        size_t length = u8();
        if (length > width) length = width;
        std::string text = bytes_.substr(at_, length);
        at_ += width;
        return text;
    }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

std::string serialise_game(const GameState& state) {
    std::string out;
    out.reserve(kGameStateBytes);
    for (const auto& column : state.map) {
        for (const MapCell& cell : column) {
            out.push_back(cell.terrain);
            out.push_back(cell.unit);
            put_u8(out, cell.owner);
            put_16(out, static_cast<uint16_t>(cell.population));
            put_16(out, static_cast<uint16_t>(cell.production));
            out.push_back(cell.cargo);
            put_u8(out, cell.moves);
            out.push_back(cell.build);
        }
    }
    for (const PlayerSlot& slot : state.players) {
        put_short_string(out, slot.name, kPlayerNameWidth);
        put_16(out, static_cast<uint16_t>(slot.social));
        put_16(out, static_cast<uint16_t>(slot.military));
        put_16(out, static_cast<uint16_t>(slot.arcane));
        put_16(out, static_cast<uint16_t>(slot.arcane_pool));
        put_short_string(out, slot.status, kPlayerStatusWidth);
        put_16(out, static_cast<uint16_t>(slot.turns_left));
        for (uint16_t part : slot.last_played) put_16(out, part);
    }
    return out;
}

bool deserialise_game(const std::string& bytes, GameState& state) {
    if (bytes.size() < static_cast<size_t>(kGameStateBytes)) return false;
    Reader in(bytes);
    for (auto& column : state.map) {
        for (MapCell& cell : column) {
            cell.terrain = in.character();
            cell.unit = in.character();
            cell.owner = in.u8();
            cell.population = in.s16();
            cell.production = in.s16();
            cell.cargo = in.character();
            cell.moves = in.u8();
            cell.build = in.character();
        }
    }
    for (PlayerSlot& slot : state.players) {
        slot.name = in.short_string(kPlayerNameWidth);
        slot.social = in.s16();
        slot.military = in.s16();
        slot.arcane = in.s16();
        slot.arcane_pool = in.s16();
        slot.status = in.short_string(kPlayerStatusWidth);
        slot.turns_left = in.s16();
        for (uint16_t& part : slot.last_played) part = in.u16();
    }
    return true;
}

GameFileResult save_game(const GameState& world, const std::string& name) {
    std::string error;
    if (!replace_file_whole(name, serialise_game(world), error))
        return GameFileResult::failed(error);
    return {};
}

// The save is the game's own file: a symbolic link in its place is refused,
// so no world is ever read from outside the game directory. Only the first
// 25,500 bytes are read; the rest of a longer file is ignored. The world is
// left as it was unless the whole record was read.
GameFileResult load_game(GameState& world, const std::string& name) {
    std::string bytes, error;
    switch (read_file_part(name, 0, kGameStateBytes, Links::kRefuse, bytes, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
            return {GameFileResult::Status::kAbsent, error};
        case ReadResult::kCannotOpen:
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            return GameFileResult::failed(error);
    }
    if (bytes.size() < static_cast<size_t>(kGameStateBytes))
        return {GameFileResult::Status::kDamaged,
                name + " is too short: " + std::to_string(bytes.size()) + " of " +
                    std::to_string(kGameStateBytes) + " bytes"};
    GameState loaded;
    deserialise_game(bytes, loaded);
    world = loaded;
    return {};
}
