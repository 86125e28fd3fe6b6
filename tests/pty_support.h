#pragma once
// Pseudo-terminal pairs for tests of the parts that need a real terminal: the
// door's terminal, the command shell, the program itself.

#include <sys/types.h>

#include <string>
#include <vector>

struct PseudoTerminal {
    PseudoTerminal(int columns = 80, int rows = 25);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Everything the terminal side has written so far, waiting up to
    // `timeout_ms` for the first bytes and a short while for more.
    std::string read_output(int timeout_ms = 2000);
    // Reads until `text` has appeared in all that was read (kept in `seen`),
    // or `timeout_ms` has passed; true when it appeared.
    bool read_until(const std::string& text, int timeout_ms = 10000);
    void type(const std::string& bytes);

    int master = -1;
    int slave = -1;  // kept open by the test, so the settings can be read
    std::string slave_name;
    std::string seen;
};

// Runs a program as the leader of a new session whose controlling terminal is
// the pseudo-terminal, in `directory`. Returns its process id.
pid_t spawn_on_terminal(PseudoTerminal& terminal, const std::vector<std::string>& argv,
                        const std::string& directory);
// Waits for the process, reading the terminal meanwhile so it never blocks on
// output; returns the wait status.
int wait_reading(PseudoTerminal& terminal, pid_t pid, int timeout_ms = 20000);
