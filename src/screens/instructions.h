#pragma once
// The main menu's I: the pager over the instruction pages ARKL.TXT, ARK1.TXT, ...

#include <string>

struct Session;

std::string instruction_page_name(int page);
void show_instructions(Session& session);
