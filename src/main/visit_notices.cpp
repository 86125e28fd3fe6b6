/*
 * Draws a line of text and a prompt to go on, in RIPscrip or ANSI, then waits for a key. A
 * plain-text caller gets no drawing but the same wait.
 */
#include "main/visit_notices.h"

#include "door/call/call_info.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "terminal/pc_colours.h"

namespace {

void draw_notice_rip(Session& session, const std::string& text) {
    rip_reset_windows(session);
    rip_font_style(session, 0, 1);
    rip_color(session, kYellow);
    rip_text_xy(session, 20, 60, text);
    draw_continue_prompt(session);
}

}  // namespace

void draw_continue_prompt(Session& session) {
    if (session.call.rip_mode) {
        rip_button_style(session, ButtonStyle::kTextItems);
        // The button stands for a space, the key that the ANSI prompt names, though
        // show_visit_notice takes any key.
        rip_button(session, 240, 275, "Click to Continue", ' ', ' ');
    } else if (session.call.ansi_mode) {
        door_gotoxy(session, 1, 20);
        door_set_color(session, kBrown, kBlack);
        door_write(session, "Press");
        door_set_color(session, kYellow, kBlack);
        door_write(session, "[SPC]");
        door_set_color(session, kBrown, kBlack);
        door_writeln(session, " to continue");
    }
}

void show_visit_notice(Session& session, const std::string& text) {
    if (session.call.rip_mode) {
        draw_notice_rip(session, text);
    } else if (session.call.ansi_mode) {
        door_clear_screen(session);
        door_gotoxy(session, 1, 8);
        door_set_color(session, kYellow, kBlack);
        door_writeln(session, text);
        draw_continue_prompt(session);
    }
    // The repaint is in force until this object goes at the end of the function, so it must be
    // made before the wait. It holds its own copy of the text.
    RipScreenRepaint on_screen(session, [&session, text] {
        rip_line_start(session);
        draw_notice_rip(session, text);
    });
    wait_for_any_key(session);
}
