// Any byte stream from a caller's telnet client, read in two pieces split where
// the first byte says: the caller's bytes and the answers are the same as when
// it arrives whole, the caller never gets more bytes than were sent, and every
// answer is one whole three-byte negotiation command.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/platform/telnet_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t split = data[0] % size;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;
    if (split > length) split = length;

    TelnetFilter whole;
    std::string whole_data, whole_replies;
    telnet_receive(whole, stream, length, whole_data, whole_replies);

    TelnetFilter pieces;
    std::string piece_data, piece_replies;
    telnet_receive(pieces, stream, split, piece_data, piece_replies);
    telnet_receive(pieces, stream + split, length - split, piece_data, piece_replies);

    if (whole_data != piece_data || whole_replies != piece_replies) std::abort();
    if (whole_data.size() > length || whole_replies.size() % 3 != 0) std::abort();
    for (size_t i = 0; i < whole_replies.size(); i += 3) {
        uint8_t verb = static_cast<uint8_t>(whole_replies[i + 1]);
        if (static_cast<uint8_t>(whole_replies[i]) != kTelnetIac || verb < kTelnetWill)
            std::abort();
    }

    std::string wire;
    telnet_escape(reinterpret_cast<const uint8_t*>(whole_data.data()), whole_data.size(), wire);
    TelnetFilter back;
    std::string unescaped, no_replies;
    telnet_receive(back, reinterpret_cast<const uint8_t*>(wire.data()), wire.size(), unescaped,
                   no_replies);
    // What the game sends escaped reads back as itself, except that a CR's
    // following NUL or LF is taken as the second half of a line end.
    if (!no_replies.empty() || unescaped.size() > whole_data.size()) std::abort();
    return 0;
}
