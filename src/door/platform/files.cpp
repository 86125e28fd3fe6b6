#include "door/platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

std::string failure(const std::string& what, const std::string& path, int error_number) {
    return what + " " + path + ": " + std::strerror(error_number);
}

std::string link_refused(const std::string& path) {
    return path + " is a symbolic link, which the game does not follow";
}

std::string not_regular(const std::string& path) {
    return path + " is not a regular file";
}

// The directory part of a path, for flushing the rename: "." for a bare name.
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushes the directory that holds `path`, so that a name just made or
// changed there reaches the disk; a failure changes nothing already done.
void flush_directory_of(const std::string& path) {
    int directory = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// A file made while the program runs as root belongs to the owner of the
// directory it is made in: a sysop's command run as root (by hand, or from
// root's cron) must not leave the game's files to root, where the door,
// running as the BBS's user, could no longer write them. For anyone else a
// new file is theirs, as always.
void give_to_directory_owner(int fd, const std::string& path) {
    if (::geteuid() != 0) return;
    struct stat directory;
    if (::stat(directory_of(path).c_str(), &directory) != 0) return;
    if (::fchown(fd, directory.st_uid, directory.st_gid) != 0) return;  // stays root's
}

// A file put in place of `old_file` keeps its owner and permission bits; a
// new one is given as above. Only root can give a file to another user, so
// for anyone else the owner part keeps the file their own.
void own_like(int fd, const struct stat* old_file, const std::string& path) {
    if (old_file == nullptr) {
        give_to_directory_owner(fd, path);
        return;
    }
    // The owner first: a change of owner may clear the mode's set-id bits.
    if (::fchown(fd, old_file->st_uid, old_file->st_gid) != 0) {
        // Not root, and the old file was another's: the new one stays ours.
    }
    ::fchmod(fd, old_file->st_mode & 07777);
}

struct Opened {
    int fd = -1;
    ReadResult failure = ReadResult::kCannotOpen;  // kRead once it is open
};

// A failed open as a read's result: kAbsent only when the name does not exist.
Opened open_failed(int cause) {
    return {-1, cause == ENOENT ? ReadResult::kAbsent : ReadResult::kCannotOpen};
}

// O_NONBLOCK makes the open itself return at once: a FIFO with no writer (or,
// opened for writing, no reader) and a serial device waiting for carrier never
// hold it up. For the regular files that are all this lets through, it
// changes nothing afterwards.
Opened open_checked(const std::string& path, int flags, unsigned mode, Links links,
                    std::string& error) {
    int all = flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::kRefuse) all |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), all, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    struct stat info;
    if (fd < 0) {
        int cause = errno;
        if (::lstat(path.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode) && links == Links::kRefuse) {
                error = link_refused(path);
                return {};
            }
            if (!S_ISLNK(info.st_mode) && !S_ISREG(info.st_mode)) {
                error = not_regular(path);
                return {-1, ReadResult::kNotRegular};
            }
        }
        error = failure("cannot open", path, cause);
        return open_failed(cause);
    }
    if (::fstat(fd, &info) != 0) {
        error = failure("cannot open", path, errno);
        ::close(fd);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        error = not_regular(path);
        ::close(fd);
        return {-1, ReadResult::kNotRegular};
    }
    // An empty file of root's that this open may just have made (the news
    // log, the lock file, a log): given to the directory's owner as above.
    if ((flags & O_CREAT) != 0 && info.st_size == 0 && info.st_uid == 0)
        give_to_directory_owner(fd, path);
    return {fd, ReadResult::kRead};
}

// Reads up to `count` bytes from `offset`, retrying after signals; fewer at
// the end of the file.
ReadResult read_at(int fd, const std::string& path, uint64_t offset, size_t count,
                   std::string& bytes, std::string& error) {
    bytes.clear();
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<uint64_t>(info.st_size) > offset) {
        uint64_t there = static_cast<uint64_t>(info.st_size) - offset;
        bytes.reserve(there < count ? static_cast<size_t>(there) : count);
    }
    char buffer[16384];
    while (bytes.size() < count) {
        size_t want = count - bytes.size();
        if (want > sizeof buffer) want = sizeof buffer;
        ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(offset + bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure("cannot read", path, errno);
            bytes.clear();
            return ReadResult::kFailed;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return ReadResult::kRead;
}

// Writes every byte, retrying after signals and short writes; false with
// errno set when the descriptor refuses (ENOSPC on a full disk, EFBIG past a
// file-size limit).
bool write_all(int fd, const char* data, size_t count) {
    size_t written = 0;
    while (written < count) {
        ssize_t n = ::write(fd, data + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The name a new file has between being named and the rename: it carries the
// process id, so two processes never share one.
std::string temporary_name(const std::string& path) {
    return path + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

// Gives the unnamed file `fd` the name `temporary`. A file of that name left
// by a killed process that had the same id is stale and is replaced.
bool link_unnamed(int fd, const std::string& temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Through /proc as any user may; without /proc only a privileged one can.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST || attempt == 1 || ::unlink(temporary.c_str()) != 0) return false;
    }
    return false;
}

// Opens a new file beside `path` under the temporary name.
int open_named(const std::string& temporary) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 1) return fd;
        if (::unlink(temporary.c_str()) != 0) return -1;
    }
    return -1;
}

// How a report names the new file of `path` ("the new GAMEDAT.MAP"), whatever
// its name while it is written: after a failure it is gone again.
std::string new_file(const std::string& path) {
    return "the new " + path;
}

// Writes and flushes the new file; false with `error` set.
bool fill(int fd, const std::string& path, const std::string& bytes, std::string& error) {
    const std::string shown = new_file(path);
    bool written = write_all(fd, bytes.data(), bytes.size());
    if (!written) {
        error = failure("cannot write", shown, errno);
    } else if (::fsync(fd) != 0) {
        written = false;
        error = failure("cannot flush", shown, errno);
    }
    return written;
}

enum class Unnamed { kNamed, kNotPossible, kFailed };

// The new file made without a name (O_TMPFILE), filled, and only then named.
// kNotPossible when the file system or the system cannot, before anything is
// written under a name.
Unnamed replace_through_unnamed(const std::string& path, const std::string& temporary,
                                const std::string& bytes, const struct stat* old_file,
                                std::string& error) {
    int fd = ::open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return Unnamed::kNotPossible;
    own_like(fd, old_file, path);
    if (!fill(fd, path, bytes, error)) {
        ::close(fd);
        return Unnamed::kFailed;
    }
    bool named = link_unnamed(fd, temporary);
    ::close(fd);
    return named ? Unnamed::kNamed : Unnamed::kNotPossible;
}

bool replace_through_named(const std::string& path, const std::string& temporary,
                           const std::string& bytes, const struct stat* old_file,
                           std::string& error) {
    int fd = open_named(temporary);
    if (fd < 0) {
        error = failure("cannot create", temporary, errno);
        return false;
    }
    own_like(fd, old_file, path);
    bool written = fill(fd, path, bytes, error);
    if (::close(fd) != 0 && written) {
        written = false;
        error = failure("cannot close", new_file(path), errno);
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace

int open_regular_file(const std::string& path, int flags, unsigned mode, Links links,
                      std::string& error) {
    return open_checked(path, flags, mode, links, error).fd;
}

ReadResult read_file_part(const std::string& path, uint64_t offset, size_t count, Links links,
                          std::string& bytes, std::string& error) {
    bytes.clear();
    Opened file = open_checked(path, O_RDONLY, 0, links, error);
    if (file.fd < 0) return file.failure;
    ReadResult result = read_at(file.fd, path, offset, count, bytes, error);
    ::close(file.fd);
    return result;
}

ReadResult read_file_tail(const std::string& path, size_t count, Links links, std::string& bytes,
                          bool& from_start, std::string& error) {
    bytes.clear();
    from_start = true;
    Opened file = open_checked(path, O_RDONLY, 0, links, error);
    if (file.fd < 0) return file.failure;
    struct stat info;
    uint64_t offset = 0;
    if (::fstat(file.fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > count)
        offset = static_cast<uint64_t>(info.st_size) - count;
    from_start = offset == 0;
    ReadResult result = read_at(file.fd, path, offset, count, bytes, error);
    ::close(file.fd);
    return result;
}

ReadResult read_regular_file(const std::string& path, size_t limit, Links links, std::string& bytes,
                             std::string& error) {
    // One byte more than the limit tells a file of exactly the limit from a longer one.
    ReadResult result = read_file_part(path, 0, limit + 1, links, bytes, error);
    if (result == ReadResult::kRead && bytes.size() > limit) {
        bytes.clear();
        error = path + " is larger than " + std::to_string(limit) + " bytes";
        return ReadResult::kTooLarge;
    }
    return result;
}

Presence size_of_file(const std::string& path, Links links, uint64_t& size, std::string& error) {
    struct stat info;
    size = 0;
    int looked =
        links == Links::kRefuse ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
    if (looked == 0) {
        if (info.st_size > 0) size = static_cast<uint64_t>(info.st_size);
        return Presence::kThere;
    }
    if (errno == ENOENT) return Presence::kAbsent;
    error = failure("cannot look for", path, errno);
    return Presence::kUnknown;
}

Presence presence_of(const std::string& path, Links links, std::string& error) {
    uint64_t ignored;
    return size_of_file(path, links, ignored, error);
}

bool prepare_file_whole(const std::string& path, const std::string& bytes, std::string& error) {
    struct stat old_info;
    const struct stat* old_file = nullptr;
    if (::lstat(path.c_str(), &old_info) == 0) {
        if (S_ISLNK(old_info.st_mode)) {
            error = link_refused(path);
            return false;
        }
        if (!S_ISREG(old_info.st_mode)) {
            error = not_regular(path);
            return false;
        }
        old_file = &old_info;
    }
    const std::string temporary = temporary_name(path);
    switch (replace_through_unnamed(path, temporary, bytes, old_file, error)) {
        case Unnamed::kFailed:
            return false;
        case Unnamed::kNotPossible:
            return replace_through_named(path, temporary, bytes, old_file, error);
        case Unnamed::kNamed:
            break;
    }
    return true;
}

bool commit_prepared_file(const std::string& path, std::string& error) {
    const std::string temporary = temporary_name(path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = failure("cannot rename " + temporary + " to", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk once the directory is flushed; a
    // failure here leaves the new file in place, so it is not reported.
    flush_directory_of(path);
    return true;
}

void discard_prepared_file(const std::string& path) {
    ::unlink(temporary_name(path).c_str());
}

bool replace_file_whole(const std::string& path, const std::string& bytes, std::string& error) {
    return prepare_file_whole(path, bytes, error) && commit_prepared_file(path, error);
}

namespace {

// Calls `found` with the path of each temporary file replace_file_whole may
// have left beside `path`, `path`.<digits>.tmp, and its digits.
void each_temporary(const std::string& path,
                    const std::function<void(const std::string&, const std::string&)>& found) {
    const std::string directory = directory_of(path);
    const std::string prefix = base_name_of(path) + ".";
    const std::string suffix = ".tmp";
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return;
    while (struct dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + suffix.size() ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        found(directory + "/" + name, digits);
    }
    ::closedir(listing);
}

}  // namespace

void remove_stale_temporaries(const std::string& path) {
    each_temporary(path, [](const std::string& temporary, const std::string&) {
        ::unlink(temporary.c_str());
    });
}

void remove_temporaries_of_ended_processes(const std::string& path) {
    each_temporary(path, [](const std::string& temporary, const std::string& digits) {
        // A process id too long to be one is no process's.
        long pid = digits.size() <= 9 ? std::stol(digits) : 0;
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) return;
        if (pid > 0 && errno != ESRCH) return;  // there, and another user's
        ::unlink(temporary.c_str());
    });
}

bool has_temporaries(const std::string& path) {
    bool any = false;
    each_temporary(path, [&any](const std::string&, const std::string&) { any = true; });
    return any;
}

bool append_whole_line(const std::string& path, const std::string& bytes, std::string& error,
                       Links links) {
    Opened file = open_checked(path, O_WRONLY | O_APPEND | O_CREAT, 0666, links, error);
    if (file.fd < 0) return false;
    ssize_t n;
    do {
        n = ::write(file.fd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    bool ok = true;
    if (n < 0) {
        error = failure("cannot write to", path, errno);
        ok = false;
    } else if (static_cast<size_t>(n) != bytes.size()) {
        error = "cannot write to " + path + ": only " + std::to_string(n) + " of " +
                std::to_string(bytes.size()) + " bytes written";
        ok = false;
        // The part of the line that went out is cut off again, unless another
        // node has appended after it meanwhile.
        struct stat info;
        off_t end = ::lseek(file.fd, 0, SEEK_CUR);
        if (end >= n && ::fstat(file.fd, &info) == 0 && info.st_size == end)
            if (::ftruncate(file.fd, end - n) != 0) error += " (and the part written stays)";
    }
    if (::close(file.fd) != 0 && ok) {
        error = failure("cannot close", path, errno);
        ok = false;
    }
    return ok;
}

KeepResult keep_file_as(const std::string& path, const std::string& kept_path, std::string& error) {
    if (::link(path.c_str(), kept_path.c_str()) == 0) {
        flush_directory_of(kept_path);
        return KeepResult::kKept;
    }
    if (errno == EEXIST) return KeepResult::kNameTaken;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP &&
        errno != ENOSYS) {
        error = failure("cannot keep " + path + " as", kept_path, errno);
        return KeepResult::kFailed;
    }
    // No links here (a FAT or network file system): a copy of its bytes.
    int from = open_regular_file(path, O_RDONLY, 0, Links::kRefuse, error);
    if (from < 0) return KeepResult::kFailed;
    int to = ::open(kept_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (to < 0) {
        int cause = errno;
        ::close(from);
        if (cause == EEXIST) return KeepResult::kNameTaken;
        error = failure("cannot create", kept_path, cause);
        return KeepResult::kFailed;
    }
    struct stat kept;
    if (::fstat(from, &kept) == 0) own_like(to, &kept, kept_path);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure("cannot read", path, errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!write_all(to, buffer, static_cast<size_t>(n))) {
            error = failure("cannot write", kept_path, errno);
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(to) != 0) {
        error = failure("cannot flush", kept_path, errno);
        ok = false;
    }
    if (::close(to) != 0 && ok) {
        error = failure("cannot close", kept_path, errno);
        ok = false;
    }
    ::close(from);
    if (!ok) {
        ::unlink(kept_path.c_str());
        return KeepResult::kFailed;
    }
    flush_directory_of(kept_path);
    return KeepResult::kKept;
}

bool remove_file(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = failure("cannot remove", path, errno);
    return false;
}
