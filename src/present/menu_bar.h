#pragma once
// The menu widget of the turn screen: fourteen fixed menus drawn as RIPscrip
// buttons or ANSI hot-key labels; returns the first allowed key pressed.

#include <string>

#include "rules/turn_view.h"  // Menu

struct Session;

// Returns the accepted key, upper-cased: always one of `allowed`.
char menu_bar(Session& session, Menu menu, const std::string& allowed);
