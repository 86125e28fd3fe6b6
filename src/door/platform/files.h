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

// How a read of part of a file went.
enum class ReadResult { kRead, kMissing, kFailed };

// Reads at most `limit` bytes of the regular file at `path`: its first bytes
// (`FilePart::kStart`) or its last (`kEnd`); `whole` says whether that was
// all of the file. Opening never waits (a FIFO is refused, not waited on),
// and anything but a regular file is a failure. kMissing when there is no
// such file; on kFailed `error` names the file and the cause.
enum class FilePart { kStart, kEnd };
ReadResult read_file_part(const std::string& path, FilePart part, size_t limit, std::string& bytes,
                          bool& whole, std::string& error);

// Keeps the file at `path` also under the new name `kept_path`, in the same
// directory: a second link to the same file where the file system has
// links, else a copy flushed to the disk. It never replaces a file: kNameTaken
// when `kept_path` exists already, and `path` is untouched in every case.
enum class KeepResult { kKept, kNameTaken, kFailed };
KeepResult keep_file_as(const std::string& path, const std::string& kept_path, std::string& error);
