#pragma once
// Door start-up and shutdown, and the frame that runs a game between them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "door/call/program_end.h"

// The command line with the options (words beginning with "--") taken out;
// `arguments` holds the positional arguments: 1 the configuration file, 2 "/L"
// or a non-standard interrupt number.
struct DoorCommandLine {
    std::vector<std::string> arguments;
    bool stdio = false;   // --stdio: the caller is on standard input and output
    std::string device;   // --device PATH: the serial device for the COM port
    bool telnet = false;  // --telnet: the socket speaks telnet (the default for sockets)
    bool raw = false;     // --raw: the socket carries plain bytes
    bool help = false;    // --help or -h: the usage text, and nothing else
    // The sysop's commands, run without a caller (see main/sysop_commands.h).
    std::optional<std::string> bulletins;      // --bulletins DIR: write the bulletins into DIR
    bool new_game = false;                     // --new-game: end this game and start a new one
    std::optional<std::string> seed;           // --seed N: the new world's seed
    bool players = false;                      // --players: one line per seat
    bool tsv = false;                          // --tsv: --players as tab-separated values
    std::optional<std::string> remove_player;  // --remove-player NAME|SEAT: free that seat
    bool maintain = false;                     // --maintain: the nightly work
    std::vector<std::string> unknown_options;
};

DoorCommandLine parse_command_line(const std::vector<std::string>& words);

struct Session;

// Reads the configuration and the drop file into the session, opens the
// caller's line and draws the local screen; any failure is a start-up error.
void door_startup(Session& session, const DoorCommandLine& command_line);
// Gives the caller's line and the local screen back; run_door runs it once,
// whatever ended the program.
void door_shutdown(Session& session);

// What an end leaves in the session: an error's report on the local console
// and among the session's error reports, which are written to standard error
// once the local terminal has been given back (where BBS packages log them,
// and where the sysop can still read them after the door's screen is gone).
void record_program_end(Session& session, const ProgramEnd& end);

// Runs the door on `session` around `game_main_line`: start-up, the game on
// the session, shutdown exactly once whatever the end, which is recorded in
// the session (door/call/program_end.h). Returns the program's exit code.
int run_door(Session& session, const std::vector<std::string>& words,
             const std::function<void(Session&)>& game_main_line);
