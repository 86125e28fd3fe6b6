#pragma once
// The status line: two rows at the foot of the sysop's local screen (one on a
// terminal of 24 rows) with the caller's name, line, security level and time,
// or the help of the sysop's keys. It is never sent to the caller.

struct Session;

// How the status line is drawn: over what its two rows show, or on rows
// cleared first (at start-up, and when its help is switched on or off).
enum class StatusLineDraw { kUpdate, kClearFirst };
void draw_status_line(Session& session, StatusLineDraw how);
void hide_cursor(Session& session);
void restore_cursor(Session& session);
