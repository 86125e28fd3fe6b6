/*
 * A call counts as remote exactly while the platform holds a line.
 */
#include "door/call/call_info.h"

#include "door/platform/platform.h"

bool remote_mode() {
    return platform.line != nullptr;
}
