#pragma once
// The door's notice line: where the door writes its own one-line messages
// over whatever screen the game has up (the sysop has dropped to DOS, the
// caller has been idle, the call ends), so that they cover nothing of the
// game's pictures and never scroll the caller's screen.
// - ANSI: row 23, which no screen of the game uses (they end by row 22),
//   written without a line end, so that a 24-row terminal does not scroll.
// - RIPscrip: a strip across the picture from pixel row 301 to 309, above
//   RIPterm's status bar and below the turn screen's panels and menus, in
//   the 8 by 8 font.
// - A call with neither: the message on a line of its own.
// A RIP caller in the sysop's chat has a text screen: the ANSI form.

#include <string>

#include "door/session.h"  // PassingNotice

// The message on the notice line, in yellow, over what stood there (the
// cursor stays after it).
void show_notice(Session& session, const std::string& text);

// The message on the notice line, with what it covers kept, and the cursor
// and colour put back where the screen had them. Nothing for a call with
// neither ANSI nor RIPscrip, which cannot take it away again.
void show_passing_notice(Session& session, PassingNotice& notice, const std::string& text);
// The screen as it was before the passing notice (nothing when none is shown).
void take_back_notice(Session& session, PassingNotice& notice);
