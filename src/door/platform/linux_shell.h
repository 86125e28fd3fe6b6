#pragma once
// The sysop's command shell on the sysop's own terminal. The shell gets that
// terminal as its standard input, output and error and nothing else of the
// door: the caller's line and every other descriptor are closed in it, so a
// caller can never reach it. While it runs, Ctrl-C and Ctrl-\ belong to the
// shell; the door ignores them until the shell has ended.

#include <string>

#include "door/platform/platform.h"

class LinuxShell : public CommandShell {
  public:
    explicit LinuxShell(int terminal_fd) : terminal_fd_(terminal_fd) {}
    // Runs `program` (a path, or a name looked up in PATH) with no arguments
    // and waits for it; false when it could not be started, with the
    // system's text for the cause.
    bool run(const std::string& program, std::string& error) override;
    std::string current_directory() override;
    bool change_directory(const std::string& path) override;
    std::string environment(const std::string& name) override;

  private:
    int terminal_fd_;
};
