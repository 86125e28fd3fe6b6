// Any byte stream from a caller's telnet client, read in two pieces split where
// the first byte says, by a door that made its offers at the start or not (the
// first byte's top bit): the caller's bytes and the answers are the same as when
// it arrives whole, the caller never gets more bytes than were sent, and every
// answer is one whole three-byte negotiation command. What the game sends,
// escaped as the negotiation left the door (BINARY or not), reads back as
// itself but for the second halves of line ends.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/platform/telnet_filter.h"

namespace {

const uint8_t* bytes_of(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Every answer is IAC and a verb, then the option.
void check_replies(const std::string& replies) {
    if (replies.size() % 3 != 0) std::abort();
    for (size_t i = 0; i < replies.size(); i += 3) {
        uint8_t verb = static_cast<uint8_t>(replies[i + 1]);
        if (static_cast<uint8_t>(replies[i]) != kTelnetIac || verb < kTelnetWill) std::abort();
    }
}

// What a receiving filter makes of the game's bytes: a LF after a CR is the
// second half of the line end, and in BINARY a NUL after a CR too (in text
// the door sends that NUL after a NUL of its own).
std::string read_back(const std::string& game, bool binary) {
    std::string out;
    bool after_cr = false;
    for (char c : game) {
        if (after_cr && (c == '\n' || (binary && c == '\0'))) {
            after_cr = false;
            continue;
        }
        out += c;
        after_cr = c == '\r';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool offered = (data[0] & 0x80) != 0;
    size_t split = (data[0] & 0x7F) % size;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;
    if (split > length) split = length;

    TelnetFilter whole;
    std::string opening;
    if (offered) telnet_offer(whole, opening);
    std::string whole_data, whole_replies;
    telnet_receive(whole, stream, length, whole_data, whole_replies);

    TelnetFilter pieces;
    std::string piece_data, piece_replies;
    if (offered) telnet_offer(pieces, piece_data);
    piece_data.clear();
    telnet_receive(pieces, stream, split, piece_data, piece_replies);
    telnet_receive(pieces, stream + split, length - split, piece_data, piece_replies);

    if (whole_data != piece_data || whole_replies != piece_replies) std::abort();
    if (whole_data.size() > length) std::abort();
    check_replies(opening);
    check_replies(whole_replies);

    std::string wire;
    telnet_escape(whole, bytes_of(whole_data), whole_data.size(), wire);
    TelnetFilter back;
    std::string unescaped, no_replies;
    telnet_receive(back, bytes_of(wire), wire.size(), unescaped, no_replies);
    bool binary = whole.door_performs[kTelnetOptionBinary];
    if (!no_replies.empty() || unescaped != read_back(whole_data, binary)) std::abort();
    return 0;
}
