/*
 * Runs event_log in a scratch directory and compares the bytes of EVENTS.DAT afterwards. The first
 * line creates the file, later ones are appended with CR LF, and a log that cannot be written ends
 * the program with kEventLogFailed. Cases that need a dropped user id or a lowered file-size limit
 * run in a forked child, so neither touches the test process, and the child's exit code brings the
 * verdict back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "door/call/program_end.h"
#include "state/event_log.h"
#include "state_test_support.h"
#include "test_support.h"

namespace {

class EventLog : public ::testing::Test, public TestWorld {
  protected:
    void SetUp() override { fake.install(); }
    int end_code(const std::function<void()>& call) { return exit_code_of(session, call); }
    FakePlatform fake;
    TempDir dir;
    Session session;
};

}  // namespace

TEST_F(EventLog, FirstLineCreatesTheFileAndLaterLinesFollowIt) {
    ASSERT_FALSE(dir.exists("EVENTS.DAT"));
    event_log("ALICE is taking his turn.");
    EXPECT_TRUE(bytes_equal("ALICE is taking his turn.\r\n", dir.read("EVENTS.DAT")));
    event_log("  An Ogre Rebels!");
    EXPECT_TRUE(
        bytes_equal("ALICE is taking his turn.\r\n  An Ogre Rebels!\r\n", dir.read("EVENTS.DAT")));
}

// A log the program may not read is still appended to, never recreated empty.
TEST_F(EventLog, WriteOnlyLogIsAppendedNotTruncated) {
    dir.write("EVENTS.DAT", "old\r\n");
    ::chmod("EVENTS.DAT", 0222);
    ::chmod(dir.path().c_str(), 0755);
    int code = run_in_child(
        [&] {
            event_log("new");
            return 0;
        },
        true);
    ::chmod("EVENTS.DAT", 0644);
    if (code < 0) GTEST_SKIP() << "cannot run a child bound by file permissions";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(bytes_equal("old\r\nnew\r\n", dir.read("EVENTS.DAT")));
}

TEST_F(EventLog, ReadOnlyLogStopsTheProgram) {
    dir.write("EVENTS.DAT", "old\r\n");
    ::chmod("EVENTS.DAT", 0444);
    ::chmod(dir.path().c_str(), 0755);
    // end_code runs inside the child, so the code with which event_log ends the program becomes
    // the child's own exit code.
    int code = run_in_child([&] { return end_code([&] { event_log("new"); }); }, true);
    if (code < 0) GTEST_SKIP() << "cannot run a child bound by file permissions";
    EXPECT_EQ(code, static_cast<int>(RuntimeError::kEventLogFailed));
    EXPECT_EQ(dir.read("EVENTS.DAT"), "old\r\n");
}

// A file-size limit stands for a full disk: the write is refused, and the
// report names the file and the cause.
TEST_F(EventLog, FullDiskStopsTheProgram) {
    dir.write("EVENTS.DAT", std::string(4096, 'n'));
    int code = run_in_child(
        [&] {
            // Ignoring SIGXFSZ lets the write fail with EFBIG, the "File too large" of the report;
            // by default the signal would kill the child.
            std::signal(SIGXFSZ, SIG_IGN);
            // The log already has 4096 bytes, so not one byte of the news fits.
            struct rlimit limit = {4096, 4096};
            // 202 and 203 keep a failed setup and a wrong report apart from the expected end code;
            // 201 is taken by run_in_child.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 202;
            int result = end_code([&] { event_log("news"); });
            bool reported = !session.error_reports.empty() &&
                            session.error_reports.back() ==
                                "\376 RUN-TIME ERROR 12: the news could not be written: cannot "
                                "write to EVENTS.DAT: File too large";
            return reported ? result : 203;
        },
        false);
    EXPECT_EQ(code, static_cast<int>(RuntimeError::kEventLogFailed));
    EXPECT_EQ(dir.read("EVENTS.DAT").size(), 4096u);
}
