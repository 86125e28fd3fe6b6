#include "door/sysop/sysop_keys.h"

#include "door/call/program_end.h"
#include "door/io/status_line.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/dos_shell.h"
#include "door/sysop/sysop_chat.h"

void carry_out_sysop_key(Session& session, int scan_code) {
    switch (scan_code) {
        case kScanAltD:
            dos_shell(session);
            break;
        case kScanF6:
            session.call.time_limit = static_cast<int16_t>(session.call.time_limit - 5);
            draw_status_line(session, StatusLineDraw::kUpdate);
            break;
        case kScanF7:
            session.call.time_limit = static_cast<int16_t>(session.call.time_limit + 5);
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
