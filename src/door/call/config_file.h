#pragma once
// The configuration file named on the command line, and the local logon.

#include <cstddef>
#include <string>
#include <vector>

// Five lines and a few setting lines: no configuration file comes near 64 KiB.
constexpr size_t kConfigFileLimit = 65536;

enum class BbsType { kGap, kPcb, kSf, kRbbs, kWc, kTribbs, kWwiv, kDoor32, kUnknown };

// The BBS type named on configuration line 1 (compared without regard to case).
BbsType bbs_type_from_name(const std::string& name);

struct DropFileLine;  // door/call/drop_files.h
struct Session;

// Reads the configuration file named by argument 1 and the drop file of its
// BBS type into the session's call record and settings, or performs the
// local logon (argument 2 "/L"); returns the line the drop file names. Any
// failure is a start-up error. Configuration lines 3 and 4 are read and used
// by nothing.
DropFileLine read_config(Session& session, const std::vector<std::string>& arguments);
