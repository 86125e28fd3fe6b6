#pragma once
// The two whole-file operations the game's own files need, done with the
// POSIX calls that make them safe: a save file that is replaced all at once,
// and a news log that several nodes append to without mixing their lines.
// Each returns false on failure and puts a short text naming the file and
// the cause (from errno) into `error`; neither ends the program itself.

#include <string>

// Writes `bytes` to a fresh temporary file beside `path` (same directory, so
// the rename stays on one file system), flushes it to the disk, and renames
// it over `path`. A crash or a full disk at any point leaves either the old
// file whole or the new one whole, never a mixture or a short file. On
// failure the temporary file is removed and `path` is left as it was. The
// new file keeps the permission bits of the old one.
bool replace_file_whole(const std::string& path, const std::string& bytes, std::string& error);

// Appends `bytes` (one whole line, its line end included) to `path`, creating
// the file when it is missing, with a single write on a descriptor opened
// with O_APPEND, so that lines from several nodes never interleave. A write
// that takes fewer than all the bytes is a failure.
bool append_whole_line(const std::string& path, const std::string& bytes, std::string& error);
