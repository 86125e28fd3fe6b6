#include "door/sysop_chat.h"

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "door/file_display.h"
#include "door/platform/platform.h"
#include "door/program_end.h"
#include "door/serial_port.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
// The longest single block while neither side types.
constexpr int kChatWaitMs = 1000;
constexpr int kEscape = 27;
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

void write_byte(int c) {
    door_write(std::string(1, static_cast<char>(c)));
}

// A saved cell that would act on a screen rather than show (a control the
// local console or the caller's terminal obeys) is sent again as a blank, so
// that the rows keep their places on both sides.
char repaint_character(uint8_t c) {
    switch (c) {
        case 0:
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 27:
        case 127:
            return ' ';
        default:
            return static_cast<char>(c);
    }
}

// --- Split screen ------------------------------------------------------------------

void draw_divider() {
    door_gotoxy(1, 11);
    door_set_color(14, 0);
    for (int i = 0; i < 80; ++i) door_write("\315");
    door_gotoxy(33, 11);
    door_write("[");
    door_set_color(10, 0);
    door_write(" Chat Mode ");
    door_set_color(14, 0);
    door_write("]");
}

void new_line(ChatHalf& half) {
    ++half.row;
    half.column = 1;
    if (half.row == half.bottom_row + 1) {
        chat_scroll_half(half.side);
        half.row = half.restart_row;
    }
    door_gotoxy(half.column, half.row);
}

// One key typed on one side. True when it is the sysop's ESC, which ends the chat.
bool handle_split_key(ChatHalf& half, CurrentSide& current, int c) {
    if (c == kFormFeed) return false;
    if (half.side == ChatSide::kSysop && c == 0) return false;
    if (!current.set || current.side != half.side) {
        current.set = true;
        current.side = half.side;
        door_set_color(half.colour, 0);
        door_gotoxy(half.column, half.row);
    }
    if (half.side == ChatSide::kSysop && c == kEscape) return true;
    if (c == kReturn || (c == ' ' && half.column == 79)) {
        new_line(half);
    } else if (c == kBackspace) {
        if (half.column != 1) {
            door_write("\b \b");
            --half.column;
        }
    } else if (half.column != 80) {
        write_byte(c);
        ++half.column;
    } else {
        // The line is full: its last word goes on to the next line.
        std::vector<uint8_t> row;
        screen_save(1, half.row, 80, half.row, row);
        std::string line;
        for (int column = 1; column <= 79; ++column)
            line.push_back(static_cast<char>(row[(column - 1) * 2]));
        std::string carry;
        chat_wrap_word(line, carry, static_cast<uint8_t>(c));
        new_line(half);
        door_write(carry);
        half.column = static_cast<int>(carry.size()) + 1;
    }
    return false;
}

void split_chat() {
    // The split screen is drawn in ANSI; a form feed would not clear an xterm.
    door_write(kAnsiClearScreen);
    draw_divider();
    door_gotoxy(1, 1);
    door_set_color(15, 0);
    ChatHalf sysop{ChatSide::kSysop, 15, 10, 5, 1, 1};
    ChatHalf caller{ChatSide::kCaller, 11, 21, 16, 1, 12};
    CurrentSide current;
    for (;;) {
        if (local_key_waiting()) {
            if (handle_split_key(sysop, current, door_get_key())) return;
        } else if (remote_mode() && serial_data_waiting()) {
            handle_split_key(caller, current, door_get_key());
        } else {
            // Neither side types: a caller who hung up or a stop from the BBS
            // ends the call now, not at the next key.
            end_call_if_line_lost();
            if (keyboard_gone()) return;
            door_flush_output();
            platform.waiter->wait_for_input(kChatWaitMs);
        }
    }
}

// --- Line chat -------------------------------------------------------------------

void line_chat_key(int c) {
    if (c == kReturn) {
        door_writeln("");
        door_writeln("");
    } else if (c == ' ' || c == kBackspace) {
        write_byte(c);
    } else {
        chat_wrap_line(static_cast<uint8_t>(c));
    }
}

void line_chat(int32_t mark) {
    door_set_color(13, 0);
    door_writeln("");
    door_writeln("Chat mode entered..........");
    door_writeln("");
    for (;;) {
        if ((remote_mode() && !carrier_present()) || platform.waiter->stop_requested() != 0)
            end_program(0, line_lost_reason());
        int32_t now = platform.clock->seconds_since_midnight();
        int32_t elapsed = now - mark + (now < mark ? kSecondsPerDay : 0);
        if (elapsed > 60) {
            draw_status_line(StatusLineDraw::kUpdate);
            mark = now;
        }
        bool typed = false;
        if (local_key_waiting()) {
            typed = true;
            door_set_color(15, 0);
            int c = read_local_key();
            if (c == kEscape) break;
            if (c != 0) line_chat_key(c);
        }
        if (remote_mode() && serial_data_waiting()) {
            typed = true;
            door_set_color(11, 0);
            line_chat_key(serial_read_byte());
        }
        if (!typed) {
            if (keyboard_gone()) break;
            door_flush_output();
            platform.waiter->wait_for_input(kChatWaitMs);
        }
    }
    door_settings.in_chat = false;
    door_set_color(13, 0);
    door_writeln("");
    door_writeln("Chat mode ended..........");
    door_delay(1000);
}

}  // namespace

SavedView save_view() {
    SavedView view;
    view.column = platform.screen.cursor_column();
    view.row = platform.screen.cursor_row();
    view.foreground = current_foreground();
    view.background = current_background();
    return view;
}

void restore_view(const SavedView& view, const std::vector<uint8_t>& buffer) {
    door_set_color(view.foreground, view.background);
    door_clear_screen();
    repaint_from_buffer(buffer);
    door_set_color(view.foreground, view.background);
    door_write(" \b");
    door_gotoxy(view.column, view.row);
}

void sysop_chat() {
    door_settings.in_chat = true;
    int32_t mark = platform.clock->seconds_since_midnight();
    SavedView view = save_view();
    std::vector<uint8_t> buffer;
    screen_save(1, 1, 80, 25, buffer);
    if (call_info.ansi_mode) {
        split_chat();
    } else if (detect_ansi()) {
        // The split screen needs the cursor moves and colours of ANSI; the
        // call goes back to plain text when the chat ends.
        call_info.ansi_mode = true;
        split_chat();
        call_info.ansi_mode = false;
    } else {
        line_chat(mark);
    }
    door_settings.in_chat = false;
    restore_view(view, buffer);
}

void repaint_from_buffer(const std::vector<uint8_t>& buffer) {
    std::string out;
    int last = 0;
    for (int row = 1; row <= 23; ++row) {
        int last_column = row == 23 ? 78 : 80;
        for (int column = 1; column <= last_column; ++column) {
            size_t at = static_cast<size_t>(((row - 1) * 80 + (column - 1)) * 2);
            if (at + 1 >= buffer.size()) break;
            uint8_t attribute = buffer[at + 1];
            if (call_info.ansi_mode && attribute != last) {
                last = attribute;
                out += ansi_color_sequence(attribute);
            }
            out.push_back(repaint_character(buffer[at]));
        }
    }
    door_write(out);
}

void chat_scroll_half(ChatSide side) {
    std::vector<uint8_t> kept;  // four rows of 80 cells
    bool sysop = side == ChatSide::kSysop;
    int top = sysop ? 1 : 12;
    if (sysop) {
        screen_save(1, 7, 80, 10, kept);
    } else {
        screen_save(1, 18, 80, 21, kept);
    }
    door_gotoxy(1, top);
    for (int i = 0; i < 10; ++i) door_writeln("\033[K");
    door_gotoxy(1, top);
    door_set_color(sysop ? 15 : 11, 0);
    std::string text;
    for (size_t at = 0; at < kept.size(); at += 2) text.push_back(repaint_character(kept[at]));
    door_write(text);
}

void chat_wrap_word(const std::string& line, std::string& carry, uint8_t c) {
    carry.clear();
    if (c == ' ') return;
    size_t blank = line.rfind(' ');
    if (blank == std::string::npos) {
        door_writeln("");
        carry.push_back(static_cast<char>(c));
        return;
    }
    // Erases the last word and the blank before it.
    size_t p = blank + 1;  // the blank's position, counted from 1
    for (size_t i = 0; i < line.size() - p + 1; ++i) door_write("\b \b");
    carry = line.substr(p);
    carry.push_back(static_cast<char>(c));
}

void chat_wrap_line(uint8_t c) {
    TextScreen& screen = platform.screen;
    if (screen.cursor_column() != 80) {
        write_byte(c);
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
        write_byte(c);
        return;
    }
    std::string word;
    for (int column = blank + 1; column <= 79; ++column)
        word.push_back(static_cast<char>(screen.cell(column, row).character));
    for (int i = 0; i < 79 - blank; ++i) door_write("\b \b");
    door_writeln(" ");
    door_write(word);
    write_byte(c);
}
