#pragma once
// The Linux machine behind the seam, chosen once at start-up from the command
// line: a terminal on standard input and output is the sysop's console and
// keyboard (unless --stdio hands standard input and output to the caller);
// the caller's line is opened by the door through platform.open_line.

#include <string>

// What standard input and output are to the door: the sysop's side (a
// terminal, or a script of keys on a pipe), or the caller's line (--stdio).
enum class StandardStreams { kSysop, kCaller };

void install_linux_platform(StandardStreams standard_streams);
// Gives the terminal back as it was found; safe to call more than once.
void uninstall_linux_platform();

// Past a file-size limit a write fails with EFBIG, which is reported for
// that file like a full disk, instead of SIGXFSZ ending the program: the door
// does so from its start, and the sysop's commands call this first.
void report_file_size_limit_as_failure();

// Writes a report on standard error (code page 437 turned into UTF-8).
void write_to_standard_error(const std::string& text);
