#pragma once
// The usage text of the program: every mode of the door and every sysop's
// command, for --help and for a command line the program does not know.

#include <string>

std::string usage_text();
