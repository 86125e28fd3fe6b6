#pragma once
// Door start-up and shutdown, and the frame that runs a game between them.

#include <optional>
#include <string>
#include <vector>

// The command line with the options (words beginning with "--") taken out;
// `arguments` holds the positional arguments: 1 the configuration file, 2 "/L"
// or a non-standard interrupt number.
struct DoorCommandLine {
    std::vector<std::string> arguments;
    bool stdio = false;   // --stdio: the caller is on standard input and output
    std::string device;   // --device PATH: the serial device for the COM port
    bool telnet = false;  // --telnet: the socket speaks telnet (the default for sockets)
    bool raw = false;     // --raw: the socket carries plain bytes
    // The sysop's commands, run without a caller (see main/sysop_commands.h).
    std::optional<std::string> bulletins;  // --bulletins DIR: write the bulletins into DIR
    bool new_game = false;                 // --new-game: end this game and start a new one
    std::optional<std::string> seed;       // --seed N: the new world's seed
    std::vector<std::string> unknown_options;
};

// What a DOOR32.SYS drop file says of the line (-1: not given).
struct DropFileLine {
    int comm_type = -1;  // 0 local, 1 serial, 2 telnet
    int handle = -1;     // the descriptor the BBS left open
};

extern DoorCommandLine door_command_line;
extern DropFileLine drop_file_line;

DoorCommandLine parse_command_line(const std::vector<std::string>& words);

void door_startup();
void door_shutdown();

// Runs the door around `game_main_line`: start-up, the game, shutdown exactly
// once whatever the end. Returns the program's exit code.
int door_main(const std::vector<std::string>& words, void (*game_main_line)());

// Everything the door keeps, back to its start values (for tests).
void reset_door();
