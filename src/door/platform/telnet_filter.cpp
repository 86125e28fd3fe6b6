#include "door/platform/telnet_filter.h"

namespace {

// What the door agrees to perform, and what it lets the client perform.
bool door_may_perform(uint8_t option) {
    return option == kTelnetOptionEcho || option == kTelnetOptionSuppressGoAhead ||
           option == kTelnetOptionBinary;
}

bool client_may_perform(uint8_t option) {
    return option == kTelnetOptionSuppressGoAhead || option == kTelnetOptionBinary;
}

void reply(std::string& replies, uint8_t verb, uint8_t option) {
    replies += static_cast<char>(kTelnetIac);
    replies += static_cast<char>(verb);
    replies += static_cast<char>(option);
}

// One WILL, WONT, DO or DONT from the client. A request that changes nothing
// (for an option already in the asked state) is an acknowledgement of ours, or
// a repeat, and is not answered.
void negotiate(TelnetFilter& filter, uint8_t verb, uint8_t option, std::string& replies) {
    switch (verb) {
        case kTelnetDo:  // the client asks the door to perform the option
            if (filter.door_performs[option]) break;
            if (filter.door_offered[option]) {  // the answer to the door's offer
                filter.door_offered[option] = false;
                filter.door_performs[option] = true;
            } else if (door_may_perform(option)) {
                filter.door_performs[option] = true;
                reply(replies, kTelnetWill, option);
            } else {
                reply(replies, kTelnetWont, option);
            }
            break;
        case kTelnetDont:                       // the client asks the door to stop performing it
            if (filter.door_offered[option]) {  // the offer refused
                filter.door_offered[option] = false;
                break;
            }
            if (!filter.door_performs[option]) break;
            filter.door_performs[option] = false;
            reply(replies, kTelnetWont, option);
            break;
        case kTelnetWill:  // the client offers to perform the option
            if (filter.client_performs[option]) break;
            if (filter.client_asked[option]) {  // the answer to the door's request
                filter.client_asked[option] = false;
                filter.client_performs[option] = true;
            } else if (client_may_perform(option)) {
                filter.client_performs[option] = true;
                reply(replies, kTelnetDo, option);
            } else {
                reply(replies, kTelnetDont, option);
            }
            break;
        case kTelnetWont:                       // the client stops performing it
            if (filter.client_asked[option]) {  // the request refused
                filter.client_asked[option] = false;
                break;
            }
            if (!filter.client_performs[option]) break;
            filter.client_performs[option] = false;
            reply(replies, kTelnetDont, option);
            break;
        default:
            break;
    }
}

// The byte after an IAC.
void command(TelnetFilter& filter, uint8_t c, std::string& data) {
    switch (c) {
        case kTelnetIac:  // IAC IAC: one 0xFF of the caller's
            data += static_cast<char>(c);
            filter.after_cr = false;
            filter.state = TelnetFilter::State::kData;
            break;
        case kTelnetWill:
        case kTelnetWont:
        case kTelnetDo:
        case kTelnetDont:
            filter.verb = c;
            filter.state = TelnetFilter::State::kOption;
            break;
        case kTelnetSb:
            filter.state = TelnetFilter::State::kSubnegotiation;
            break;
        default:  // NOP, data mark, break, interrupt, are-you-there, go-ahead, ...: dropped
            filter.state = TelnetFilter::State::kData;
            break;
    }
}

}  // namespace

void telnet_offer(TelnetFilter& filter, std::string& wire) {
    for (uint8_t option : {kTelnetOptionEcho, kTelnetOptionSuppressGoAhead, kTelnetOptionBinary}) {
        if (filter.door_performs[option] || filter.door_offered[option]) continue;
        filter.door_offered[option] = true;
        reply(wire, kTelnetWill, option);
    }
    if (!filter.client_performs[kTelnetOptionBinary] && !filter.client_asked[kTelnetOptionBinary]) {
        filter.client_asked[kTelnetOptionBinary] = true;
        reply(wire, kTelnetDo, kTelnetOptionBinary);
    }
}

void telnet_receive(TelnetFilter& filter, const uint8_t* bytes, size_t count, std::string& data,
                    std::string& replies) {
    using State = TelnetFilter::State;
    for (size_t i = 0; i < count; ++i) {
        uint8_t c = bytes[i];
        switch (filter.state) {
            case State::kData:
                if (c == kTelnetIac) {
                    filter.state = State::kCommand;
                } else if (filter.after_cr && (c == 0 || c == '\n')) {
                    filter.after_cr = false;  // the second half of the caller's line end
                } else {
                    data += static_cast<char>(c);
                    filter.after_cr = c == '\r';
                }
                break;
            case State::kCommand:
                command(filter, c, data);
                break;
            case State::kOption:
                negotiate(filter, filter.verb, c, replies);
                filter.state = State::kData;
                break;
            case State::kSubnegotiation:
                if (c == kTelnetIac) filter.state = State::kSubnegotiationCommand;
                break;
            case State::kSubnegotiationCommand:
                if (c == kTelnetSe) {
                    filter.state = State::kData;
                } else if (c == kTelnetIac) {
                    filter.state = State::kSubnegotiation;  // a doubled 0xFF among the parameters
                } else {
                    command(filter, c, data);  // a client that forgot IAC SE: a new command
                }
                break;
        }
    }
}

void telnet_escape(const TelnetFilter& filter, const uint8_t* bytes, size_t count,
                   std::string& wire) {
    bool text_mode = !filter.door_performs[kTelnetOptionBinary];
    for (size_t i = 0; i < count; ++i) {
        wire += static_cast<char>(bytes[i]);
        if (bytes[i] == kTelnetIac) wire += static_cast<char>(kTelnetIac);
        if (text_mode && bytes[i] == '\r' && (i + 1 == count || bytes[i + 1] != '\n')) wire += '\0';
    }
}
