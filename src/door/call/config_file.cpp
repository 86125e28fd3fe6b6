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

// A whole number from `low` to `high` written in decimal, and nothing else.
bool parse_bounded(const std::string& value, int low, int high, int16_t& out) {
    if (value.empty() || value.size() > 5) return false;
    int number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return false;
    out = static_cast<int16_t>(number);
    return true;
}

bool parse_yes_no(const std::string& value, bool& out) {
    std::string answer = upper_string(value);
    if (answer != "YES" && answer != "NO") return false;
    out = answer == "YES";
    return true;
}

// The most days a purge or a season may count: over 27 years.
constexpr int kMostDays = 9999;

// One setting line after the five lines: `NAME value`, the name in any case,
// the value the rest of the line with blanks trimmed. Returns "" when it is
// taken, else what is wrong with it ("unknown setting 'LOGG'").
std::string apply_setting_line(DoorSettings& settings, const std::string& line) {
    size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    size_t name_end = start;
    while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
    const std::string written = line.substr(start, name_end - start);
    const std::string setting = upper_string(written);
    size_t value_start = name_end;
    while (value_start < line.size() && is_blank(line[value_start])) ++value_start;
    size_t value_end = line.size();
    while (value_end > value_start && is_blank(line[value_end - 1])) --value_end;
    const std::string value = line.substr(value_start, value_end - value_start);
    // What the setting takes, said when the value is not one of them.
    auto takes = [&](const std::string& allowed) {
        return setting + " takes " + allowed + ", not '" + value + "'";
    };

    if (setting == "LOG") {
        if (value.empty()) return "LOG takes the name of the log file";
        settings.call_log_path = value;
        return "";
    }
    if (setting == "COMPACT") {
        const std::string answer = upper_string(value);
        if (answer == "AUTO") {
            settings.compact = CompactChoice::kAuto;
        } else if (answer == "YES") {
            settings.compact = CompactChoice::kYes;
        } else if (answer == "NO") {
            settings.compact = CompactChoice::kNo;
        } else {
            return takes("AUTO, YES or NO");
        }
        return "";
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
            return takes("CP437, UTF-8 or AUTO");
        }
        return "";
    }
    if (setting == "TURNS") {
        return parse_bounded(value, 1, 9, settings.turns_per_day) ? ""
                                                                  : takes("a number from 1 to 9");
    }
    if (setting == "PURGE") {
        return parse_bounded(value, 1, kMostDays, settings.purge_days)
                   ? ""
                   : takes("a number of days from 1 to " + std::to_string(kMostDays));
    }
    if (setting == "SEASON") {
        return parse_bounded(value, 1, kMostDays, settings.season_days)
                   ? ""
                   : takes("a number of days from 1 to " + std::to_string(kMostDays));
    }
    if (setting == "RESTART-ON-WIN") {
        return parse_yes_no(value, settings.restart_on_win) ? "" : takes("YES or NO");
    }
    if (setting == "BULLETINS") {
        if (value.empty()) return "BULLETINS takes the directory to write the bulletins into";
        settings.bulletins_path = value;
        return "";
    }
    return "unknown setting '" + written + "'";
}

// The number of the line that starts at `pos` of the file: one more than the
// line ends before it (CR LF, CR or LF, as the configuration is read).
int line_number_at(const std::string& bytes, size_t pos) {
    int number = 1;
    for (size_t i = 0; i < pos && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++number;
    }
    return number;
}

std::string config_error(const std::string& name, int line, const std::string& fault) {
    return "\376 Error in configuration file '" + name + "' line " + std::to_string(line) + ": " +
           fault + "!";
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

bool parse_config_file(const std::string& name, const std::string& bytes, ConfigLines& lines,
                       DoorSettings& settings, std::string& error) {
    TextLineReader reader(bytes, LineEnds::kCarriageReturnOrFeed);
    lines.bbs_type = reader.read_line();
    lines.drop_file_path = reader.read_line();
    reader.skip_line();  // line 3, used by nothing
    reader.skip_line();  // line 4, used by nothing
    // Line 5: blanks and line ends before the number are skipped, as in a
    // drop file, and the rest of its line is ignored.
    std::string word;
    int64_t rate = 0;
    size_t before_rate = reader.position();
    if (reader.read_word(word) && !parse_number_word(word, rate)) {
        size_t at = before_rate;
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) <= 32) ++at;
        error = config_error(name, line_number_at(bytes, at),
                             "the locked port rate is a number (0 when the port follows the "
                             "caller's rate), not '" +
                                 word + "'");
        return false;
    }
    lines.locked_rate = static_cast<int32_t>(static_cast<uint32_t>(rate));

    // The setting lines. Blank lines and lines beginning with ';' are comments.
    while (!reader.at_end()) {
        int number = line_number_at(bytes, reader.position());
        std::string line = reader.read_line();
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        if (first == line.size() || line[first] == ';') continue;
        std::string fault = apply_setting_line(settings, line);
        if (!fault.empty()) {
            error = config_error(name, number, fault);
            return false;
        }
    }
    return true;
}

bool load_config_file(const std::string& name, ConfigLines& lines, DoorSettings& settings,
                      std::string& error) {
    std::string bytes, why;
    switch (read_regular_file(name, kConfigFileLimit, Links::kFollow, bytes, why)) {
        case ReadResult::kRead:
            return parse_config_file(name, bytes, lines, settings, error);
        case ReadResult::kAbsent:
        case ReadResult::kCannotOpen:
            error = "\376 ERROR: Unable to open file '" + name + "'!";
            return false;
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            break;
    }
    error = "\376 Error in configuration file '" + name + "'!";
    return false;
}

ConfigReading read_config(CallInfo& call, DoorSettings& settings,
                          const std::vector<std::string>& args) {
    if (args.empty()) startup_error("\376 ERROR: Config file name not specified on command line!");
    // Until a drop file gives the node's number, the configuration file names
    // the node: an error before it or in it ends the start with the node unknown.
    call.node_config_name = args[0];
    ConfigLines lines;
    std::string error;
    if (!load_config_file(args[0], lines, settings, error)) startup_error(error);
    call.drop_file_path = lines.drop_file_path;
    call.locked_rate = lines.locked_rate;

    if (args.size() >= 2 && upper_string(args[1]) == "/L") {
        call.node_config_name.clear();
        return ConfigReading{{}, true};
    }

    std::string& path = call.drop_file_path;
    if (path.empty() || path.back() != '/') path += '/';

    BbsType type = bbs_type_from_name(lines.bbs_type);
    if (type == BbsType::kUnknown)
        startup_error("\376 Error in configuration--invalid BBS type '" +
                      upper_string(lines.bbs_type) + "'!");
    DropFileLine line = read_drop_file(call, type);
    // DORINFO1.DEF and CHAIN.TXT hold no node number: their nodes stay named
    // by their configuration files.
    if (type != BbsType::kRbbs && type != BbsType::kWwiv) call.node_config_name.clear();
    return ConfigReading{line, false};
}
