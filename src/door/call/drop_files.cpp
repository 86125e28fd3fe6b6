#include "door/call/drop_files.h"

#include <climits>
#include <iterator>
#include <vector>

#include "door/call/call_info.h"
#include "door/call/drop_file_lookup.h"
#include "door/call/drop_file_pcboard.h"
#include "door/call/program_end.h"
#include "door/call/text_file.h"
#include "door/platform/files.h"

namespace {

constexpr size_t kTextLimit = 255;
// The longest text drop file names 52 lines of at most 255 characters: none
// a BBS writes comes near 64 KiB.
constexpr size_t kDropFileLimit = 65536;

int16_t clamp_to_int16(int64_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

// The fields of a line-oriented drop file, taken in one pass from the top.
// Each field names its line; the lines before it are skipped whole. A number
// skips blanks and line ends before it, so a blank line where a number belongs
// gives the number on the next line, and every later line is counted on from
// there. A line past the end of the file reads as an empty text or 0.
class DropFileLines {
  public:
    explicit DropFileLines(std::string bytes)
        : reader_(std::move(bytes), LineEnds::kCarriageReturnOrFeed) {}

    std::string text(int line) {
        skip_to(line);
        ++next_line_;
        return reader_.read_line();
    }

    // False when the line is past the end of the file (`value` is then 0);
    // a word that is not a number marks the file unreadable.
    bool number(int line, int64_t& value) {
        skip_to(line);
        ++next_line_;
        value = 0;
        std::string word;
        if (!reader_.read_word(word)) return false;
        if (!parse_number_word(word, value)) {
            failed_ = true;
            value = 0;
        }
        return true;
    }

    // A 16-bit field takes the low 16 bits of the number.
    int16_t number16(int line) {
        int64_t value = 0;
        number(line, value);
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value)));
    }

    // Minutes left: a sysop's allowance may be larger than the door keeps
    // (32,767 minutes), and is held at the largest rather than wrapped into a
    // negative time that would end the call at once.
    int16_t minutes(int line) {
        int64_t value = 0;
        number(line, value);
        return clamp_to_int16(value);
    }

    // The connect rate takes the low 32 bits.
    int32_t number32(int line) {
        int64_t value = 0;
        number(line, value);
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    }

    // A port written "COM1" or "COM1:": its fourth character as a digit, else 0.
    int16_t port(int line) {
        std::string port_text = text(line);
        if (port_text.size() < 4 || port_text[3] < '0' || port_text[3] > '9') return 0;
        return static_cast<int16_t>(port_text[3] - '0');
    }

    // The line compared whole, and with regard to case, with `literal`.
    bool flag(int line, const char* literal) { return text(line) == literal; }

    bool failed() const { return failed_; }

  private:
    void skip_to(int line) {
        for (; next_line_ < line; ++next_line_) reader_.skip_line();
    }

    TextLineReader reader_;
    int next_line_ = 1;
    bool failed_ = false;
};

int clamp_to_int(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string joined_name(const std::string& first, const std::string& last) {
    std::string name = first + " " + last;
    if (name.size() > kTextLimit) name.resize(kTextLimit);
    return name;
}

void read_door_sys(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.com_port = in.port(1);
    if (call.com_port != 0) {
        call.baud_rate = in.number32(2);
    } else {
        in.text(2);
        call.baud_rate = 0;
    }
    call.node_number = in.number16(4);
    call.user_name = in.text(10);
    call.user_location = in.text(11);
    call.user_phone = in.text(12);
    call.security_level = in.number16(15);
    call.time_limit = in.minutes(19);
    call.ansi_mode = in.flag(20, "GR");
    call.alias_name = in.text(36);
    if (in.flag(38, "Y")) call.error_correcting = true;
}

void read_dorinfo(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.com_port = in.port(4);
    call.baud_rate = in.number32(5);
    std::string first = in.text(7);
    std::string last = in.text(8);
    call.user_name = joined_name(first, last);
    call.alias_name = call.user_name;
    call.user_location = in.text(9);
    call.ansi_mode = in.flag(10, "1");
    call.security_level = in.number16(11);
    call.time_limit = in.minutes(12);
}

// Wildcat's connect-rate codes, by code from 0; code 5 is a local call.
constexpr int32_t kCallinfoRates[] = {2400, 300, 1200, 9600, 19200, 0, 38400};

void read_callinfo(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.user_name = in.text(1);
    call.alias_name = call.user_name;
    std::string code_text = in.text(2);
    trim_blanks(code_text);
    int64_t code = 0;
    if (!parse_number_word(code_text, code)) code = 0;
    // An unknown code leaves the rate as it was.
    if (code >= 0 && code < static_cast<int64_t>(std::size(kCallinfoRates)))
        call.baud_rate = kCallinfoRates[code];
    call.user_location = in.text(3);
    call.security_level = in.number16(4);
    call.time_limit = in.minutes(5);
    call.ansi_mode = in.flag(6, "COLOR");
    call.user_phone = in.text(17);
    call.com_port = in.port(29);
    if (!in.flag(33, "Normal Connection")) call.error_correcting = true;
    call.node_number = in.number16(35);
}

void read_sfdoors(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.user_name = in.text(2);
    call.alias_name = call.user_name;
    call.baud_rate = in.number32(5);
    call.com_port = in.number16(6);
    call.time_limit = in.minutes(7);
    call.ansi_mode = in.flag(10, "TRUE");
    call.security_level = in.number16(11);
    if (in.flag(21, "TRUE")) call.error_correcting = true;
    call.node_number = in.number16(24);
}

void read_chain_txt(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.alias_name = in.text(2);
    call.user_name = in.text(3);
    call.security_level = in.number16(11);
    call.ansi_mode = in.flag(14, "1");
    // Seconds left. A sysop's allowance can pass 32767 seconds, so the whole
    // number is divided and only the minutes are held to what the field takes.
    int64_t seconds = 0;
    in.number(16, seconds);
    call.time_limit = clamp_to_int16(seconds / 60);
    call.baud_rate = in.number32(20);
    call.com_port = in.number16(21);
}

void read_tribbs(DropFileLines& in, CallInfo& call, DropFileLine&) {
    call.user_name = in.text(2);
    call.security_level = in.number16(4);
    call.ansi_mode = in.flag(6, "Y");
    call.time_limit = in.minutes(7);
    call.node_number = in.number16(11);
    call.com_port = in.number16(12);
    call.baud_rate = in.number32(13);
    if (in.flag(16, "Y")) call.error_correcting = true;
    call.alias_name = in.text(19);
}

void read_door32(DropFileLines& in, CallInfo& call, DropFileLine& line) {
    int64_t value = 0;
    in.number(1, value);
    line.comm_type = clamp_to_int(value);  // 0 local, 1 serial, 2 telnet
    line.handle = in.number(2, value) && value >= 0 ? clamp_to_int(value) : -1;
    call.baud_rate = in.number32(3);
    in.text(4);  // the BBS's name
    in.text(5);  // the caller's record number in the BBS's user file
    call.user_name = in.text(6);
    call.alias_name = in.text(7);
    call.security_level = in.number16(8);
    call.time_limit = in.minutes(9);
    in.number(10, value);  // 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP
    call.ansi_mode = value >= 1 && value <= 3;
    call.node_number = in.number16(11);
}

struct TextDropFile {
    const char* name;        // as the BBS writes it, and as the messages show it
    const char* read_error;  // the read error's text before PATH
    bool read_error_bang;    // whether the read error ends with "!"
    void (*read_fields)(DropFileLines&, CallInfo&,
                        DropFileLine&);  // the fields, and the line it names
};

// Finds, reads and closes one line-oriented drop file. `found` is its path on
// disk, which the open and read messages give.
DropFileLine read_text_drop_file(CallInfo& call, const TextDropFile& format,
                                 const std::string& found) {
    if (!drop_file_exists(found))
        startup_error(drop_file_not_found_message(call.drop_file_path, format.name));
    std::string bytes, error;
    bool unreadable = false;
    switch (read_regular_file(found, kDropFileLimit, Links::kFollow, bytes, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
        case ReadResult::kCannotOpen:
            startup_error("\376 ERROR opening file:  " + found + "!");
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            unreadable = true;
            break;
    }
    DropFileLines lines(std::move(bytes));
    DropFileLine line;
    if (!unreadable) format.read_fields(lines, call, line);
    if (unreadable || lines.failed())
        startup_error(format.read_error + found + (format.read_error_bang ? "!" : ""));
    return line;
}

DropFileLine read_text_drop_file(CallInfo& call, const TextDropFile& format) {
    return read_text_drop_file(call, format, find_drop_file(call.drop_file_path, format.name));
}

constexpr const char* kReadingFrom = "\376 ERROR reading from file: ";
const TextDropFile kDoorSys{"DOOR.SYS", "\376 ERROR: Could not read from file: ", false,
                            read_door_sys};
const TextDropFile kDorinfo{"DORINFO1.DEF", kReadingFrom, false, read_dorinfo};
const TextDropFile kCallinfo{"CALLINFO.BBS", kReadingFrom, true, read_callinfo};
const TextDropFile kSfdoors{"SFDOORS.DAT", kReadingFrom, true, read_sfdoors};
const TextDropFile kChainTxt{"CHAIN.TXT", kReadingFrom, true, read_chain_txt};
const TextDropFile kTribbs{"TRIBBS.SYS", kReadingFrom, true, read_tribbs};
const TextDropFile kDoor32{"DOOR32.SYS", kReadingFrom, true, read_door32};

// RBBS-style packages number the file by node (DORINFO2.DEF on node 2, or a
// letter past node 9). Without DORINFO1.DEF, a single other DORINFO file in
// the directory is the one this node's BBS wrote; with several the door
// cannot tell which caller is its own.
void read_dorinfo_drop_file(CallInfo& call) {
    const std::string& directory = call.drop_file_path;
    std::string found = find_drop_file(directory, kDorinfo.name);
    if (drop_file_exists(found)) {
        read_text_drop_file(call, kDorinfo, found);
        return;
    }
    std::vector<std::string> others;
    for (const std::string& name : drop_files_named_like(directory, "DORINFO", ".DEF"))
        if (!same_name_ignoring_case(name, kDorinfo.name)) others.push_back(name);
    if (others.size() != 1) {
        read_text_drop_file(call, kDorinfo, found);
        return;
    }
    read_text_drop_file(call, kDorinfo, directory + others.front());
}

}  // namespace

DropFileLine read_drop_file(CallInfo& call, BbsType type) {
    switch (type) {
        case BbsType::kGap:
            return read_text_drop_file(call, kDoorSys);
        case BbsType::kPcb:
            read_pcboard_drop_file(call);
            break;
        case BbsType::kSf:
            return read_text_drop_file(call, kSfdoors);
        case BbsType::kRbbs:
            read_dorinfo_drop_file(call);
            break;
        case BbsType::kWc:
            return read_text_drop_file(call, kCallinfo);
        case BbsType::kTribbs:
            return read_text_drop_file(call, kTribbs);
        case BbsType::kWwiv:
            return read_text_drop_file(call, kChainTxt);
        case BbsType::kDoor32:
            return read_text_drop_file(call, kDoor32);
        case BbsType::kUnknown:
            break;
    }
    return DropFileLine{};
}

void trim_blanks(std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(start, text.find_last_not_of(' ') - start + 1);
}
