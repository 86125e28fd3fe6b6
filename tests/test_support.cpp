/*
 * Gives the tests a scratch directory, a world and dice they can set by hand, a door run against a
 * fake platform, and readable reports of byte differences. A typical door test lets stdio_caller
 * write the configuration and drop file into the session's directory, hands the words it returns
 * to DoorSession::run, and then looks at the screen, world and files left behind. TempDir moves
 * the whole process into its directory, so relative file names in a test depend on it being alive.
 */
#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/door_startup.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "main/main_line.h"
#include "state/dice.h"
#include "state/game_state.h"

// mkdtemp writes the final name over the X's, so the pattern must be a writable array. The old
// directory is noted before the move, for the destructor to return to. Nested TempDirs must end in
// reverse order.
TempDir::TempDir() {
    char pattern[] = "/tmp/tharnwold-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    path_ = made;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

// Leaves the directory before deleting it. The error_code overloads keep a failure from throwing
// out of the destructor.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Creates missing parent directories, so a name may hold a subdirectory. An existing file is
// replaced.
void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A file that can't be opened reads as an empty string; exists() tells it from an empty one.
std::string TempDir::read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(path_) / name);
}

// Runs the call and turns a ProgramEnd into its exit code, recording it in the session first. -1
// means the call returned normally; other exceptions pass through.
int exit_code_of(Session& session, const std::function<void()>& call) {
    try {
        call();
    } catch (const ProgramEnd& end) {
        record_program_end(session, end);
        return end.exit_code;
    }
    return -1;
}

// Sets just the fields given; others, such as cargo, keep their value and can be set through the
// returned reference.
MapCell& TestWorld::put(int x, int y, char terrain, char unit, int owner, int population,
                        int moves) {
    MapCell& cell = cell_at(x, y);
    cell.terrain = terrain;
    cell.unit = unit;
    cell.owner = static_cast<uint8_t>(owner);
    cell.population = static_cast<int16_t>(population);
    cell.moves = static_cast<uint8_t>(moves);
    return cell;
}

PlayerSlot& TestWorld::active_player(int n, const std::string& name) {
    PlayerSlot& slot = player_slot(n);
    slot.name = name;
    slot.status = "ACTIVE";
    return slot;
}

// Starting again at 0 discards draws left over from an earlier choice.
void TestWorld::choose_draws(const std::vector<uint16_t>& values) {
    dice.chosen = values;
    dice.next_chosen = 0;
}

// Draws count from 0, so the faces 6 and 1 become the draws 5 and 0. A face out of range fails the
// test but doesn't stop it.
void TestWorld::roll_next(const std::vector<int>& faces) {
    std::vector<uint16_t> values;
    for (int face : faces) {
        EXPECT_TRUE(face >= 1 && face <= 6) << "a six-sided die cannot show " << face;
        values.push_back(static_cast<uint16_t>(face - 1));
    }
    choose_draws(values);
}

DoorSession::DoorSession(FakePlatform::Options options) : fake(options) {}

int DoorSession::run(const std::vector<std::string>& words) {
    // The fake has to be in place before the door starts, as the run is meant to go through it.
    fake.install();
    return run_door(door, words,
                    [this](Session& session) { tharnwold_main_line(session, world, dice); });
}

std::string DoorSession::screen_row(int row) const {
    auto text = door.screen.row_text(row);
    return std::string(text.begin(), text.end());
}

std::string visible(const std::string& bytes) {
    std::string out;
    char hex[8];
    // Unsigned, so that bytes from 128 up are caught by the range check below and print as two hex
    // digits.
    for (unsigned char c : bytes) {
        // Doubled, so that a backslash in the text can't be taken for the start of an escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == 27) {
            out += "\\x1b";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32 || c >= 127) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

::testing::AssertionResult bytes_equal(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // Shows up to 20 equal bytes before the difference: at 50 the excerpt starts at 30. It can't
    // start past the end of either string, where substr would throw, because at stops at the
    // shorter one's length.
    size_t from = at > 20 ? at - 20 : 0;
    return ::testing::AssertionFailure()
           << "bytes differ at " << at << " (expected " << expected.size() << " bytes, got "
           << actual.size() << ")\n  expected: ..." << visible(expected.substr(from, 200))
           << "\n    actual: ..." << visible(actual.substr(from, 200));
}

// An absolute source path would still be found after a TempDir has changed the current directory.
std::string shipped_data(const std::string& name) {
    return std::string(THARNWOLD_SOURCE_DIR) + "/data/" + name;
}

std::string door_sys_file(const std::string& name, int minutes_left, bool ansi) {
    std::vector<std::string> lines = {"COM1:",
                                      "38400",
                                      "8",
                                      "1",
                                      "38400",
                                      "Y",
                                      "Y",
                                      "Y",
                                      "Y",
                                      name,
                                      "Tharn Hollow",
                                      "555-0101",
                                      "555-0102",
                                      "",
                                      "10",
                                      "3",
                                      "12/18/26",
                                      "3600",
                                      std::to_string(minutes_left),
                                      ansi ? "GR" : "NG"};
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return bytes;
}

std::vector<std::string> stdio_caller(DoorSession& session, const std::string& name) {
    // The second line names the directory that DOOR.SYS is written to next.
    session.dir.write("door.cfg", "GAP\n" + session.dir.path() + "\nfree\nfree\n0\n");
    session.dir.write("DOOR.SYS", door_sys_file(name));
    return {"door.cfg", "--stdio"};
}
