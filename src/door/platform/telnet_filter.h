#pragma once
// The telnet protocol of a caller's connection as a pure byte filter. What the
// caller's client sends is split into the caller's own bytes (keys and the
// terminal's answers), which go on to the receive ring, and the protocol's
// commands, which are answered here and never reach the game as keys. What
// the game sends has its 0xFF bytes doubled. No file descriptors: the socket
// line feeds it, and tests and fuzz targets drive it directly.
//
// Negotiation: the door performs ECHO (the caller's terminal must not echo
// locally: the game echoes what it wants shown), SUPPRESS-GO-AHEAD and BINARY,
// and lets the client suppress go-aheads and send in BINARY; every other
// option is refused. A request for what is already agreed gets no answer, so
// an answer is never answered and two sides cannot talk each other into a
// loop. At the start of the connection the door offers ECHO,
// SUPPRESS-GO-AHEAD and BINARY itself and asks the client for BINARY, so that
// a client nobody negotiated with leaves line mode and takes every byte as it
// is; the client's DO or DONT to an offer, and its WILL or WONT to the
// door's request, is its answer and is not answered, and a client that had
// already agreed (with the BBS) sends nothing back at all.
//
// Until the client has agreed that the door sends in BINARY, the door's text
// goes as telnet's network virtual terminal requires: a CR not followed by
// LF is sent as CR NUL (a client in that mode holds a lone CR back until it
// sees what follows).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint8_t kTelnetIac = 255;   // interpret as command
constexpr uint8_t kTelnetDont = 254;  // the other side is not to perform an option
constexpr uint8_t kTelnetDo = 253;    // the other side is to perform an option
constexpr uint8_t kTelnetWont = 252;  // the sender will not perform an option
constexpr uint8_t kTelnetWill = 251;  // the sender will perform an option
constexpr uint8_t kTelnetSb = 250;    // start of a subnegotiation
constexpr uint8_t kTelnetSe = 240;    // end of a subnegotiation

constexpr uint8_t kTelnetOptionBinary = 0;
constexpr uint8_t kTelnetOptionEcho = 1;
constexpr uint8_t kTelnetOptionSuppressGoAhead = 3;

struct TelnetFilter {
    enum class State {
        kData,                   // the caller's bytes
        kCommand,                // after IAC
        kOption,                 // after IAC WILL, WONT, DO or DONT: the option byte comes next
        kSubnegotiation,         // inside IAC SB ... IAC SE: skipped
        kSubnegotiationCommand,  // IAC inside a subnegotiation
    };
    State state = State::kData;
    uint8_t verb = 0;       // the WILL, WONT, DO or DONT waiting for its option byte
    bool after_cr = false;  // the last byte of the caller's was CR: a NUL or LF now is dropped
    // Options in force: those the door performs, and those the client performs.
    std::array<bool, 256> door_performs{};
    std::array<bool, 256> client_performs{};
    // Options the door has offered (WILL sent), and those it has asked the
    // client for (DO sent), without an answer yet.
    std::array<bool, 256> door_offered{};
    std::array<bool, 256> client_asked{};
};

// The door's offers at the start of a connection, appended to `wire`:
// IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD, IAC WILL BINARY, IAC DO BINARY.
void telnet_offer(TelnetFilter& filter, std::string& wire);

// Takes bytes received on the connection. The caller's own bytes are appended
// to `data` (IAC IAC gives one 0xFF; CR NUL and CR LF give one CR), and the
// answers to the client's negotiation to `replies`, to be sent on the
// connection. A sequence split between two calls is completed by the second.
void telnet_receive(TelnetFilter& filter, const uint8_t* bytes, size_t count, std::string& data,
                    std::string& replies);

// Appends the game's bytes to `wire` as they travel on a telnet connection:
// each 0xFF doubled, and while the door does not send in BINARY a CR that no
// LF follows (in these bytes) sent as CR NUL.
void telnet_escape(const TelnetFilter& filter, const uint8_t* bytes, size_t count,
                   std::string& wire);
