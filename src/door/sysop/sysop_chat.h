#pragma once
// The sysop's chat with the caller (F10). The local screen is saved when the
// chat opens and sent again to both sides when the sysop ends it with ESC, so
// the game goes on where it was. An ANSI caller gets the split screen (the
// sysop types in rows 1-10, the caller in rows 12-21, a divider on row 11);
// any other caller the line-by-line chat.

#include <cstdint>
#include <string>
#include <vector>

struct Session;

enum class ChatSide { kSysop, kCaller };

// The local cursor (in the door window) and colour when a chat or the shell
// begins, to be put back when it ends.
struct SavedView {
    int column = 1;
    int row = 1;
    int foreground = 7;
    int background = 0;
};

SavedView save_view(const Session& session);
// The common end of a chat and of the shell: both screens cleared, the saved
// whole screen sent again, the colour and the cursor as they were.
void restore_view(Session& session, const SavedView& view, const std::vector<uint8_t>& buffer);

// Runs a chat until the sysop presses ESC.
void sysop_chat(Session& session);

// Sends rows 1-23 of a saved whole screen (4000 bytes, as screen_save keeps
// it) to both sides, colours too in ANSI mode; row 23 stops after column 78
// so that neither screen scrolls. Both sides must have just been cleared.
void repaint_from_buffer(Session& session, const std::vector<uint8_t>& buffer);

// Keeps the last 4 lines of a half at its top and clears the rest.
void chat_scroll_half(Session& session, ChatSide side);

// Word wrap of the split screen when a half's line is full: erases the last
// word of `line` (the row's columns 1-79) and gives it back in `carry`
// followed by `c`, to be written on the next line.
void chat_wrap_word(Session& session, const std::string& line, std::string& carry, uint8_t c);

// Word wrap of the line chat: writes `c`, moving the word under way to a new
// line first when the cursor stands in column 80.
void chat_wrap_line(Session& session, uint8_t c);
