/*
 * Sets up one call's state and returns it to start values for reuse.
 */
#include "door/session.h"

#include "door/platform/platform.h"

namespace {

// Looks the display up at each beep, so it may be set after the session is built.
void local_beep() {
    if (platform.display != nullptr) platform.display->beep();
}

}  // namespace

Session::Session() : local_console(screen, local_beep) {}

void Session::reset() {
    call = CallInfo{};
    settings = DoorSettings{};
    input = InputState{};
    // Forgets the connection pointer without closing the line.
    line = SerialState{};
    screen.reset();
    local_console.reset();
    error_reports.clear();
    repaint_rip_screen = nullptr;
    sysop_keys = nullptr;
}
