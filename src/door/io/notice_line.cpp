/*
 * Shows one-line messages over the game's screen, in a form picked from the call's RIPscrip, ANSI
 * and chat settings. A lasting notice is simply drawn. A passing one first records what it will
 * cover, the cursor and the colours in a PassingNotice, which the later take-back uses to put the
 * screen right. Its shown flag ties the two together, so taking back a notice that is not up does
 * nothing.
 */
#include "door/io/notice_line.h"

#include "door/call/call_info.h"
#include "door/io/door_output.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "terminal/ansi_sequences.h"
#include "terminal/pc_colours.h"

namespace {

constexpr int kNoticeRow = kDoorWindowRows;

// The RIPscrip strip, (0, 301) to (639, 309), in RIPscrip's base-36 numbers:
// its clearing in solid black with the font and colour of the message, the
// message's place (8, 302), and the strip copied to the clipboard and pasted
// back at its place.
constexpr const char* kRipStripClear = "!|S0100|B008DHR8L|Y00000100|c0E";
constexpr const char* kRipTextAt = "!|@088E";
constexpr const char* kRipStripCopy = "!|1C008DHR8L0";
constexpr const char* kRipStripPaste = "!|1P008D000";

enum class Form { kRip, kAnsi, kPlain };

// During chat a RIPscrip call falls through to the ANSI or plain form.
Form notice_form(const Session& session) {
    if (session.call.rip_mode && !session.settings.in_chat) return Form::kRip;
    return session.call.ansi_mode ? Form::kAnsi : Form::kPlain;
}

// A RIPscrip command goes at the start of a line: a lone CR puts it there
// without moving the terminal's text cursor down.
void rip_strip_message(Session& session, const std::string& text) {
    door_write(session, "\r");
    door_writeln(session, kRipStripClear);
    // The text goes into the command unescaped, so it must not contain "|", which would begin
    // another RIPscrip command.
    door_writeln(session, kRipTextAt + text + "|#");
}

// Two bytes a cell, character then attribute. Mask 0x70 tests the background only: a space with
// attribute 0x0E counts as blank, one with 0x1E does not, since 0x1E & 0x70 is 0x10. An empty row
// counts as blank.
bool row_is_blank(const std::vector<uint8_t>& row) {
    for (size_t at = 0; at + 1 < row.size(); at += 2)
        if ((row[at] != ' ' && row[at] != 0) || (row[at + 1] & 0x70) != 0) return false;
    return true;
}

}  // namespace

void show_notice(Session& session, const std::string& text) {
    switch (notice_form(session)) {
        case Form::kRip:
            rip_strip_message(session, text);
            break;
        case Form::kAnsi:
            door_gotoxy(session, 1, kNoticeRow);
            door_set_color(session, kYellow, kBlack);
            door_write(session, std::string(kAnsiClearToRowEnd) + text);
            break;
        case Form::kPlain:
            door_writeln(session, "");
            door_writeln(session, text);
            break;
    }
}

void show_passing_notice(Session& session, PassingNotice& notice, const std::string& text) {
    Form form = notice_form(session);
    // A second call while the notice is up must not save again, or the notice's own text would be
    // recorded as what lies beneath it.
    if (form == Form::kPlain || notice.shown) return;
    notice.shown = true;
    notice.length = text.size();
    notice.column = session.screen.cursor_column();
    notice.row_number = session.screen.cursor_row();
    notice.foreground = current_foreground(session);
    notice.background = current_background(session);
    if (form == Form::kRip) {
        // The strip has to be copied before the message is drawn, since the paste brings back
        // whatever was copied.
        door_write(session, "\r");
        door_writeln(session, kRipStripCopy);
        rip_strip_message(session, text);
        return;
    }
    screen_save(session, 1, kNoticeRow, kScreenColumns, kNoticeRow, notice.row);
    door_gotoxy(session, 1, kNoticeRow);
    door_set_color(session, kYellow, kBlack);
    door_write(session, text);
    door_gotoxy(session, notice.column, notice.row_number);
    door_set_color(session, notice.foreground, notice.background);
}

void take_back_notice(Session& session, PassingNotice& notice) {
    if (!notice.shown) return;
    notice.shown = false;
    if (notice_form(session) == Form::kRip) {
        door_write(session, "\r");
        door_writeln(session, kRipStripPaste);
        return;
    }
    door_gotoxy(session, 1, kNoticeRow);
    // A blank row needs no cell-by-cell repaint; one clear in black does for it.
    if (row_is_blank(notice.row)) {
        door_set_color(session, kLightGrey, kBlack);
        door_write(session, kAnsiClearToRowEnd);
    } else {
        // The cells the message covered, each in its own colour.
        std::string cells;
        // No attribute byte equals -1, so the first cell always sends its colour; after that only
        // a change does. Attributes 7, 7, 14 give two sequences.
        int last = -1;
        for (size_t i = 0; i < notice.length && 2 * i + 1 < notice.row.size(); ++i) {
            uint8_t attribute = notice.row[2 * i + 1];
            if (attribute != last) cells += ansi_color_sequence(attribute);
            last = attribute;
            cells.push_back(repaint_character(notice.row[2 * i]));
        }
        door_write(session, cells);
    }
    door_gotoxy(session, notice.column, notice.row_number);
    door_set_color(session, notice.foreground, notice.background);
}
