/*
 * Binds names to the session's own records, so a reset restores defaults in place through the same
 * references.
 */
#include "door/call_info.h"

#include "door/session.h"

#include "door/platform/platform.h"

CallInfo& call_info = door_session().call;
DoorSettings& door_settings = door_session().settings;

void reset_call_info() {
    call_info = CallInfo{};
    door_settings = DoorSettings{};
}

bool remote_mode() {
    return platform.line != nullptr;
}
