// Only a name that does not exist is a missing file. A save the door may not
// read (another user's, or one it has no descriptor left to open) is no
// reason to make a new world over it, and a drop file it may not read is
// reported as unreadable, not as missing.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "door/call/program_end.h"
#include "door/platform/fake_platform.h"
#include "main/sysop_commands.h"
#include "state/world_gen.h"
#include "state_test_support.h"
#include "test_support.h"

namespace {

// The world of a first start.
std::string first_world() {
    GameState world;
    Dice dice;
    generate_world(world, dice);
    return serialise_game(world);
}

}  // namespace

// The game directory is open to all, the save is the sysop's own with mode
// 0600, and the door runs as another user: the start ends with the save's
// run-time error and its cause, and the players' world stays as it was.
TEST(AbsentFiles, AnotherUsersSaveIsNeverReplacedByANewWorld) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a child of another user";
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    std::string players_world = first_world();
    players_world[0] = '~';
    session.dir.write("GAMEDAT.MAP", players_world);
    ::chmod("GAMEDAT.MAP", 0600);
    ::chmod(session.dir.path().c_str(), 0777);
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    int code = run_in_child(
        [&] {
            int exit_code = session.run(words);
            bool told = session.door.error_reports.size() == 1 &&
                        session.door.error_reports[0] ==
                            "\376 RUN-TIME ERROR 11: cannot open GAMEDAT.MAP: Permission denied";
            return told ? exit_code : 100;
        },
        true);
    ::chmod(session.dir.path().c_str(), 0700);
    ASSERT_GE(code, 0) << "cannot run a child of another user";
    EXPECT_EQ(code, static_cast<int>(RuntimeError::kLoadFailed));
    EXPECT_TRUE(session.dir.read("GAMEDAT.MAP") == players_world);
}

// With no descriptor left the save cannot be opened, which says nothing
// about whether it is there.
TEST(AbsentFiles, NoDescriptorLeftIsNoMissingSave) {
    TempDir dir;
    dir.write("GAMEDAT.MAP", first_world());
    int code = run_in_child(
        [] {
            struct rlimit none = {0, 0};
            if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 202;
            GameState world;
            GameFileResult result = load_game(world, "GAMEDAT.MAP");
            return result.status == GameFileResult::Status::kFailed &&
                           result.cause == "cannot open GAMEDAT.MAP: Too many open files"
                       ? 0
                       : 1;
        },
        false);
    EXPECT_EQ(code, 0);
}

// The BBS wrote the drop file for another user: the door says it cannot open
// it, where it used to say that there was none.
TEST(AbsentFiles, AnUnreadableDropFileIsFoundAndCannotBeOpened) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a child of another user";
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    ::chmod("DOOR.SYS", 0600);
    ::chmod(session.dir.path().c_str(), 0755);
    int code = run_in_child(
        [&] {
            session.run(words);
            return session.door.error_reports ==
                           std::vector<std::string>{
                               "\376 ERROR opening file:  " + session.dir.path() + "/DOOR.SYS!"}
                       ? 0
                       : 1;
        },
        true);
    ::chmod(session.dir.path().c_str(), 0700);
    ASSERT_GE(code, 0) << "cannot run a child of another user";
    EXPECT_EQ(code, 0);
}

// A bulletin directory the command may not look in is not "not found".
TEST(AbsentFiles, ABulletinDirectoryThatCannotBeLookedInSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a child of another user";
    TempDir dir;
    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\n");
    dir.write("GAMEDAT.MAP", first_world());
    std::filesystem::create_directories(dir.path() + "/closed/web");
    ::chmod("closed", 0700);
    ::chmod(dir.path().c_str(), 0755);
    int code = run_in_child(
        [&] {
            FakeClock clock;
            SysopMessages messages;
            DoorCommandLine command_line =
                parse_command_line({"door.cfg", "--bulletins", "closed/web"});
            int exit_code = run_sysop_command(command_line, clock, messages);
            bool told = messages.err ==
                        "\xE2\x96\xA0 ERROR: Bulletin directory 'closed/web' cannot be looked "
                        "in: Permission denied!\n";
            return told ? exit_code : 100;
        },
        true);
    ::chmod(dir.path().c_str(), 0700);
    ASSERT_GE(code, 0) << "cannot run a child of another user";
    EXPECT_EQ(code, 17);
}
