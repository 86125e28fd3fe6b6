#pragma once
// Twenty lines at a time: what the instructions viewer and the news viewer
// share. A RIP caller gets the lines in the text window that the viewer's
// background set up (rows 1 to 20, from column 1); an ANSI caller on rows 1
// to 20 of the screen, above the viewer's key legend on row 21; a caller
// without either one line after another. Lines are sent as they are given.

#include <cstddef>
#include <string>
#include <vector>

struct Session;

constexpr int kPagerScreenLines = 20;

// Shows lines `offset` to `offset` + 19; lines past the end of `lines` show
// empty. A caller without ANSI gets `plain_prompt` on a line of its own after them.
void show_pager_lines(Session& session, const std::vector<std::string>& lines, size_t offset,
                      const std::string& plain_prompt);

// Whether a line with text stands below the twenty shown from `offset`: the
// last screen of a text is the one that shows its last line with text, and
// another space there would show an empty screen.
bool more_below(const std::vector<std::string>& lines, size_t offset);
