#pragma once
// The drop files that BBS packages write for the door: DOOR.SYS,
// DORINFO1.DEF, CALLINFO.BBS, SFDOORS.DAT, PCBOARD.SYS with USERS, CHAIN.TXT,
// TRIBBS.SYS and DOOR32.SYS. Each reader fills the call record from
// call_info.drop_file_path or ends the program with its start-up error.

#include <string>

#include "door/config_file.h"

void read_drop_file(BbsType type);
bool drop_file_exists(const std::string& name);
void trim_blanks(std::string& text);
