#pragma once
// The drop files that BBS packages write for the door: DOOR.SYS,
// DORINFO1.DEF, CALLINFO.BBS, SFDOORS.DAT, PCBOARD.SYS with USERS, CHAIN.TXT,
// TRIBBS.SYS and DOOR32.SYS. Each reader fills the call record from the
// drop file in its drop_file_path or ends the program with its start-up error.

#include <string>

#include "door/call/call_info.h"

// The BBS package named on configuration line 1, which says the drop file.
enum class BbsType { kGap, kPcb, kSf, kRbbs, kWc, kTribbs, kWwiv, kDoor32, kUnknown };

// What a DOOR32.SYS drop file says of the line (-1: not given).
struct DropFileLine {
    int comm_type = -1;  // 0 local, 1 serial, 2 telnet
    int handle = -1;     // the descriptor the BBS left open
};

// Fills the call record from the drop file of the BBS type; returns the line
// it names (only DOOR32.SYS names one).
DropFileLine read_drop_file(CallInfo& call, BbsType type);
void trim_blanks(std::string& text);
