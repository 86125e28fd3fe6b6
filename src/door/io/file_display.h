#pragma once
// Sending prepared files (RIPscrip scripts, ANSI art, text) to the caller,
// with an optional pause every 24 lines.

#include <string>

struct Session;

// Whether a file stops every 24 lines with the "more" prompt, or runs through.
enum class FilePaging { kNonstop, kPaged };
// How each line goes out: as a text line (in ANSI mode with the colour
// framing of every line end), or as a line of a RIPscrip screen for a RIPscrip
// terminal, followed by CR LF and nothing else: RIPterm drops a filled
// polygon whose last point is followed by anything but "|" or the line end.
enum class FileLines { kText, kRipscrip };
void door_show_file(Session& session, const std::string& name, FilePaging paging,
                    FileLines lines = FileLines::kText);
