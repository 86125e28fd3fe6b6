#pragma once
// Every file operation of the game and the door, done with the POSIX calls
// that make it safe: reads of regular files only, opened without waiting and
// bounded in size; a save file that is replaced all at once; a news log that
// several nodes append to without mixing their lines. Each reports a failure
// with a short text naming the file and the cause in `error`; none ends the
// program itself.

#include <cstddef>
#include <cstdint>
#include <string>

// Whether the last part of a path may be a symbolic link. The game's own
// files (the save, its lock and the news log) are never reached through one,
// so that nothing outside the game directory is read or written in their
// name; the sysop's files (configuration, drop files, screens and pages) may
// be links.
enum class Links { kFollow, kRefuse };

enum class ReadResult {
    kRead,        // `bytes` holds what was read
    kAbsent,      // no file of that name (ENOENT): the only answer that means "not there"
    kCannotOpen,  // not allowed, a refused symbolic link, or no descriptor left
    kNotRegular,  // a directory, a device, a FIFO or a socket: never read
    kTooLarge,    // more bytes than the limit
    kFailed,      // reading broke off
};

// Reads the whole of a regular file of at most `limit` bytes. The open never
// waits (a FIFO without a writer or a serial device without carrier cannot
// hold the door up), and only a regular file is read, so a device such as
// /dev/zero is refused at once.
ReadResult read_regular_file(const std::string& path, size_t limit, Links links, std::string& bytes,
                             std::string& error);

// Reads up to `count` bytes from byte `offset` of a regular file, opened as
// read_regular_file does; `bytes` is shorter when the file ends before.
ReadResult read_file_part(const std::string& path, uint64_t offset, size_t count, Links links,
                          std::string& bytes, std::string& error);

// Reads the last `count` bytes of a regular file (all of it when it is no
// longer), opened as read_regular_file does; `from_start` tells whether the
// bytes begin at the file's first byte.
ReadResult read_file_tail(const std::string& path, size_t count, Links links, std::string& bytes,
                          bool& from_start, std::string& error);

// Opens a regular file with `flags` (O_RDWR | O_CREAT for a lock, say; new
// files get `mode` less the umask), closed on exec, never waiting and never
// becoming the controlling terminal. Returns the descriptor, or -1 with
// `error` set when it cannot be opened or is not a regular file.
int open_regular_file(const std::string& path, int flags, unsigned mode, Links links,
                      std::string& error);

// Whether a name is in its directory. Only a name that does not exist
// (ENOENT) is kAbsent; when the system cannot tell (no right to search the
// directory, say) the answer is kUnknown with the cause in `error`, and the
// caller must not take the file for missing. With Links::kRefuse a symbolic
// link is there whether or not it leads anywhere; with Links::kFollow it is
// what it leads to.
enum class Presence { kThere, kAbsent, kUnknown };
Presence presence_of(const std::string& path, Links links, std::string& error);
// The same, with the file's size in bytes when it is there (0 when absent).
Presence size_of_file(const std::string& path, Links links, uint64_t& size, std::string& error);

// Writes `bytes` to a new file beside `path` (same directory, so the rename
// stays on one file system), flushes it to the disk, and renames it over
// `path`. Where the file system allows, the new file has no name until it is
// complete, so a kill during the write leaves nothing behind; otherwise it is
// named `path`.<process id>.tmp while it is written. A crash, a full disk or a
// file-size limit at any point leaves either the old file whole or the new
// one whole, never a mixture or a short file. On failure the new file is
// removed and `path` is left as it was. The new file keeps the owner and the
// permission bits of the old one; a file made by root where there was none
// belongs to the directory's owner, as every file the game makes does. `path` itself is never a
// symbolic link: one there is refused, not replaced.
bool replace_file_whole(const std::string& path, const std::string& bytes, std::string& error);

// replace_file_whole in two steps, for files that are put in place together:
// the new file made in full and flushed beside `path` (false, and nothing
// left, when it cannot be), then put in place by the rename, or taken back.
bool prepare_file_whole(const std::string& path, const std::string& bytes, std::string& error);
bool commit_prepared_file(const std::string& path, std::string& error);
void discard_prepared_file(const std::string& path);

// Removes the temporary files that replace_file_whole leaves beside `path`
// when it is killed between naming the new file and the rename. Only safe
// while no other process can be replacing `path` (its lock is held).
void remove_stale_temporaries(const std::string& path);
// Whether there is such a file beside `path`.
bool has_temporaries(const std::string& path);
// Removes those of the temporary files beside `path` whose process has ended
// (the process id is in the name): for files no lock guards, which several
// processes may be replacing at once.
void remove_temporaries_of_ended_processes(const std::string& path);

// Appends `bytes` (whole lines, their line ends included) to `path`, creating
// the file when it is missing, with a single write on a descriptor opened
// with O_APPEND, so that lines from several nodes never interleave. A write
// that takes fewer than all the bytes is a failure, and the part it took is
// cut off again, so the file never ends in half of what was appended. Only a regular file
// is appended to; the open never waits.
bool append_whole_line(const std::string& path, const std::string& bytes, std::string& error,
                       Links links = Links::kFollow);

// Keeps the file at `path` also under the new name `kept_path`, in the same
// directory: a second link to the same file where the file system has links,
// else a copy flushed to the disk; the new name is flushed to the disk too.
// It never replaces a file: kNameTaken when `kept_path` exists already;
// `path` is left as it is in every case.
enum class KeepResult { kKept, kNameTaken, kFailed };
KeepResult keep_file_as(const std::string& path, const std::string& kept_path, std::string& error);

// Removes the name `path` (never what a symbolic link there leads to); a
// name that is not there is removed already. False with `error` set when it
// stays.
bool remove_file(const std::string& path, std::string& error);
