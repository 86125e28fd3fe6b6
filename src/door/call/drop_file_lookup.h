#pragma once
// Finding a drop file in its directory, and the messages that name it. BBS
// packages on Linux write the same file as DOOR.SYS, door.sys or Door.Sys, so
// a name is matched without regard to case among the directory's entries. The
// names looked for are the door's own; nothing read from a drop file ever
// becomes part of a path.

#include <string>
#include <vector>

// The drop-file directory is the call's drop_file_path, ending with "/".
//
// The message for a drop file that is not in its directory: the directory as
// configured, and the spellings looked for, e.g. "\376 ERROR: DOOR.SYS not
// found in /srv/bbs/node1/ (as DOOR.SYS, door.sys or any other case)!", or
// that the directory itself is not there.
std::string drop_file_not_found_message(const std::string& directory, const std::string& wanted);

// The file `wanted` (an upper-case name such as "DOOR.SYS") in the drop-file
// directory: the entry of exactly that name when there is one, else the one
// regular file whose name equals it ignoring case (the most recently written
// when several do). When nothing matches, the directory and `wanted` as given.
std::string find_drop_file(const std::string& directory, const std::string& wanted);

// Whether `name`, as find_drop_file gave it, is there (only a name that does
// not exist is missing; one that cannot be read is there, and its read says
// why).
bool drop_file_exists(const std::string& name);

// The names of the regular files in the drop-file directory that begin with
// `prefix` and end with `suffix` ignoring case, with at least one character
// between them.
std::vector<std::string> drop_files_named_like(const std::string& directory,
                                               const std::string& prefix,
                                               const std::string& suffix);

// ASCII comparison without regard to case.
bool same_name_ignoring_case(const std::string& a, const std::string& b);
