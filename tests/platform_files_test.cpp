// The door's one way of reading a file: a regular file only, opened without
// waiting, up to a bound; a symbolic link followed for the sysop's files and
// refused for the game's own; only a name that does not exist is absent.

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

}  // namespace
