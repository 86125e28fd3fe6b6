#pragma once
// The configuration file named on the command line, and the local logon.

#include <cstddef>
#include <string>

// Five lines and a few setting lines: no configuration file comes near 64 KiB.
constexpr size_t kConfigFileLimit = 65536;

enum class BbsType { kGap, kPcb, kSf, kRbbs, kWc, kTribbs, kWwiv, kDoor32, kUnknown };

// The BBS type named on configuration line 1 (compared without regard to case).
BbsType bbs_type_from_name(const std::string& name);

// Reads the configuration file and the drop file of its BBS type into the call
// record, or performs the local logon. Any failure is a start-up error.
void read_config();

// Configuration lines 3 and 4, kept but used by nothing.
extern std::string config_free_line_3;
extern std::string config_free_line_4;
