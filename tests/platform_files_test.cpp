// The door's one way of reading a file: a regular file only, opened without
// waiting, up to a bound; a symbolic link followed for the sysop's files and
// refused for the game's own; only a name that does not exist is absent.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "door/platform/files.h"
#include "state_test_support.h"
#include "test_support.h"

namespace {

struct ReadCase {
    const char* name;
    Links links;
    ReadResult result;
    const char* bytes;  // what was read
    const char* error;  // the report's text, for anything but kRead
};

TEST(PlatformFiles, ReadsOnlyRegularFilesUpToTheirBound) {
    TempDir dir;
    dir.write("exact", "12345678");
    dir.write("longer", "123456789");
    dir.write("elsewhere/file", "12345");
    ASSERT_EQ(::symlink("elsewhere/file", "link"), 0);
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_EQ(::mkdir("folder", 0755), 0);
    const ReadCase cases[] = {
        {"exact", Links::kRefuse, ReadResult::kRead, "12345678", ""},
        {"longer", Links::kFollow, ReadResult::kTooLarge, "", "longer is larger than 8 bytes"},
        {"link", Links::kFollow, ReadResult::kRead, "12345", ""},
        {"link", Links::kRefuse, ReadResult::kCannotOpen, "",
         "link is a symbolic link, which the game does not follow"},
        {"fifo", Links::kFollow, ReadResult::kNotRegular, "", "fifo is not a regular file"},
        {"folder", Links::kFollow, ReadResult::kNotRegular, "", "folder is not a regular file"},
        {"missing", Links::kFollow, ReadResult::kAbsent, "",
         "cannot open missing: No such file or directory"},
    };
    for (const ReadCase& c : cases) {
        std::string bytes = "left over", error;
        EXPECT_EQ(read_regular_file(c.name, 8, c.links, bytes, error), c.result) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        if (c.result != ReadResult::kRead) {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
}

// A file the door may not read, or a folder it may not search, is there or
// unknown: never absent.
TEST(PlatformFiles, OnlyANameThatDoesNotExistIsAbsent) {
    TempDir dir;
    dir.write("closed/file", "x");
    ASSERT_EQ(::symlink("nowhere", "dangling"), 0);
    std::string error;
    EXPECT_EQ(presence_of("closed/file", Links::kRefuse, error), Presence::kThere);
    EXPECT_EQ(presence_of("closed/none", Links::kRefuse, error), Presence::kAbsent);
    EXPECT_EQ(presence_of("dangling", Links::kRefuse, error), Presence::kThere);
    EXPECT_EQ(presence_of("dangling", Links::kFollow, error), Presence::kAbsent);
    ::chmod("closed", 0);
    int code = run_in_child(
        [] {
            std::string cause;
            if (presence_of("closed/file", Links::kRefuse, cause) != Presence::kUnknown) return 1;
            if (cause != "cannot look for closed/file: Permission denied") return 2;
            std::string bytes;
            return read_file_part("closed/file", 0, 1, Links::kRefuse, bytes, cause) ==
                           ReadResult::kCannotOpen
                       ? 0
                       : 3;
        },
        true);
    ::chmod("closed", 0755);
    if (code < 0) GTEST_SKIP() << "cannot run a child bound by file permissions";
    EXPECT_EQ(code, 0);
}

// A sysop's command run as root leaves the game's files to the game
// directory's owner (the BBS's user), never to root: a file put in place of
// another keeps that one's owner and mode, a new one takes the directory's.
TEST(PlatformFiles, FilesMadeByRootBelongToTheGameDirectorysOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    ASSERT_EQ(::chown(".", 4242, 4243), 0);
    dir.write("GAMEDAT.MAP", "old");
    ASSERT_EQ(::chown("GAMEDAT.MAP", 4244, 4245), 0);
    ASSERT_EQ(::chmod("GAMEDAT.MAP", 0640), 0);
    std::string error;
    ASSERT_TRUE(replace_file_whole("GAMEDAT.MAP", "new", error)) << error;
    ASSERT_TRUE(replace_file_whole("GAMEDAT.NEW", "record", error)) << error;
    ASSERT_TRUE(append_whole_line("EVENTS.DAT", "news\r\n", error)) << error;
    int lock = open_regular_file("GAMEDAT.LCK", O_RDWR | O_CREAT, 0666, Links::kRefuse, error);
    ASSERT_GE(lock, 0) << error;
    ::close(lock);
    ASSERT_EQ(keep_file_as("GAMEDAT.MAP", "GAMEDAT.OLD", error), KeepResult::kKept) << error;

    struct Expected {
        const char* name;
        uid_t owner;
        gid_t group;
    };
    for (const Expected& file :
         {Expected{"GAMEDAT.MAP", 4244, 4245}, Expected{"GAMEDAT.NEW", 4242, 4243},
          Expected{"EVENTS.DAT", 4242, 4243}, Expected{"GAMEDAT.LCK", 4242, 4243},
          Expected{"GAMEDAT.OLD", 4244, 4245}}) {
        struct stat info;
        ASSERT_EQ(::stat(file.name, &info), 0) << file.name;
        EXPECT_EQ(info.st_uid, file.owner) << file.name;
        EXPECT_EQ(info.st_gid, file.group) << file.name;
    }
    struct stat map;
    ASSERT_EQ(::stat("GAMEDAT.MAP", &map), 0);
    EXPECT_EQ(map.st_mode & 07777, 0640u);
}

}  // namespace
