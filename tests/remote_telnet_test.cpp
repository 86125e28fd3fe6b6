// The telnet filter of a caller's connection, as literal byte tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/platform/telnet_filter.h"
#include "test_support.h"

namespace {

// Checks how TelnetFilter parts a caller's keys from telnet negotiation, and how it prepares the
// game's bytes for the wire. Tables give the bytes received, the data expected for the ring and
// the replies expected on the connection. Each case starts with a new filter, which keeps its
// state from one read to the next, so a sequence may be cut anywhere. Later tests make the door's
// opening offers first, set two filters to negotiate with each other, and compare escaping before
// and after BINARY is agreed.
struct FilterCase {
    const char* what;
    std::vector<std::string> reads;  // what the connection delivers, read by read
    std::string data;                // the caller's bytes for the ring
    std::string replies;             // what the door answers on the connection
};

// Both strings grow across the reads of a case, as telnet_receive appends to them.
struct FilterOutput {
    std::string data;
    std::string replies;
};

// One filter serves all reads of a call, so a CR or an IAC at the end of one read still affects
// the first byte of the next.
FilterOutput run_filter(const std::vector<std::string>& reads) {
    TelnetFilter filter;
    FilterOutput out;
    for (const std::string& read : reads)
        telnet_receive(filter, reinterpret_cast<const uint8_t*>(read.data()), read.size(), out.data,
                       out.replies);
    return out;
}

// The size is passed because a string built from a bare literal would stop at its first NUL, which
// is also the code of the BINARY option.
std::string bytes(const char* literal, size_t size) {
    return std::string(literal, size);
}

// After 0xFF (IAC), 0xFB is WILL, 0xFC WONT, 0xFD DO and 0xFE DONT, followed by the option. A DO
// is answered with WILL or WONT, a WILL with DO or DONT: FF FD 01 (DO ECHO) gives FF FB 01.
// Literals are broken before a letter such as "b" because a hex escape would otherwise take it in
// as another digit.
const std::vector<FilterCase> kFilterCases = {
    {"plain keys pass", {"abc 123"}, "abc 123", ""},
    {"IAC IAC is one 0xFF",
     {"a\xff\xff"
      "b"},
     "a\xff"
     "b",
     ""},
    {"CR NUL is one CR", {bytes("\r\0x", 3)}, "\rx", ""},
    {"CR LF is one CR", {"\r\nx"}, "\rx", ""},
    {"a lone CR stays", {"\rx\r"}, "\rx\r", ""},
    {"CR CR LF keeps both CRs", {"\r\r\n"}, "\r\r", ""},
    {"LF and NUL without CR are keys", {bytes("\n\0", 2)}, bytes("\n\0", 2), ""},
    {"a line end split between reads", {"\r", "\n", "\r", bytes("\0", 1), "z"}, "\r\rz", ""},
    {"DO ECHO is agreed", {"\xff\xfd\x01"}, "", "\xff\xfb\x01"},
    {"DO SUPPRESS-GO-AHEAD is agreed", {"\xff\xfd\x03"}, "", "\xff\xfb\x03"},
    {"WILL SUPPRESS-GO-AHEAD is agreed", {"\xff\xfb\x03"}, "", "\xff\xfd\x03"},
    {"DO BINARY is agreed", {bytes("\xff\xfd\0", 3)}, "", bytes("\xff\xfb\0", 3)},
    {"WILL BINARY is agreed", {bytes("\xff\xfb\0", 3)}, "", bytes("\xff\xfd\0", 3)},
    {"DO TERMINAL-TYPE is refused", {"\xff\xfd\x18"}, "", "\xff\xfc\x18"},
    {"WILL NAWS is refused", {"\xff\xfb\x1f"}, "", "\xff\xfe\x1f"},
    {"WILL ECHO from the client is refused", {"\xff\xfb\x01"}, "", "\xff\xfe\x01"},
    {"a repeated request is not answered again",
     {"\xff\xfd\x01\xff\xfd\x01\xff\xfb\x03\xff\xfb\x03"},
     "",
     "\xff\xfb\x01\xff\xfd\x03"},
    {"DONT and WONT for what is off are not answered",
     {"\xff\xfe\x01\xff\xfc\x03\xff\xfe\x18\xff\xfc\x18"},
     "",
     ""},
    {"DONT after an agreed DO is acknowledged once",
     {"\xff\xfd\x01\xff\xfe\x01\xff\xfe\x01"},
     "",
     "\xff\xfb\x01\xff\xfc\x01"},
    {"WONT after an agreed WILL is acknowledged once",
     {"\xff\xfb\x03\xff\xfc\x03\xff\xfc\x03"},
     "",
     "\xff\xfd\x03\xff\xfe\x03"},
    {"a subnegotiation is skipped",
     {bytes("a\xff\xfa\x18\0xterm\xff\xf0"
            "b",
            13)},
     "ab",
     ""},
    {"a doubled 0xFF inside a subnegotiation does not end it",
     {"\xff\xfa\x18\xff\xff\xf0x\xff\xf0z"},
     "z",
     ""},
    {"a subnegotiation without IAC SE ends at the next command",
     {"\xff\xfa\x18xx\xff\xfb\x03k"},
     "k",
     "\xff\xfd\x03"},
    {"other commands are dropped",
     {"1\xff\xf1"
      "2\xff\xf6"
      "3\xff\xf9"
      "4\xff\xf4"
      "5\xff\xf0"
      "6"},
     "123456",
     ""},
    {"negotiation split across reads", {"k\xff", "\xfd", "\x01m"}, "km", "\xff\xfb\x01"},
    {"IAC IAC split across reads", {"\xff", "\xff"}, "\xff", ""},
    {"a subnegotiation split across reads",
     {"a\xff\xfa", "\x1f\x01", "\x50\xff",
      "\xf0"
      "b"},
     "ab",
     ""},
    {"negotiation among the keys of an ANSI answer",
     {"\x1b[12\xff\xfd\x03;1R"},
     "\x1b[12;1R",
     "\xff\xfb\x03"},
};

TEST(RemoteTelnetFilter, SplitsTheCallersBytesFromTheProtocol) {
    for (const FilterCase& c : kFilterCases) {
        FilterOutput whole = run_filter(c.reads);
        EXPECT_TRUE(bytes_equal(c.data, whole.data)) << c.what << " (data)";
        EXPECT_TRUE(bytes_equal(c.replies, whole.replies)) << c.what << " (replies)";

        // The same bytes one read each: the state carries every sequence over.
        std::string all;
        for (const std::string& read : c.reads) all += read;
        std::vector<std::string> single;
        // Builds a string of one character by count, so a NUL byte is kept as a read of length 1.
        for (char b : all) single.emplace_back(1, b);
        FilterOutput bytewise = run_filter(single);
        EXPECT_TRUE(bytes_equal(c.data, bytewise.data)) << c.what << " (byte by byte, data)";
        EXPECT_TRUE(bytes_equal(c.replies, bytewise.replies))
            << c.what << " (byte by byte, replies)";
    }
}

// The door offers ECHO, SUPPRESS-GO-AHEAD and BINARY at the start and asks
// for the client's BINARY; the client's DO or DONT, WILL or WONT, is the
// answer to that and is not answered again.
TEST(RemoteTelnetFilter, TheDoorsOffersAndTheirAnswers) {
    // Four commands of three bytes: WILL ECHO, WILL SUPPRESS-GO-AHEAD, WILL BINARY and DO BINARY.
    const std::string kOffers = bytes("\xff\xfb\x01\xff\xfb\x03\xff\xfb\0\xff\xfd\0", 12);
    // Only the first answer to an offer is met with silence; a later change is a new request. In
    // "BINARY agreed, then stopped", the first six bytes answer the offers, then DONT brings WONT
    // and WONT brings DONT.
    const FilterCase cases[] = {
        {"both offers agreed", {"\xff\xfd\x01\xff\xfd\x03"}, "", ""},
        {"BINARY agreed both ways", {bytes("\xff\xfd\0\xff\xfb\0", 6)}, "", ""},
        {"BINARY refused both ways", {bytes("\xff\xfe\0\xff\xfc\0", 6)}, "", ""},
        {"BINARY refused, then offered by the client",
         {bytes("\xff\xfc\0\xff\xfb\0", 6)},
         "",
         bytes("\xff\xfd\0", 3)},
        {"BINARY agreed, then stopped",
         {bytes("\xff\xfd\0\xff\xfb\0\xff\xfe\0\xff\xfc\0", 12)},
         "",
         bytes("\xff\xfc\0\xff\xfe\0", 6)},
        {"an agreed offer asked for again", {"\xff\xfd\x01\xff\xfd\x01"}, "", ""},
        {"a refused offer, then asked for", {"\xff\xfe\x01", "\xff\xfd\x01"}, "", "\xff\xfb\x01"},
        {"an agreed offer, then stopped", {"\xff\xfd\x03\xff\xfe\x03"}, "", "\xff\xfc\x03"},
        {"the client's own offers", {"\xff\xfb\x03\xff\xfb\x01"}, "", "\xff\xfd\x03\xff\xfe\x01"},
        {"keys around the answers",
         {"a\xff\xfd",
          "\x01"
          "b"},
         "ab",
         ""},
    };
    for (const FilterCase& c : cases) {
        TelnetFilter filter;
        // The offers go to a string of their own, so that out.replies holds only what the client's
        // bytes brought about.
        std::string wire;
        telnet_offer(filter, wire);
        EXPECT_TRUE(bytes_equal(kOffers, wire)) << c.what;
        FilterOutput out;
        for (const std::string& read : c.reads)
            telnet_receive(filter, reinterpret_cast<const uint8_t*>(read.data()), read.size(),
                           out.data, out.replies);
        EXPECT_TRUE(bytes_equal(c.data, out.data)) << c.what << " (data)";
        EXPECT_TRUE(bytes_equal(c.replies, out.replies)) << c.what << " (replies)";
    }
}

// A client that negotiates as the door does (and so lets nobody echo for it)
// takes up the offers of SUPPRESS-GO-AHEAD and BINARY and the request for its
// own BINARY in one exchange, and both sides fall silent.
TEST(RemoteTelnetFilter, AClientAgreesToBinaryBothWaysInOneExchange) {
    // The client makes no offers itself; everything it sends is a reply to the door's.
    TelnetFilter door, client;
    std::string to_client, to_door, keys;
    telnet_offer(door, to_client);
    telnet_receive(client, reinterpret_cast<const uint8_t*>(to_client.data()), to_client.size(),
                   keys, to_door);
    // In the order of the offers: DONT ECHO, DO SUPPRESS-GO-AHEAD, DO BINARY, WILL BINARY.
    EXPECT_TRUE(bytes_equal(bytes("\xff\xfe\x01\xff\xfd\x03\xff\xfd\0\xff\xfb\0", 12), to_door));
    // Replies are appended, so the door's offers must go before the check that it adds nothing
    // more. An answer to an answer could keep the two sides talking without end.
    to_client.clear();
    telnet_receive(door, reinterpret_cast<const uint8_t*>(to_door.data()), to_door.size(), keys,
                   to_client);
    EXPECT_EQ(to_client, "");
    EXPECT_EQ(keys, "");
    // BINARY is agreed separately for each direction, hence the two flags.
    EXPECT_TRUE(door.door_performs[kTelnetOptionBinary]);
    EXPECT_TRUE(door.client_performs[kTelnetOptionBinary]);
    EXPECT_TRUE(door.door_performs[kTelnetOptionSuppressGoAhead]);
}

// The game's bytes on the wire: each 0xFF doubled; until the client agrees to
// the door's BINARY, a CR that no LF follows goes as CR NUL.
TEST(RemoteTelnetFilter, DoublesTheGamesFFBytesAndEndsALoneCrWithNul) {
    struct EscapeCase {
        std::string game;
        std::string text;    // before BINARY is agreed
        std::string binary;  // after
    };
    // In the last case the first CR is followed by another CR and gains a NUL, while the second
    // has its LF and stays, so 10 bytes become 11. A CR that ends the call, as in "menu\r", also
    // counts as one without LF.
    const EscapeCase cases[] = {
        {"", "", ""},
        {"plain \x1b[0;37;40m", "plain \x1b[0;37;40m", "plain \x1b[0;37;40m"},
        {"a\xff"
         "b",
         "a\xff\xff"
         "b",
         "a\xff\xff"
         "b"},
        {"\xff\xff", "\xff\xff\xff\xff", "\xff\xff\xff\xff"},
        {bytes("\0\r\n\xfe", 4), bytes("\0\r\n\xfe", 4), bytes("\0\r\n\xfe", 4)},
        {"menu\r", bytes("menu\r\0", 6), "menu\r"},
        {"\r\r\n\x1b[12;1H", bytes("\r\0\r\n\x1b[12;1H", 11), "\r\r\n\x1b[12;1H"},
    };
    // This filter never negotiates, so it stays in the state before BINARY.
    TelnetFilter text;
    TelnetFilter binary;
    std::string wire, replies;
    telnet_offer(binary, wire);
    // Only the client's DO BINARY is fed in, with no WILL: the door's own direction alone decides
    // how its output is escaped.
    telnet_receive(binary, reinterpret_cast<const uint8_t*>("\xff\xfd\0"), 3, wire, replies);
    // Stops the test here on failure, since the binary column means nothing unless BINARY is in
    // force.
    ASSERT_TRUE(binary.door_performs[kTelnetOptionBinary]);
    for (const EscapeCase& c : cases) {
        for (const auto& [filter, expected] : {std::pair{&text, c.text}, {&binary, c.binary}}) {
            // The marker shows that telnet_escape appends to the wire and leaves what is there,
            // even for an empty input.
            wire = "~";
            telnet_escape(*filter, reinterpret_cast<const uint8_t*>(c.game.data()), c.game.size(),
                          wire);
            EXPECT_TRUE(bytes_equal("~" + expected, wire)) << visible(c.game);
        }
    }
}

}  // namespace
