/*
 * Tests the saved form of a GameState, both as bytes and as a file on disk. The image is 25500
 * bytes: 2500 map squares of 10 bytes, then ten player slots of 50. serialise_game and
 * deserialise_game are checked against hand-written bytes, while save_game and load_game meet
 * missing, short, unreadable and unwritable files. A failed load is expected to leave world alone,
 * and a failed save to leave the old file as it was, with no temporary file beside it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "state/game_state.h"
#include "state_test_support.h"
#include "test_support.h"

namespace {

const std::string kSave = "GAMEDAT.MAP";

class GameFile : public ::testing::Test, public TestWorld {
  protected:
    // Every name in the game directory, to see that no temporary file stays.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives names in no set order, so they are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

}  // namespace

TEST_F(GameFile, SavedStateLoadsBackUnchanged) {
    GameState original = every_field_state();
    world = original;
    ASSERT_TRUE(save_game(world, kSave).done());
    EXPECT_EQ(dir.read(kSave).size(), 25500u);
    // Cleared first, so that the equality below can only come from the file.
    world = GameState{};
    ASSERT_TRUE(load_game(world, kSave).done());
    EXPECT_TRUE(world == original);
    EXPECT_EQ(files(), std::vector<std::string>{kSave});
}

TEST_F(GameFile, FieldsSitAtTheirOffsets) {
    GameState state;
    auto mark = [&](int x, int y, char terrain) {
        MapCell& c = state.map[x - 1][y - 1];
        // The order is terrain, unit, owner, population, production, cargo, moves, build. The
        // two-byte numbers are stored low byte first: 0x1234 becomes 34 12 and -2 becomes fe ff.
        c = {terrain, 'k', 7, 0x1234, -2, 'T', 3, '!'};
    };
    mark(1, 1, 'A');
    mark(1, 2, 'B');
    mark(2, 1, 'C');
    mark(50, 50, 'D');
    state.players[0] = {"ALICE", 0x0102, -1, 300, 0x7FFF, "ACTIVE", 3, {1994, 12, 31, 6}};
    state.players[9].name = std::string(20, 'Z');
    std::string image = serialise_game(state);
    ASSERT_EQ(image.size(), 25500u);

    auto square = [](char terrain) {
        return std::string(1, terrain) + "k\x07\x34\x12\xfe\xffT\x03!";
    };
    // y runs fastest: square x,y starts at ((x - 1) * 50 + y - 1) * 10, so 1,2 is at 10, 2,1 at
    // 500 and 50,50 at 24990.
    EXPECT_TRUE(bytes_equal(square('A'), image.substr(0, 10)));
    EXPECT_TRUE(bytes_equal(square('B'), image.substr(10, 10)));
    EXPECT_TRUE(bytes_equal(square('C'), image.substr(500, 10)));
    EXPECT_TRUE(bytes_equal(square('D'), image.substr(24990, 10)));
    // An untouched square, 1,3. The explicit length of 10 is needed because the literal holds zero
    // bytes.
    EXPECT_TRUE(bytes_equal(std::string(".-\0\0\0\0\0-\0-", 10), image.substr(20, 10)));

    // A slot is a length byte and 20 name bytes, four two-byte numbers, a length byte and 10
    // status bytes, turns_left, then year, month, day and weekday: 21 + 8 + 11 + 2 + 8 = 50. The
    // length bytes stand in literals of their own, because the A after them would be read as one
    // more hex digit of the escape.
    std::string slot1 = std::string(
                            "\x05"
                            "ALICE") +
                        std::string(15, '\0') + std::string("\x02\x01\xff\xff\x2c\x01\xff\x7f", 8) +
                        std::string(
                            "\x06"
                            "ACTIVE") +
                        std::string(4, '\0') +
                        std::string("\x03\x00\xca\x07\x0c\x00\x1f\x00\x06\x00", 10);
    EXPECT_TRUE(bytes_equal(slot1, image.substr(25000, 50)));
    // Slot 10 starts at 25000 + 9 * 50 = 25450. The 20 letters fill the name field to its end, and
    // the rest are defaults.
    std::string slot10 = "\x14" + std::string(20, 'Z') + std::string(8, '\0') +
                         std::string(
                             "\x08"
                             "INACTIVE") +
                         std::string(2, '\0') + std::string(10, '\0');
    EXPECT_TRUE(bytes_equal(slot10, image.substr(25450, 50)));
}

TEST_F(GameFile, OverlongStringLengthsAreClamped) {
    std::string image = serialise_game(GameState{});
    image[25000] = '\xc8';       // a name length of 200 in a 20-character field
    // The status length follows 21 name bytes and 8 bytes of numbers, hence offset 29 in the slot.
    image[25000 + 29] = '\xff';  // a status length of 255 in a 10-character field
    image[25450 + 29] = '\x0b';  // the last slot's status: one more than its field
    std::fill(image.begin() + 25001, image.begin() + 25021, 'Q');
    GameState state;
    ASSERT_TRUE(deserialise_game(image, state));
    EXPECT_EQ(state.players[0].name, std::string(20, 'Q'));
    EXPECT_EQ(state.players[0].status.size(), 10u);
    // Length 11 is cut to 10, so the two padding bytes after INACTIVE become part of the string.
    EXPECT_EQ(state.players[9].status, std::string("INACTIVE\0\0", 10));
    EXPECT_EQ(state.players[1].name, "none");
}

// A load that fails says why and leaves the world in memory as it was; only
// a file that is not there is absent.
TEST_F(GameFile, ALoadThatFailsSaysWhyAndChangesNothing) {
    const std::string image = serialise_game(every_field_state());
    struct Case {
        const char* what;
        std::function<void()> spoil;
        GameFileResult::Status status;
        std::string cause;
    };
    const Case cases[] = {
        {"missing", [] {}, GameFileResult::Status::kAbsent,
         "cannot open GAMEDAT.MAP: No such file or directory"},
        {"short", [&] { dir.write(kSave, image.substr(0, 25499)); },
         GameFileResult::Status::kDamaged, "GAMEDAT.MAP is too short: 25499 of 25500 bytes"},
        {"a folder", [] { std::filesystem::create_directory(kSave); },
         GameFileResult::Status::kFailed, "GAMEDAT.MAP is not a regular file"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(kSave, ignored);
        c.spoil();
        world = GameState{};
        world.players[0].name = "KEPT";
        GameFileResult result = load_game(world, kSave);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.cause, c.cause) << c.what;
        EXPECT_EQ(world.players[0].name, "KEPT") << c.what;
    }
    EXPECT_EQ(dir.read(kSave), "");  // the folder, not a file: nothing was written in its place
}

// Another user's save, which this one may not read, is no missing save.
TEST_F(GameFile, AnotherUsersSaveIsNotAbsent) {
    // Only root can hand the child to another user; otherwise the child would still own the file
    // and could read it.
    if (geteuid() != 0) GTEST_SKIP() << "needs a child of another user";
    dir.write(kSave, serialise_game(every_field_state()));
    ::chmod(kSave.c_str(), 0600);
    ::chmod(dir.path().c_str(), 0755);
    int code = run_in_child(
        [&] {
            GameFileResult result = load_game(world, kSave);
            return result.status == GameFileResult::Status::kFailed &&
                           result.cause == "cannot open GAMEDAT.MAP: Permission denied"
                       ? 0
                       : 1;
        },
        true);
    if (code < 0) GTEST_SKIP() << "cannot run a child of another user";
    EXPECT_EQ(code, 0);
}

TEST_F(GameFile, LongerFileLoadsItsFirstRecord) {
    GameState original = every_field_state();
    // Only a file shorter than the record is refused; bytes behind it are ignored.
    dir.write(kSave, serialise_game(original) + std::string(100, 'x'));
    ASSERT_TRUE(load_game(world, kSave).done());
    EXPECT_TRUE(world == original);
}

TEST_F(GameFile, SaveReplacesTheOldFileAndKeepsItsPermissions) {
    // Longer than a record, so a save that wrote over it in place without cutting it would leave
    // old bytes at the end.
    dir.write(kSave, std::string(30000, 'o'));
    ::chmod(kSave.c_str(), 0640);
    world = every_field_state();
    ASSERT_TRUE(save_game(world, kSave).done());
    EXPECT_EQ(dir.read(kSave), serialise_game(world));
    struct stat info;
    ASSERT_EQ(::stat(kSave.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(files(), std::vector<std::string>{kSave});
}

TEST_F(GameFile, SaveIntoReadOnlyDirectoryKeepsTheOldFile) {
    const std::string old_file = serialise_game(every_field_state());
    dir.write(kSave, old_file);
    ::chmod(dir.path().c_str(), 0555);
    // Without write permission on the directory, no new file can be made in it, nor one renamed
    // over the old save.
    int code = run_in_child(
        [&] {
            GameFileResult result = save_game(world, kSave);
            return result.status == GameFileResult::Status::kFailed &&
                           result.cause.find("Permission denied") != std::string::npos
                       ? 0
                       : 1;
        },
        true);
    ::chmod(dir.path().c_str(), 0700);
    if (code < 0) GTEST_SKIP() << "cannot run a child without the right to write";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.read(kSave), old_file);
    EXPECT_EQ(files(), std::vector<std::string>{kSave});
}

// A file-size limit stands for a full disk: the temporary file's write fails
// part of the way through, as it would with ENOSPC.
TEST_F(GameFile, SaveOntoFullDiskKeepsTheOldFile) {
    const std::string old_file = serialise_game(every_field_state());
    dir.write(kSave, old_file);
    // A world unlike the saved one, so that any part of it in the old file would show.
    world = GameState{};
    int code = run_in_child(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            // The new file needs 25500 bytes, so its write must break off at this limit.
            struct rlimit limit = {4096, 4096};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 202;
            GameFileResult result = save_game(world, kSave);
            return result.cause == "cannot write the new GAMEDAT.MAP: File too large" ? 0 : 203;
        },
        false);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.read(kSave), old_file);
    EXPECT_EQ(files(), std::vector<std::string>{kSave});
}
