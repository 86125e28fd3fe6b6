#pragma once
// The configuration file named on the command line.

#include <cstddef>
#include <string>
#include <vector>

#include "door/call/drop_files.h"

// Five lines and a few setting lines: no configuration file comes near 64 KiB.
constexpr size_t kConfigFileLimit = 65536;

// The BBS type named on configuration line 1 (compared without regard to case).
BbsType bbs_type_from_name(const std::string& name);

struct CallInfo;
struct DoorSettings;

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
