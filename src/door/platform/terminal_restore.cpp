#include "door/platform/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEntries = 2;

TerminalToRestore entries[kEntries];
volatile sig_atomic_t armed[kEntries] = {0, 0};

// The signals whose default action ends the program at once, without the
// door's own end: faults, aborts (std::terminate among them) and the quit
// and CPU-limit signals. SIGHUP, SIGTERM and SIGINT are the door's own stop
// signals and end it through its shutdown.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                 SIGTRAP, SIGSYS, SIGQUIT, SIGXCPU};
constexpr size_t kFatalSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
struct sigaction previous_actions[kFatalSignalCount];

void restore_entry(int index) {
    if (armed[index] == 0) return;
    armed[index] = 0;
    const TerminalToRestore& what = entries[index];
    if (what.farewell_fd >= 0 && what.farewell != nullptr) {
        ssize_t ignored = ::write(what.farewell_fd, what.farewell, std::strlen(what.farewell));
        (void)ignored;
    }
    if (what.settings_fd >= 0) tcsetattr(what.settings_fd, TCSANOW, &what.settings);
    if (what.flags_fd >= 0) fcntl(what.flags_fd, F_SETFL, what.flags);
}

void restore_all() {
    for (int i = 0; i < kEntries; ++i) restore_entry(i);
}

void on_fatal_signal(int number, siginfo_t* info, void*) {
    int saved = errno;
    restore_all();
    for (size_t i = 0; i < kFatalSignalCount; ++i) {
        if (kFatalSignals[i] != number) continue;
        struct sigaction previous = previous_actions[i];
        if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
        sigaction(number, &previous, nullptr);
    }
    // A fault comes back by itself when the instruction runs again, now to the
    // earlier action; a signal that was sent is sent once more.
    if (info == nullptr || info->si_code <= 0) raise(number);
    errno = saved;
}

void install_last_resorts() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restore_all);
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kFatalSignalCount; ++i)
        sigaction(kFatalSignals[i], &action, &previous_actions[i]);
}

}  // namespace

void arm_restore(RestoreEntry entry, const TerminalToRestore& what) {
    install_last_resorts();
    int index = static_cast<int>(entry);
    armed[index] = 0;
    entries[index] = what;
    armed[index] = 1;
}

void disarm_restore(RestoreEntry entry) {
    armed[static_cast<int>(entry)] = 0;
}
