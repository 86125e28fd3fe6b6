#pragma once
// The configuration file named on the command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "door/call/drop_files.h"

// Five lines and a few setting lines: no configuration file comes near 64 KiB.
constexpr size_t kConfigFileLimit = 65536;

// The BBS type named on configuration line 1 (compared without regard to case).
BbsType bbs_type_from_name(const std::string& name);

struct CallInfo;
struct DoorSettings;

// What the five lines of a configuration file hold (lines 3 and 4 are read
// and used by nothing).
struct ConfigLines {
    std::string bbs_type;        // line 1, as written
    std::string drop_file_path;  // line 2, as written
    int32_t locked_rate = 0;     // line 5
};

// Reads the configuration file `name` (at most kConfigFileLimit bytes, a
// regular file) into `lines` and, from the setting lines after the five,
// into `settings`. On a fault returns false with `error` the start-up message
// ("\376 Error in configuration file 'door.cfg' line 6: unknown setting
// 'LOGG'!"), which names the line and the setting and, for a bad value, the
// values the setting takes.
bool load_config_file(const std::string& name, ConfigLines& lines, DoorSettings& settings,
                      std::string& error);
// The same for the bytes of a file already read.
bool parse_config_file(const std::string& name, const std::string& bytes, ConfigLines& lines,
                       DoorSettings& settings, std::string& error);

// What the configuration says beyond the records it fills.
struct ConfigReading {
    DropFileLine line;         // the line the drop file names
    bool local_logon = false;  // argument 2 "/L": the caller's name is asked at the keyboard
};

// Reads the configuration file named by argument 1 and the drop file of its
// BBS type into the call record and the door's settings; with argument 2
// "/L" (the local logon) no drop file is read. Any failure is a start-up
// error. Configuration lines 3 and 4 are read and used by nothing.
ConfigReading read_config(CallInfo& call, DoorSettings& settings,
                          const std::vector<std::string>& arguments);
