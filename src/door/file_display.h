#pragma once
// Sending prepared files (RIPscrip scripts, ANSI art, text) to the caller,
// with an optional pause every 24 lines, and the ANSI terminal test.

#include <string>

void door_show_file(const std::string& name, bool pause);
bool detect_ansi();
// The first byte the caller sends within `seconds`, or -1; the program ends
// if the carrier drops.
int wait_serial_byte(int seconds);
