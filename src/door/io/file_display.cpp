/*
 * Sends a prepared file to the caller one line at a time, filling in its screen fields on the way.
 * The whole file is read into memory first; each line then goes out either raw with CR LF or
 * through door_writeln. In paged mode a key wait interrupts the loop, and that wait may end the
 * call from inside, so code after it is not certain to run.
 */
#include "door/io/file_display.h"

#include "door/call/program_end.h"
#include "door/call/screen_fields.h"
#include "door/call/text_file.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/platform/files.h"
#include "door/session.h"
#include "terminal/pc_colours.h"

namespace {
constexpr const char* kPausePrompt = "<S>top, <N>onstop, <ENTER> to continue";
// Must match the length of kPausePrompt, because the erasing loop sends one backspace, blank,
// backspace per character.
constexpr int kPausePromptLength = 38;

// A screen of a megabyte takes over an hour to send at 2400 bps: no prepared
// screen comes near it.
constexpr size_t kScreenFileLimit = 1 << 20;
}  // namespace

void door_show_file(Session& session, const std::string& name, FilePaging paging, FileLines lines) {
    std::string bytes, error;
    switch (read_regular_file(name, kScreenFileLimit, Links::kFollow, bytes, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
        case ReadResult::kCannotOpen:
            return;  // a missing screen shows nothing
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            runtime_error_report(RuntimeError::kScreenFileRead, error);
    }
    TextLineReader reader(std::move(bytes), LineEnds::kCarriageReturn);
    bool nonstop = false;
    int count = 0;
    // The body runs before at_end is asked, so even an empty file puts out one line.
    do {
        const std::string line =
            fill_screen_fields(reader.read_line(), session.settings.turns_per_day);
        if (lines == FileLines::kRipscrip) {
            door_write(session, line + "\r\n");
        } else {
            door_writeln(session, line);
        }
        ++count;
        // The check comes before at_end, so a file whose last line is the 24th stops here too.
        if (paging == FilePaging::kPaged && count >= 24 && !nonstop) {
            count = 0;
            int foreground = current_foreground(session);
            int background = current_background(session);
            door_set_color(session, kWhite, kBlack);
            door_write(session, kPausePrompt);
            // The file's own colours return before the wait, so they hold whichever key is
            // pressed.
            door_set_color(session, foreground, background);
            int c;
            do {
                c = upper_key(door_get_key(session));
            } while (c != 'S' && c != 'N' && c != 13);
            if (c == 'S') return;
            if (c == 'N') nonstop = true;
            for (int i = 0; i < kPausePromptLength; ++i) door_write(session, "\b \b");
        }
    } while (!reader.at_end());
}
