/*
 * Tests append_news, which adds one turn's collected lines to the end of EVENTS.DAT, and
 * read_latest_news, which reads the tail of that log. Each test makes its own TempDir, in which
 * the bare name EVENTS.DAT resolves. append_news reports through a GameFileResult instead of
 * ending the program, so the child processes of the permission and disk tests turn that result
 * into an exit code: 0 for the expected outcome, another value for a wrong one.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "state/news_log.h"
#include "state_test_support.h"
#include "test_support.h"

namespace {

// Adds the lines in order through event_log, as one turn's news for a single append_news.
NewsLog news_of(const std::vector<std::string>& lines) {
    NewsLog news;
    for (const std::string& line : lines) event_log(news, line);
    return news;
}

}  // namespace

TEST(NewsLog, EachTurnsNewsFollowsTheLogAsItStands) {
    TempDir dir;
    ASSERT_TRUE(append_news(NewsLog{}).done());
    EXPECT_FALSE(dir.exists("EVENTS.DAT"));  // no news, no log
    ASSERT_TRUE(append_news(news_of({"ALICE is taking his turn."})).done());
    EXPECT_TRUE(bytes_equal("ALICE is taking his turn.\r\n", dir.read("EVENTS.DAT")));
    ASSERT_TRUE(append_news(news_of({"BOB is taking his turn.", "  An Ogre Rebels!"})).done());
    EXPECT_TRUE(
        bytes_equal("ALICE is taking his turn.\r\nBOB is taking his turn.\r\n  An Ogre Rebels!\r\n",
                    dir.read("EVENTS.DAT")));
}

// A log the program may not read is still appended to, never recreated empty.
TEST(NewsLog, WriteOnlyLogIsAppendedNotTruncated) {
    TempDir dir;
    dir.write("EVENTS.DAT", "old\r\n");
    ::chmod("EVENTS.DAT", 0222);
    ::chmod(dir.path().c_str(), 0755);
    int code = run_in_child([&] { return append_news(news_of({"new"})).done() ? 0 : 1; }, true);
    ::chmod("EVENTS.DAT", 0644);
    if (code < 0) GTEST_SKIP() << "cannot run a child bound by file permissions";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(bytes_equal("old\r\nnew\r\n", dir.read("EVENTS.DAT")));
}

TEST(NewsLog, ReadOnlyLogIsAFailureWithItsCause) {
    TempDir dir;
    dir.write("EVENTS.DAT", "old\r\n");
    ::chmod("EVENTS.DAT", 0444);
    ::chmod(dir.path().c_str(), 0755);
    int code = run_in_child(
        [&] {
            GameFileResult result = append_news(news_of({"new"}));
            return result.status == GameFileResult::Status::kFailed &&
                           result.cause == "cannot open EVENTS.DAT: Permission denied"
                       ? 0
                       : 1;
        },
        true);
    if (code < 0) GTEST_SKIP() << "cannot run a child bound by file permissions";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.read("EVENTS.DAT"), "old\r\n");
}

// A file-size limit stands for a full disk: the write is refused, and
// nothing of the turn's news stays in the log, not even its first lines.
TEST(NewsLog, FullDiskLeavesTheLogAsItWas) {
    TempDir dir;
    // 4090 bytes leave room for 6 under the limit of 4096. With line ends the news is 25 + 2 and 6
    // + 2 bytes, 35 in all.
    dir.write("EVENTS.DAT", std::string(4090, 'n'));
    int code = run_in_child(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {4096, 4096};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 202;
            GameFileResult result = append_news(news_of({"ALICE is taking his turn.", "  more"}));
            // Room for a part gives a short write, not EFBIG, so the cause counts bytes instead of
            // naming a system error.
            return result.cause == "cannot write to EVENTS.DAT: only 6 of 35 bytes written" ? 0
                                                                                            : 203;
        },
        false);
    EXPECT_EQ(code, 0);
    // The 6 bytes that did go in must have been taken out again.
    EXPECT_EQ(dir.read("EVENTS.DAT"), std::string(4090, 'n'));
}

TEST(NewsLog, TheLatestNewsIsTheEndOfTheLog) {
    TempDir dir;
    std::string news;
    bool whole = false;
    EXPECT_EQ(read_latest_news(10, news, whole).status, GameFileResult::Status::kAbsent);
    dir.write("EVENTS.DAT", "0123456789abc");
    // The log has 13 bytes: a limit of 10 gives the last 10 and whole is false. A limit equal to
    // the size still counts as whole.
    ASSERT_TRUE(read_latest_news(10, news, whole).done());
    EXPECT_EQ(news, "3456789abc");
    EXPECT_FALSE(whole);
    ASSERT_TRUE(read_latest_news(13, news, whole).done());
    EXPECT_EQ(news, "0123456789abc");
    EXPECT_TRUE(whole);
}
