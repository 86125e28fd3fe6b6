#pragma once
// The sysop's keys at the local keyboard, carried out while the door waits for
// a key: F6 and F7 take and give five minutes, F9 ends the call, F10 opens the
// chat, Alt+D the command shell, and Home switches the status line's help.

struct Session;

// Carries out the special key with `scan_code` (others do nothing).
void carry_out_sysop_key(Session& session, int scan_code);

// Makes the session's key waits carry out the sysop's keys (the start-up
// does this for every call).
void install_sysop_keys(Session& session);
