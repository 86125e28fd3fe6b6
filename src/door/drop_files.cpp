/*
 * Trims spaces, but not tabs, from both ends of a string in place; asking for a drop file ends in
 * a start-up error.
 */
#include "door/drop_files.h"

#include "door/program_end.h"

// Placeholder until the drop-file readers land.
void read_drop_file(BbsType) {
    startup_error("\376 ERROR: drop files are not read yet");
}
bool drop_file_exists(const std::string&) {
    return false;
}
void trim_blanks(std::string& text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
}
