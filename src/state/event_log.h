#pragma once
// The news log EVENTS.DAT: one line per noteworthy event, appended whole with CR LF.

#include <string>

void event_log(const std::string& text);
