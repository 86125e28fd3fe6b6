#pragma once
// The sysop's commands, run from the BBS's nightly event, from cron or by
// hand, without a caller and without taking over the terminal. All work on
// the game in the working directory, as the door does:
//
//   tharnwold CONFIG --bulletins DIR        the score bulletins, the web pages,
//                                           the news and the hall of fame,
//                                           written into DIR
//   tharnwold CONFIG --new-game [--seed N]  the old game kept under dated
//                                           names, and a new world
//   tharnwold CONFIG --players [--tsv]      one line per seat
//   tharnwold CONFIG --remove-player WHO    a seat freed for the next newcomer
//   tharnwold CONFIG --maintain             the nightly work of a season
//
// Given together, the new game is started first and its bulletins written.

#include <string>

#include "door/door_startup.h"
#include "door/platform/platform.h"
#include "main/sysop_outcome.h"

// The command line names one of the commands (--bulletins, --new-game,
// --seed, --players, --tsv, --remove-player, --maintain).
bool is_sysop_command(const DoorCommandLine& command_line);

// Runs the command named on the command line in the working directory;
// `clock` dates the bulletins, names the kept game and stamps the log lines
// of --maintain. Returns the exit code.
int run_sysop_command(const DoorCommandLine& command_line, Clock& clock, SysopMessages& messages);
