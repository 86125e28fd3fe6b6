#pragma once
// PCBoard's drop file: PCBOARD.SYS, a fixed 128-byte record, and the caller's
// 400-byte record in the BBS's USERS file beside it.

#include <string>

#include "door/call/call_info.h"

// Reads both into the call record, or ends the program with a start-up error.
void read_pcboard_drop_file(CallInfo& call);

// Removes blanks and NUL bytes from both ends: PCBoard pads its fixed-width
// text fields with either.
void trim_pcboard_field(std::string& text);
