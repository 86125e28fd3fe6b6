#pragma once
// The news log EVENTS.DAT: one line per noteworthy event, appended whole with CR LF.

#include <string>

// The news log, always in the game's working directory.
constexpr const char* kEventLogName = "EVENTS.DAT";

void event_log(const std::string& text);
