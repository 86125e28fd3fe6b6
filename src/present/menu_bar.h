#pragma once
// The menu widget of the turn screen: fourteen fixed menus drawn as RIPscrip
// buttons or ANSI hot-key labels; returns the first allowed key pressed.

#include <string>

#include "present/form_widgets.h"
#include "rules/turn_view.h"  // Menu

struct Session;

// Returns the accepted key, upper-cased: always one of `allowed`.
char menu_bar(const FormWidgets& form, Session& session, Menu menu, const std::string& allowed);

// The two halves of menu_bar: the menu drawn, and the wait for its key.
void draw_menu_bar(const FormWidgets& form, Session& session, Menu menu,
                   const std::string& allowed);
char menu_key(Session& session, const std::string& allowed);
