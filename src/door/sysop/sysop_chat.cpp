#include "door/sysop/sysop_chat.h"

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/status_line.h"
#include "door/io/terminal_detection.h"
#include "door/io/time_left.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "terminal/cp437.h"
#include "terminal/pc_colours.h"

namespace {

// The longest single block while neither side types.
constexpr int kChatWaitMs = 1000;
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kFormFeed = 12;

// One half of the split screen, with its own cursor.
struct ChatHalf {
    ChatSide side;
    int colour;
    int bottom_row;   // a new line below it scrolls the half
    int restart_row;  // where typing goes on after the scroll
    int column;
    int row;
};

// Whose colour and position were last sent to both screens.
struct CurrentSide {
    bool set = false;
    ChatSide side = ChatSide::kSysop;
};

bool local_key_waiting() {
    return platform.keyboard != nullptr && platform.keyboard->key_waiting();
}

// The sysop can no longer type: the keyboard's input has ended.
bool keyboard_gone() {
    return platform.keyboard == nullptr || platform.keyboard->closed();
}

void write_byte(Session& session, int c) {
    door_write(session, std::string(1, static_cast<char>(c)));
}

// --- Split screen ------------------------------------------------------------------

void draw_divider(Session& session) {
    door_gotoxy(session, 1, 11);
    door_set_color(session, kYellow, kBlack);
    for (int i = 0; i < kScreenColumns; ++i) door_write(session, "\315");
    door_gotoxy(session, 33, 11);
    door_write(session, "[");
    door_set_color(session, kLightGreen, kBlack);
    door_write(session, " Chat Mode ");
    door_set_color(session, kYellow, kBlack);
    door_write(session, "]");
}

void new_line(Session& session, ChatHalf& half) {
    ++half.row;
    half.column = 1;
    if (half.row == half.bottom_row + 1) {
        chat_scroll_half(session, half.side);
        half.row = half.restart_row;
    }
    door_gotoxy(session, half.column, half.row);
}

// One key typed on one side. True when it is the sysop's ESC, which ends the chat.
bool handle_split_key(Session& session, ChatHalf& half, CurrentSide& current, int c) {
    if (c == kFormFeed) return false;
    if (half.side == ChatSide::kSysop && c == 0) return false;
    if (!current.set || current.side != half.side) {
        current.set = true;
        current.side = half.side;
        door_set_color(session, half.colour, kBlack);
        door_gotoxy(session, half.column, half.row);
    }
    if (half.side == ChatSide::kSysop && c == kEsc) return true;
    if (c == kReturn || (c == ' ' && half.column == 79)) {
        new_line(session, half);
    } else if (c == kBackspace) {
        if (half.column != 1) {
            door_write(session, "\b \b");
            --half.column;
        }
    } else if (half.column != kScreenColumns) {
        write_byte(session, c);
        ++half.column;
    } else {
        // The line is full: its last word goes on to the next line.
        std::vector<uint8_t> row;
        screen_save(session, 1, half.row, kScreenColumns, half.row, row);
        std::string line;
        for (int column = 1; column <= 79; ++column)
            line.push_back(static_cast<char>(row[(column - 1) * 2]));
        std::string carry;
        chat_wrap_word(session, line, carry, static_cast<uint8_t>(c));
        new_line(session, half);
        door_write(session, carry);
        half.column = static_cast<int>(carry.size()) + 1;
    }
    return false;
}

void split_chat(Session& session) {
    // The split screen is drawn in ANSI; a form feed would not clear an xterm.
    door_write(session, kAnsiClearScreen);
    draw_divider(session);
    door_gotoxy(session, 1, 1);
    door_set_color(session, kWhite, kBlack);
    ChatHalf sysop{ChatSide::kSysop, kWhite, 10, 5, 1, 1};
    ChatHalf caller{ChatSide::kCaller, kLightCyan, 21, 16, 1, 12};
    CurrentSide current;
    for (;;) {
        if (local_key_waiting()) {
            if (handle_split_key(session, sysop, current, door_get_key(session))) return;
        } else if (caller_key_waiting(session)) {
            // The caller's key is read as it stands: a cursor key, which the
            // chat has no use for, must not leave the next key (perhaps the
            // sysop's) to be taken as the caller's.
            CallerKey key = read_caller_key(session);
            if (!key.cursor_key) handle_split_key(session, caller, current, key.code);
        } else {
            // Neither side types: a caller who hung up or a stop from the BBS
            // ends the call now, not at the next key.
            end_call_if_line_lost(session);
            if (keyboard_gone()) return;
            door_flush_output(session);
            wait_for_keys(session, kChatWaitMs);
        }
    }
}

// --- Line chat -------------------------------------------------------------------

void line_chat_key(Session& session, int c) {
    if (c == kReturn) {
        door_writeln(session, "");
        door_writeln(session, "");
    } else if (c == ' ' || c == kBackspace) {
        write_byte(session, c);
    } else {
        chat_wrap_line(session, static_cast<uint8_t>(c));
    }
}

void line_chat(Session& session, int32_t mark) {
    door_set_color(session, kLightMagenta, kBlack);
    door_writeln(session, "");
    door_writeln(session, "Chat mode entered..........");
    door_writeln(session, "");
    for (;;) {
        if ((remote_mode(session) && !carrier_present(session)) ||
            platform.waiter->stop_requested() != 0)
            end_program(0, line_lost_reason());
        int32_t now = platform.clock->seconds_since_midnight();
        if (seconds_between(mark, now) > 60) {
            draw_status_line(session, StatusLineDraw::kUpdate);
            mark = now;
        }
        bool typed = false;
        if (local_key_waiting()) {
            typed = true;
            door_set_color(session, kWhite, kBlack);
            int c = read_local_key(session);
            if (c == kEsc) break;
            if (c != 0) line_chat_key(session, c);
        }
        if (caller_key_waiting(session)) {
            typed = true;
            CallerKey key = read_caller_key(session);
            if (!key.cursor_key) {
                door_set_color(session, kLightCyan, kBlack);
                line_chat_key(session, key.code);
            }
        }
        if (!typed) {
            if (keyboard_gone()) break;
            door_flush_output(session);
            wait_for_keys(session, kChatWaitMs);
        }
    }
    session.settings.in_chat = false;
    door_set_color(session, kLightMagenta, kBlack);
    door_writeln(session, "");
    door_writeln(session, "Chat mode ended..........");
    door_delay(session, 1000);
}

}  // namespace

SavedView save_view(const Session& session) {
    SavedView view;
    view.column = session.screen.cursor_column();
    view.row = session.screen.cursor_row();
    view.foreground = current_foreground(session);
    view.background = current_background(session);
    return view;
}

void restore_view(Session& session, const SavedView& view, const std::vector<uint8_t>& buffer) {
    // On a RIP call the local cells hold the picture's RIPscrip source as text,
    // not the caller's screen: the sysop gets his screen back, and the game
    // draws its own picture again for the caller. A shell from inside the
    // chat goes back to the chat's screen, which is text.
    if (session.call.rip_mode && !session.settings.in_chat && session.repaint_rip_screen) {
        screen_restore(session, 1, 1, kScreenColumns, kScreenRows, buffer);
        draw_status_line(session, StatusLineDraw::kUpdate);
        session.local_console.set_attribute(
            static_cast<uint8_t>(view.foreground | (view.background << 4)));
        session.screen.move_cursor(view.column, view.row);
        session.repaint_rip_screen();
        return;
    }
    door_set_color(session, view.foreground, view.background);
    door_clear_screen(session);
    repaint_from_buffer(session, buffer);
    door_set_color(session, view.foreground, view.background);
    door_write(session, " \b");
    door_gotoxy(session, view.column, view.row);
}

void sysop_chat(Session& session) {
    session.settings.in_chat = true;
    int32_t mark = platform.clock->seconds_since_midnight();
    SavedView view = save_view(session);
    std::vector<uint8_t> buffer;
    screen_save(session, 1, 1, kScreenColumns, kScreenRows, buffer);
    if (session.call.ansi_mode) {
        split_chat(session);
    } else if (detect_ansi(session)) {
        // The split screen needs the cursor moves and colours of ANSI; the
        // call goes back to plain text when the chat ends.
        session.call.ansi_mode = true;
        split_chat(session);
        session.call.ansi_mode = false;
    } else {
        line_chat(session, mark);
    }
    session.settings.in_chat = false;
    restore_view(session, view, buffer);
}

void repaint_from_buffer(Session& session, const std::vector<uint8_t>& buffer) {
    std::string out;
    int last = 0;
    for (int row = 1; row <= kDoorWindowRows; ++row) {
        int last_column = row == kDoorWindowRows ? kScreenColumns - 2 : kScreenColumns;
        for (int column = 1; column <= last_column; ++column) {
            size_t at = static_cast<size_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
            if (at + 1 >= buffer.size()) break;
            uint8_t attribute = buffer[at + 1];
            if (session.call.ansi_mode && attribute != last) {
                last = attribute;
                out += ansi_color_sequence(attribute);
            }
            out.push_back(repaint_character(buffer[at]));
        }
    }
    door_write(session, out);
}

void chat_scroll_half(Session& session, ChatSide side) {
    std::vector<uint8_t> kept;  // four rows of 80 cells
    bool sysop = side == ChatSide::kSysop;
    int top = sysop ? 1 : 12;
    if (sysop) {
        screen_save(session, 1, 7, kScreenColumns, 10, kept);
    } else {
        screen_save(session, 1, 18, kScreenColumns, 21, kept);
    }
    door_gotoxy(session, 1, top);
    for (int i = 0; i < 10; ++i) door_writeln(session, kAnsiClearToRowEnd);
    door_gotoxy(session, 1, top);
    door_set_color(session, sysop ? kWhite : kLightCyan, kBlack);
    std::string text;
    for (size_t at = 0; at < kept.size(); at += 2) text.push_back(repaint_character(kept[at]));
    door_write(session, text);
}

void chat_wrap_word(Session& session, const std::string& line, std::string& carry, uint8_t c) {
    carry.clear();
    if (c == ' ') return;
    size_t blank = line.rfind(' ');
    if (blank == std::string::npos) {
        door_writeln(session, "");
        carry.push_back(static_cast<char>(c));
        return;
    }
    // Erases the last word and the blank before it.
    size_t p = blank + 1;  // the blank's position, counted from 1
    for (size_t i = 0; i < line.size() - p + 1; ++i) door_write(session, "\b \b");
    carry = line.substr(p);
    carry.push_back(static_cast<char>(c));
}

void chat_wrap_line(Session& session, uint8_t c) {
    TextScreen& screen = session.screen;
    if (screen.cursor_column() != kScreenColumns) {
        write_byte(session, c);
        return;
    }
    int row = screen.window().top + screen.cursor_row() - 1;
    int blank = 0;
    for (int column = 79; column >= 2; --column) {
        if (screen.cell(column, row).character == ' ') {
            blank = column;
            break;
        }
    }
    if (blank == 0) {
        write_byte(session, c);
        return;
    }
    std::string word;
    for (int column = blank + 1; column <= 79; ++column)
        word.push_back(static_cast<char>(screen.cell(column, row).character));
    for (int i = 0; i < 79 - blank; ++i) door_write(session, "\b \b");
    door_writeln(session, " ");
    door_write(session, word);
    write_byte(session, c);
}
