#include "door/call/config_file.h"

#include "door/call/call_info.h"
#include "door/call/drop_files.h"
#include "door/call/program_end.h"
#include "door/call/text_convert.h"
#include "door/call/text_file.h"
#include "door/platform/files.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// One setting line after the five lines: `NAME value`, the name in any case,
// the value the rest of the line with blanks trimmed. Returns false for an
// unknown name or a value the setting does not take.
bool apply_setting_line(DoorSettings& settings, const std::string& line) {
    size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    size_t name_end = start;
    while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
    std::string setting = upper_string(line.substr(start, name_end - start));
    size_t value_start = name_end;
    while (value_start < line.size() && is_blank(line[value_start])) ++value_start;
    size_t value_end = line.size();
    while (value_end > value_start && is_blank(line[value_end - 1])) --value_end;
    std::string value = line.substr(value_start, value_end - value_start);

    if (setting == "LOG") {
        if (value.empty()) return false;
        settings.call_log_path = value;
        return true;
    }
    if (setting == "COMPACT") {
        std::string answer = upper_string(value);
        if (answer != "YES" && answer != "NO") return false;
        settings.compact_output = answer == "YES";
        return true;
    }
    if (setting == "CHARSET") {
        std::string answer = upper_string(value);
        if (answer == "CP437") {
            settings.charset = CallerCharset::kCp437;
        } else if (answer == "UTF-8" || answer == "UTF8") {
            settings.charset = CallerCharset::kUtf8;
        } else if (answer == "AUTO") {
            settings.charset = CallerCharset::kAuto;
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// The setting lines that may follow the five lines. Blank lines and lines
// beginning with ';' are comments.
void read_setting_lines(DoorSettings& settings, TextLineReader& reader,
                        const std::string& config_name) {
    while (!reader.at_end()) {
        std::string line = reader.read_line();
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        if (first == line.size() || line[first] == ';') continue;
        if (!apply_setting_line(settings, line))
            startup_error("\376 Error in configuration file '" + config_name + "'!");
    }
}

}  // namespace

BbsType bbs_type_from_name(const std::string& name) {
    std::string upper = upper_string(name);
    if (upper == "GAP") return BbsType::kGap;
    if (upper == "PCB") return BbsType::kPcb;
    if (upper == "SF") return BbsType::kSf;
    if (upper == "RBBS") return BbsType::kRbbs;
    if (upper == "WC") return BbsType::kWc;
    if (upper == "TRIBBS") return BbsType::kTribbs;
    if (upper == "WWIV") return BbsType::kWwiv;
    if (upper == "DOOR32") return BbsType::kDoor32;
    return BbsType::kUnknown;
}

ConfigReading read_config(CallInfo& call, DoorSettings& settings,
                          const std::vector<std::string>& args) {
    if (args.empty()) startup_error("\376 ERROR: Config file name not specified on command line!");
    const std::string& name = args[0];
    std::string bytes, error;
    switch (read_regular_file(name, kConfigFileLimit, Links::kFollow, bytes, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kCannotOpen:
            startup_error("\376 ERROR: Unable to open file '" + name + "'!");
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            startup_error("\376 Error in configuration file '" + name + "'!");
    }

    TextLineReader reader(std::move(bytes), LineEnds::kCarriageReturnOrFeed);
    std::string bbs_type = reader.read_line();
    call.drop_file_path = reader.read_line();
    reader.read_line();  // line 3, used by nothing
    reader.read_line();  // line 4, used by nothing
    std::string word;
    int64_t rate = 0;
    if (reader.read_word(word) && !parse_number_word(word, rate))
        startup_error("\376 Error in configuration file '" + name + "'!");
    call.locked_rate = static_cast<int32_t>(static_cast<uint32_t>(rate));
    read_setting_lines(settings, reader, name);

    if (args.size() >= 2 && upper_string(args[1]) == "/L") return ConfigReading{{}, true};

    std::string& path = call.drop_file_path;
    if (path.empty() || path.back() != '/') path += '/';

    BbsType type = bbs_type_from_name(bbs_type);
    if (type == BbsType::kUnknown)
        startup_error("\376 Error in configuration--invalid BBS type '" + upper_string(bbs_type) +
                      "'!");
    return ConfigReading{read_drop_file(call, type), false};
}
