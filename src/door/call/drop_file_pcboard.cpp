/*
 * Fills the call record from two fixed-size binary records in the drop-file directory. The first
 * 128 bytes of PCBOARD.SYS give the facts of the session and the number of the caller's record,
 * which then selects one 400-byte record of USERS for the location, phone and security level. Both
 * files are found, and both records read whole, before the first field of the call is set. A
 * missing file, a failed open or an incomplete record ends in a start-up error.
 */
#include "door/call/drop_file_pcboard.h"

#include <cstdint>

#include "door/call/call_info.h"
#include "door/call/drop_file_lookup.h"
#include "door/call/program_end.h"
#include "door/call/text_file.h"
#include "door/platform/files.h"

namespace {

constexpr size_t kPcboardRecordSize = 128;
constexpr size_t kUsersRecordSize = 400;

enum class RecordRead { kDone, kOpenFailed, kReadFailed };

// Reads record `index` (from 0) of a file of fixed-size records; a record
// before the first or past the end is a read failure.
RecordRead read_record(const std::string& name, long index, size_t size, std::string& record) {
    // A negative index asks for zero bytes at offset 0, so a file that cannot be opened is still
    // told apart from a bad record number.
    uint64_t offset = index >= 0 ? static_cast<uint64_t>(index) * size : 0;
    std::string error;
    switch (read_file_part(name, offset, index >= 0 ? size : 0, Links::kFollow, record, error)) {
        case ReadResult::kAbsent:
        case ReadResult::kCannotOpen:
            return RecordRead::kOpenFailed;
        case ReadResult::kRead:
            // A record cut short by the end of the file fails here, so the fixed offsets used
            // later lie inside a full record.
            if (index >= 0 && record.size() == size) return RecordRead::kDone;
            break;
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            break;
    }
    record.assign(size, '\0');
    return RecordRead::kReadFailed;
}

uint8_t byte_at(const std::string& record, size_t offset) {
    return static_cast<uint8_t>(record[offset]);
}

uint16_t word_at(const std::string& record, size_t offset) {
    // Low byte first: the bytes 2C 01 (hex) give 300.
    return static_cast<uint16_t>(byte_at(record, offset) | byte_at(record, offset + 1) << 8);
}

std::string field_at(const std::string& record, size_t offset, size_t size) {
    std::string text = record.substr(offset, size);
    trim_pcboard_field(text);
    return text;
}

[[noreturn]] void not_found(const CallInfo& call, const std::string& name) {
    startup_error(drop_file_not_found_message(call.drop_file_path, name));
}
// `path` is the file as found on disk.
[[noreturn]] void open_failed(const std::string& path) {
    startup_error("\376 ERROR opening file:  " + path + "!");
}
[[noreturn]] void read_failed(const std::string& path) {
    startup_error("\376 ERROR reading from file: " + path + "!");
}

}  // namespace

void trim_pcboard_field(std::string& text) {
    auto padding = [](char c) { return c == ' ' || c == '\0'; };
    size_t start = 0;
    while (start < text.size() && padding(text[start])) ++start;
    size_t end = text.size();
    while (end > start && padding(text[end - 1])) --end;
    // Blanks inside the text stay; text that is all padding becomes empty.
    text = text.substr(start, end - start);
}

void read_pcboard_drop_file(CallInfo& call) {
    std::string sys_name = find_drop_file(call.drop_file_path, "PCBOARD.SYS");
    if (!drop_file_exists(sys_name)) not_found(call, "PCBOARD.SYS");
    std::string users_name = find_drop_file(call.drop_file_path, "USERS");
    if (!drop_file_exists(users_name)) not_found(call, "USERS");

    std::string sys;
    switch (read_record(sys_name, 0, kPcboardRecordSize, sys)) {
        // The failure cases need no break, since the functions they call never return.
        case RecordRead::kOpenFailed:
            open_failed(sys_name);
        case RecordRead::kReadFailed:
            read_failed(sys_name);
        case RecordRead::kDone:
            break;
    }

    // The caller's record number counts from 1; 0 names no record at all.
    long record_number = word_at(sys, 23);
    std::string user;
    // Record 1 is index 0; number 0 becomes index -1, which read_record turns into a read failure
    // once the file opens.
    switch (read_record(users_name, record_number - 1, kUsersRecordSize, user)) {
        case RecordRead::kOpenFailed:
            open_failed(users_name);
        case RecordRead::kReadFailed:
            read_failed(users_name);
        case RecordRead::kDone:
            break;
    }

    call.error_correcting = byte_at(sys, 10) == '1';
    call.ansi_mode = byte_at(sys, 11) == 'Y';
    // The connect rate as text; "Local" (or anything else not a number) is a local call.
    int64_t rate = 0;
    if (!parse_number_word(field_at(sys, 18, 5), rate)) rate = 0;
    call.baud_rate = static_cast<int32_t>(static_cast<uint32_t>(rate));
    call.user_name = field_at(sys, 84, 25);
    call.alias_name = call.user_name;
    call.time_limit = static_cast<int16_t>(word_at(sys, 109));
    // One unsigned byte, so 0 to 255.
    call.node_number = byte_at(sys, 111);
    // The port is stored as an ASCII digit: '2' gives 2, while a blank gives -16, which opens no
    // port.
    call.com_port = static_cast<int16_t>(byte_at(sys, 125) - '0');

    call.user_location = field_at(user, 25, 24);
    call.user_phone = field_at(user, 61, 13);
    call.security_level = byte_at(user, 107);
}
