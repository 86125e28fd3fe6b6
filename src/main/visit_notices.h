#pragma once
// The short screens the main menu's G shows a caller before going back to
// the menu or on to the turn: a line of text in yellow and a way on, until a
// key ("Press [SPC] to continue" in ANSI, a button in RIPscrip).

#include <string>

struct Session;

// The way on at the foot of such a screen, in the caller's form.
void draw_continue_prompt(Session& session);

// A clear screen with `text`, then the caller's key. After the sysop's chat
// or shell a RIP caller gets the screen again.
void show_visit_notice(Session& session, const std::string& text);

// The texts of the notices.
inline constexpr const char* kTurnNotSaved =
    "Your turn could not be saved: the sysop has been told.";
inline constexpr const char* kNoSaveNow =
    "No turn can be saved right now: the sysop has been told.";
inline constexpr const char* kLastTurnCutOff = "Your last turn was cut off and was not saved.";
