#include "screens/instructions.h"

#include <vector>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/call/screen_fields.h"
#include "door/call/text_file.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/file_display.h"
#include "door/platform/files.h"
#include "door/session.h"
#include "present/rip.h"
#include "screens/text_pager.h"
#include "state/game_state.h"

namespace {

constexpr int kPageLines = 100;                  // only the first 100 lines of a page are used
constexpr int kLineWidth = 80;                   // and of each line its first 80 characters
constexpr int kScreenLines = kPagerScreenLines;  // lines shown at a time
constexpr const char* kKeys = " .QNP";
// A page shows 100 lines of 80 characters: 64 KiB holds that many times over.
constexpr size_t kPageFileLimit = 65536;

struct Viewer {
    int page = 0;
    // The page's first 100 lines; missing lines are empty.
    std::vector<std::string> lines = std::vector<std::string>(kPageLines);
    int offset = 0;         // 0, 20, 40, 60 or 80
    int turns_per_day = 3;  // what the pages' @TURNS@ field says
};

// Reads the page into the store and starts it at its top. The page was
// tested before (or is the first); if it cannot be read now, the program stops.
void load_page(Viewer& viewer, int page) {
    const std::string name = instruction_page_name(page);
    std::string bytes, error;
    if (read_regular_file(name, kPageFileLimit, Links::kFollow, bytes, error) != ReadResult::kRead)
        runtime_error_report(RuntimeError::kInstructionsMissing, error);
    // Pages may have been saved with CR LF, CR or LF line ends.
    TextLineReader reader(std::move(bytes), LineEnds::kCarriageReturnOrFeed);
    for (std::string& line : viewer.lines)
        line = fill_screen_fields(reader.read_line(), viewer.turns_per_day).substr(0, kLineWidth);
    viewer.page = page;
    viewer.offset = 0;
}

// Whether the page is there to turn to. Only a page that does not exist is
// missing: one the system cannot tell about stops the program with the cause.
bool page_exists(int page) {
    std::string error;
    switch (presence_of(instruction_page_name(page), Links::kFollow, error)) {
        case Presence::kThere:
            return true;
        case Presence::kAbsent:
            return false;
        case Presence::kUnknown:
            break;
    }
    runtime_error_report(RuntimeError::kInstructionsMissing, error);
}

void draw_key_legend(Session& session) {
    ansi_hotkey_label(session, 1, 21, "SPC", " Cont");
    ansi_hotkey_label(session, 20, 21, "Q", "uit");
    ansi_hotkey_label(session, 40, 21, "P", "revious Page");
    ansi_hotkey_label(session, 60, 21, "N", "ext Page");
}

void show_lines(Session& session, const Viewer& viewer) {
    show_pager_lines(session, viewer.lines, static_cast<size_t>(viewer.offset),
                     "[SPC] Cont  [Q]uit  [P]revious Page  [N]ext Page");
}

void show_rip_background(Session& session) {
    door_show_file(session, "TINS.RIP", FilePaging::kNonstop,
                   FileLines::kRipscrip);  // missing: the text still comes
}

}  // namespace

std::string instruction_page_name(int page) {
    return page == 0 ? "ARKL.TXT" : "ARK" + std::to_string(page) + ".TXT";
}

void show_instructions(Session& session) {
    if (session.call.rip_mode) {
        rip_reset_windows(session);
    } else {
        door_clear_screen(session);
    }
    if (session.call.rip_mode) {
        show_rip_background(session);
    } else if (session.call.ansi_mode) {
        draw_key_legend(session);
    }
    Viewer viewer;
    viewer.turns_per_day = session.settings.turns_per_day;
    load_page(viewer, 0);
    // After the sysop's chat or shell a RIP caller gets the viewer again.
    RipScreenRepaint on_screen(session, [&session, &viewer] {
        rip_line_start(session);
        rip_reset_windows(session);
        show_rip_background(session);
        show_lines(session, viewer);
    });
    for (;;) {
        show_lines(session, viewer);
        switch (wait_for_key_in(session, kKeys)) {
            case ' ':
            case '.':
                // Down the page while it has text below; at its end the next
                // page, and at the end of the last page the book is closed.
                if (more_below(viewer.lines, static_cast<size_t>(viewer.offset))) {
                    viewer.offset += kScreenLines;
                } else if (page_exists(viewer.page + 1)) {
                    load_page(viewer, viewer.page + 1);
                } else {
                    return;
                }
                break;
            case 'N':
                if (page_exists(viewer.page + 1)) load_page(viewer, viewer.page + 1);
                break;
            case 'P':
                // From page 0 or 1 the first page is loaded again (back to its top).
                if (viewer.page > 1) {
                    if (page_exists(viewer.page - 1)) load_page(viewer, viewer.page - 1);
                } else {
                    load_page(viewer, 0);
                }
                break;
            case 'Q':
                return;
        }
    }
}
