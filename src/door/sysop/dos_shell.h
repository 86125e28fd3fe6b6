#pragma once
// The sysop's command shell (Alt+D). The caller is told the sysop has left,
// the sysop's terminal is handed to the shell, and afterwards the door takes
// it back, returns to its directory and sends its screen to both sides again.
// Where no local terminal exists there is no shell, and Alt+D does nothing.

struct Session;

void dos_shell(Session& session);
