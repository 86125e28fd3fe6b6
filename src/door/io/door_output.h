#pragma once
// Output to the caller and to the local screen. Every text goes to the local
// console through the session's ANSI interpreter and, when a remote caller is
// on line, to the caller's line. Colour and cursor operations send ANSI
// sequences only in ANSI mode; in plain-text calls they do nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/ansi_sequences.h"
#include "terminal/rip_model.h"

struct Session;

void door_write(Session& session, const std::string& text);
void door_writeln(Session& session, const std::string& text);
void door_set_color(Session& session, int foreground, int background);
void door_gotoxy(Session& session, int column, int row);
// Clears both screens, cursor at the top left, and redraws the status line.
void door_clear_screen(Session& session);

int current_foreground(const Session& session);
int current_background(const Session& session);

// The compact line (COMPACT YES, or AUTO on a slow line): what it holds back
// goes to the caller, so that the caller's screen and cursor show everything
// written so far (every wait does this); at the end of the call, the colour
// in force too.
void door_send_held_back(Session& session);
void door_finish_caller_screen(Session& session);
// The caller's terminal takes RIPscrip: lines beginning "!|" are commands;
// `icons` are the icon files it holds, by size (the compact line follows the
// picture where it knows the sizes of the icons in it); its Page Up and Page
// Down may come as the SCO console's keys.
void door_set_ripscrip_terminal(Session& session, bool takes_ripscrip,
                                std::vector<RipIconSize> icons = {});
// The caller's terminal shows UTF-8: from now on every glyph the door sends
// leaves as its UTF-8 form, and a key typed in UTF-8 comes in as its code
// page 437 byte. The local screen stays code page 437.
void door_set_utf8_terminal(Session& session, bool shows_utf8);

// To the local console only.
void local_write(Session& session, const std::string& text);
void local_put_char(Session& session, uint8_t c);

// Copies cells of the local screen (columns 1..80, rows 1..25) to and from a
// buffer, two bytes a cell (character, attribute), row after row.
void screen_save(const Session& session, int x1, int y1, int x2, int y2,
                 std::vector<uint8_t>& buffer);
void screen_restore(Session& session, int x1, int y1, int x2, int y2,
                    const std::vector<uint8_t>& buffer);

// A saved cell that would act on a screen rather than show (a control the
// local console or the caller's terminal obeys) is sent again as a blank, so
// that the rows keep their places on both sides.
char repaint_character(uint8_t c);
