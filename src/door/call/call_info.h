#pragma once
// The call record: the facts about the current call, filled at start-up from
// the configuration and the drop file (or the local logon), read by the rest
// of the door and by the game. Part of the call's session, never saved.

#include <cstdint>
#include <string>

struct CallInfo {
    std::string user_name;   // the caller's full name; players are known by it
    std::string first_name;  // user_name up to its first blank
    std::string alias_name;
    std::string user_location;
    std::string user_phone;
    std::string program_title;  // set by the game, centred on the status line
    // The caller's terminal takes RIPscrip: every screen draws its RIP form
    // (such a terminal takes ANSI too). Else ANSI, else plain text.
    bool rip_mode = false;
    bool ansi_mode = true;
    int16_t security_level = 0;
    int32_t baud_rate = 0;       // 0 is a local call unless a line is named on the command line
    int16_t time_limit = 60;     // minutes, counted from door start-up
    int32_t locked_rate = 0;     // configuration line 5
    std::string drop_file_path;  // ends with "/"
    bool error_correcting = false;
    int16_t node_number = 1;
    // While the drop file has not been read: the configuration file's name,
    // which names the node in the call log in place of a node number that
    // only the drop file knows.
    std::string node_config_name;
    int16_t irq_number = 0;
    int16_t com_port = 0;  // 1..4; anything else opens no port
    // Set by the game, for the call log: a turn has begun and is not yet
    // saved, and how many turns were played and saved in this call.
    bool turn_in_progress = false;
    int16_t turns_played = 0;
    bool long_name_noted = false;  // the call log's note of a name cut to 20 characters
};

// The character set the caller's terminal shows: code page 437, as the
// game's screens are drawn, or UTF-8, into which the door turns them; AUTO
// tests an ANSI terminal for UTF-8 at the start of the call.
enum class CallerCharset { kCp437, kUtf8, kAuto };

// When the compact line is used (COMPACT): AUTO chooses it for slow lines.
enum class CompactChoice { kAuto, kYes, kNo };

// Settings of the door kept beside the record.
struct DoorSettings {
    bool status_line_enabled = true;
    bool status_help_shown = false;
    bool in_chat = false;
    bool cts_flow_control = true;
    bool xon_xoff_flow_control = true;
    // Setting lines of the configuration file, after its five lines.
    std::string call_log_path;  // LOG: one line per call is appended here; empty for none
    CompactChoice compact = CompactChoice::kAuto;  // COMPACT AUTO, YES or NO
    // The compact line mode of the door's output, as the start-up chose it
    // from COMPACT and the caller's line.
    bool compact_output = false;
    CallerCharset charset = CallerCharset::kAuto;  // CHARSET CP437, UTF-8 or AUTO
    // The season: how the game runs from day to day (see main/season.h).
    int16_t turns_per_day = 3;    // TURNS n, 1..9
    int16_t purge_days = 0;       // PURGE days: a seat idle longer is freed; 0 for never
    int16_t season_days = 0;      // SEASON days: the game ends at that age; 0 for never
    bool restart_on_win = false;  // RESTART-ON-WIN YES: a won game makes way for a new one
    std::string bulletins_path;   // BULLETINS dir: where --maintain writes the bulletins
};
