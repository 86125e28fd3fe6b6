// The door's one way of reading a file: a regular file only, opened without
// waiting, up to a bound; a symbolic link followed for the sysop's files and
// refused for the game's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "door/platform/files.h"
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
        {"missing", Links::kFollow, ReadResult::kCannotOpen, "",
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

}  // namespace
