/*
 * Draws one screen of a longer text and tells whether another is worth showing. The caller keeps
 * the offset and moves it; nothing is remembered here between calls.
 */
#include "screens/text_pager.h"

#include "door/call/call_info.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "terminal/pc_colours.h"

void show_pager_lines(Session& session, const std::vector<std::string>& lines, size_t offset,
                      const std::string& plain_prompt) {
    const CallInfo& call = session.call;
    door_set_color(session, kLightGrey, kBlack);
    if (call.rip_mode) rip_erase_window(session);
    door_set_color(session, kWhite, kBlack);
    for (int i = 1; i <= kPagerScreenLines; ++i) {
        size_t at = offset + static_cast<size_t>(i - 1);
        // Stands in for lines past the end, so a short last screen still overwrites all twenty
        // rows.
        static const std::string kNoLine;
        const std::string& line = at < lines.size() ? lines[at] : kNoLine;
        if (call.rip_mode) {
            rip_text_window_gotoxy(session, 1, i);
        } else if (call.ansi_mode) {
            door_gotoxy(session, 1, i);
            // Clears the old row; the line end moves the cursor, hence the second positioning.
            door_writeln(session, "\033[K");
            door_gotoxy(session, 1, i);
        }
        door_writeln(session, line);
    }
    if (!call.rip_mode && !call.ansi_mode) door_writeln(session, plain_prompt);
}

// Blank lines at the end do not count.
bool more_below(const std::vector<std::string>& lines, size_t offset) {
    for (size_t at = offset + kPagerScreenLines; at < lines.size(); ++at)
        if (!lines[at].empty()) return true;
    return false;
}
