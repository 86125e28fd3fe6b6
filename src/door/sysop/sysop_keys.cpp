#include "door/sysop/sysop_keys.h"

#include <cstdint>

#include "door/call/program_end.h"
#include "door/io/status_line.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/dos_shell.h"
#include "door/sysop/sysop_chat.h"

namespace {

// The sysop's F6 and F7: five minutes taken or given, held within what the
// call record keeps, so that giving time to a caller with the largest
// allowance never wraps it into none.
void change_time_limit(CallInfo& call, int minutes) {
    int limit = call.time_limit + minutes;
    if (limit > INT16_MAX) limit = INT16_MAX;
    if (limit < INT16_MIN) limit = INT16_MIN;
    call.time_limit = static_cast<int16_t>(limit);
}

}  // namespace

void carry_out_sysop_key(Session& session, int scan_code) {
    switch (scan_code) {
        case kScanAltD:
            dos_shell(session);
            break;
        case kScanF6:
            change_time_limit(session.call, -5);
            draw_status_line(session, StatusLineDraw::kUpdate);
            break;
        case kScanF7:
            change_time_limit(session.call, 5);
            draw_status_line(session, StatusLineDraw::kUpdate);
            break;
        case kScanF9:
            end_program(0, CallEnd::kSysopQuit);
        case kScanF10:
            if (!session.settings.in_chat) sysop_chat(session);
            break;
        case kScanHome:
            session.settings.status_help_shown = !session.settings.status_help_shown;
            draw_status_line(session, StatusLineDraw::kClearFirst);
            break;
        default:
            break;
    }
}

void install_sysop_keys(Session& session) {
    session.sysop_keys = carry_out_sysop_key;
}
