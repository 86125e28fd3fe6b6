// Several nodes on one game directory, as real processes: visits take turns
// through the lock, nobody's turn is lost, and a node killed at any moment of
// its save leaves a whole GAMEDAT.MAP, the one before the visit or the one after.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "door/platform/file_lock.h"
#include "state/game_state.h"
#include "state/world_gen.h"
#include "test_support.h"

namespace {

// One node: the program as a stdio door, its caller on two pipes.
class Node {
  public:
    Node(const std::string& game_dir, const std::string& name) {
        std::string drop_dir = game_dir + "/node-" + name;
        std::filesystem::create_directories(drop_dir);
        write_file(drop_dir + "/door.cfg", "GAP\n" + drop_dir + "\n\n\n0\n");
        write_file(drop_dir + "/DOOR.SYS", door_sys_file(name));
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            if (chdir(game_dir.c_str()) != 0) _exit(120);
            std::string config = drop_dir + "/door.cfg";
            execl(THARNWOLD_PROGRAM, THARNWOLD_PROGRAM, config.c_str(), "--stdio",
                  static_cast<char*>(nullptr));
            _exit(121);
        }
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        output_ = from_child[0];
    }
    ~Node() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(output_);
    }

    // Reads until `text` has been sent since the last mark; true when it came.
    bool expect(const std::string& text, int timeout_ms = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            size_t found = seen_.find(text, mark_);
            if (found != std::string::npos) {
                mark_ = found + text.size();
                return true;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return false;
            struct pollfd p = {output_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen_.append(buffer, static_cast<size_t>(n));
            // The terminal answers the UTF-8 test as a code page 437 one.
            size_t test = seen_.find(kUtf8Test, tested_);
            if (test != std::string::npos) {
                tested_ = test + kUtf8Test.size();
                type(kCp437TestAnswer);
            }
        }
    }
    void type(const std::string& keys) {
        if (write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            std::abort();
    }
    // Reads until one of the texts comes; returns its index, or -1.
    int expect_one_of(const std::vector<std::string>& texts, int timeout_ms = 20000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            for (size_t i = 0; i < texts.size(); ++i)
                if (seen_.find(texts[i], mark_) != std::string::npos)
                    return expect(texts[i], 0) ? static_cast<int>(i) : -1;
            expect("\x01never", 50);
        }
        return -1;
    }
    // Answers the terminal queries (the door waits a few seconds for them;
    // the UTF-8 test after them is answered as it comes).
    bool answer_queries() { return expect("\x1b[6n") && (type("\x1b[1;1R"), true); }
    // Answers the terminal queries and waits for the main menu.
    bool reach_menu() { return answer_queries() && expect("MENU"); }
    std::string tail() const {
        return visible(seen_.substr(seen_.size() > 300 ? seen_.size() - 300 : 0));
    }
    void kill_now() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    int exit_status(int timeout_ms = 10000) {
        for (int waited = 0; waited < timeout_ms; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            expect("\x01never", 10);  // keep reading so the node never blocks on output
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

  private:
    static void write_file(const std::string& path, const std::string& bytes) {
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    std::string seen_;
    size_t mark_ = 0;
    size_t tested_ = 0;  // where the next UTF-8 test is looked for
    bool reaped_ = false;
};

// A game directory holding the world of a first start and a main menu screen.
std::string prepare_world(TempDir& dir) {
    GameState state;
    Dice dice;
    generate_world(state, dice);
    std::string world = serialise_game(state);
    dir.write("GAMEDAT.MAP", world);
    dir.write("TW01.ANS", "MENU\r\n");
    return world;
}

GameState saved(TempDir& dir) {
    GameState state;
    EXPECT_TRUE(deserialise_game(dir.read("GAMEDAT.MAP"), state));
    return state;
}

const PlayerSlot* slot_named(const GameState& state, const std::string& name) {
    for (const PlayerSlot& slot : state.players)
        if (slot.name == name) return &slot;
    return nullptr;
}

TEST(Nodes, TwoNodesTakeTurnsAndNeitherLosesOne) {
    TempDir dir;
    prepare_world(dir);
    Node alice(dir.path(), "Alice");
    Node bob(dir.path(), "Bob");
    ASSERT_TRUE(alice.answer_queries());
    ASSERT_TRUE(bob.answer_queries());
    ASSERT_TRUE(alice.expect("MENU"));
    ASSERT_TRUE(bob.expect("MENU"));

    alice.type("G");
    ASSERT_TRUE(alice.expect("Move Units"));  // Alice is in her first turn

    bob.type("G");  // and Bob is told so, then returns to the main menu
    ASSERT_TRUE(bob.expect("Another player is in the world of Tharnwold right now."));
    bob.type(" ");
    ASSERT_TRUE(bob.expect("MENU"));

    alice.type("S");
    ASSERT_TRUE(alice.expect("Post-Move Phase"));
    alice.type(" ");
    ASSERT_TRUE(alice.expect("MENU"));

    bob.type("G");  // Alice's turn is saved; Bob plays on the world as she left it
    ASSERT_TRUE(bob.expect("Move Units"));
    bob.type("S");
    ASSERT_TRUE(bob.expect("Post-Move Phase"));
    bob.type(" ");
    ASSERT_TRUE(bob.expect("MENU"));
    bob.type("L");
    alice.type("L");
    EXPECT_EQ(bob.exit_status(), 0) << bob.tail();
    EXPECT_EQ(alice.exit_status(), 0) << alice.tail();

    GameState state = saved(dir);
    const PlayerSlot* a = slot_named(state, "ALICE");
    const PlayerSlot* b = slot_named(state, "BOB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->turns_left, 2);
    EXPECT_EQ(b->turns_left, 2);
    EXPECT_EQ(dir.read("EVENTS.DAT"), "ALICE is taking his turn.\r\nBOB is taking his turn.\r\n");
}

// The nightly bulletins or a sysop's command hold the lock for a moment just
// as a caller presses G: the visit waits for it instead of turning the caller
// away.
TEST(Nodes, AVisitWaitsForALockHeldAMoment) {
    TempDir dir;
    prepare_world(dir);
    FileLock bulletins;
    std::string error;
    ASSERT_EQ(bulletins.try_lock(dir.path() + "/GAMEDAT.LCK", error, FileLock::Mode::kShared),
              FileLock::Result::kLocked);
    Node alice(dir.path(), "Alice");
    ASSERT_TRUE(alice.reach_menu());
    alice.type("G");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bulletins.unlock();
    EXPECT_EQ(alice.expect_one_of({"Move Units", "Another player is in the world"}), 0)
        << alice.tail();
    alice.kill_now();
}

// A caller reading a screen that says why there is no turn for him holds
// nobody up: the lock is let go before it is shown.
TEST(Nodes, APlayerReadingHisDefeatHoldsNobodyUp) {
    TempDir dir;
    prepare_world(dir);
    GameState state = saved(dir);
    state.players[0].name = "ALICE";  // a player who holds nothing any more
    state.players[0].status = "ACTIVE";
    state.players[1].name = "CARL";  // and one who plays on, so nobody has won
    state.players[1].status = "ACTIVE";
    state.map[0][0].owner = 2;
    state.map[0][0].population = 50;
    dir.write("GAMEDAT.MAP", serialise_game(state));
    dir.write("TW03.ANS", "DEFEATED\r\n");
    Node alice(dir.path(), "Alice");
    Node bob(dir.path(), "Bob");
    ASSERT_TRUE(alice.answer_queries());
    ASSERT_TRUE(bob.answer_queries());
    ASSERT_TRUE(alice.expect("MENU"));
    ASSERT_TRUE(bob.expect("MENU"));
    alice.type("G");
    ASSERT_TRUE(alice.expect("DEFEATED")) << alice.tail();
    bob.type("G");
    EXPECT_EQ(bob.expect_one_of({"Move Units", "Another player is in the world"}), 0) << bob.tail();
    bob.type("S");
    ASSERT_TRUE(bob.expect("Post-Move Phase"));
    bob.type(" ");
    ASSERT_TRUE(bob.expect("MENU"));
    bob.type("L");
    alice.type(" ");
    ASSERT_TRUE(alice.expect("MENU"));
    alice.type("L");
    EXPECT_EQ(bob.exit_status(), 0) << bob.tail();
    EXPECT_EQ(alice.exit_status(), 0) << alice.tail();
    state = saved(dir);
    EXPECT_EQ(slot_named(state, "ALICE")->status, "LOSER");
    ASSERT_NE(slot_named(state, "BOB"), nullptr);
    EXPECT_EQ(slot_named(state, "BOB")->turns_left, 2);
}

TEST(Nodes, AKillAtAnyMomentOfTheSaveLeavesOneWholeVersion) {
    TempDir dir;
    const std::string before = prepare_world(dir);
    int old_versions = 0, new_versions = 0;
    const int delays_us[] = {0, 100, 400, 1000, 2500, 6000};
    for (int round = 0; round < 6; ++round) {
        dir.write("GAMEDAT.MAP", before);
        Node node(dir.path(), "Kate");
        ASSERT_TRUE(node.reach_menu());
        node.type("G");
        // The round before was killed: Kate hears first that her turn was cut off.
        int shown = node.expect_one_of({"Move Units", "was cut off"});
        ASSERT_GE(shown, 0) << node.tail();
        if (shown == 1) {
            node.type(" ");
            ASSERT_TRUE(node.expect("Move Units"));
        }
        node.type("S");
        ASSERT_TRUE(node.expect("Post-Move Phase"));
        node.type(" ");  // ends the turn: the save follows at once
        std::this_thread::sleep_for(std::chrono::microseconds(delays_us[round]));
        node.kill_now();

        std::string after = dir.read("GAMEDAT.MAP");
        ASSERT_EQ(after.size(), 25500u) << "round " << round;
        if (after == before) {
            ++old_versions;
            continue;
        }
        GameState state;
        ASSERT_TRUE(deserialise_game(after, state));
        const PlayerSlot* kate = slot_named(state, "KATE");
        ASSERT_NE(kate, nullptr) << "round " << round;
        EXPECT_EQ(kate->turns_left, 2) << "round " << round;
        ++new_versions;
    }
    // Both outcomes are possible; which one each round gives depends on timing.
    EXPECT_EQ(old_versions + new_versions, 6);
}

TEST(Nodes, TenCallersOnTenNodesTakeADaysTurnsOnOneWorld) {
    TempDir dir;
    prepare_world(dir);
    dir.write("TW05.ANS", "NO TURNS\r\n");
    const int kNodes = 10;
    std::vector<std::string> failures(kNodes);
    std::vector<int> turns(kNodes, 0), refusals(kNodes, 0), exits(kNodes, -1);
    std::vector<std::thread> callers;
    for (int n = 0; n < kNodes; ++n)
        callers.emplace_back([&, n] {
            Node node(dir.path(), "Caller " + std::to_string(n));
            if (!node.reach_menu()) {
                failures[n] = "no main menu: " + node.tail();
                return;
            }
            for (;;) {
                node.type("G");
                int answer = node.expect_one_of(
                    {"Move Units", "Another player is in the world", "NO TURNS"});
                if (answer == 0) {
                    node.type("S");
                    if (!node.expect("Post-Move Phase")) break;
                    node.type(" ");
                    ++turns[n];
                } else if (answer == 1) {
                    ++refusals[n];
                    node.type(" ");
                } else if (answer == 2) {
                    node.type(" ");
                    if (!node.expect("MENU")) break;
                    node.type("L");
                    exits[n] = node.exit_status();
                    return;
                } else {
                    break;
                }
                if (!node.expect("MENU")) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5 * n));
            }
            failures[n] = "lost its way: " + node.tail();
        });
    for (std::thread& caller : callers) caller.join();

    int total_refusals = 0;
    for (int r : refusals) total_refusals += r;
    RecordProperty("visits_turned_away", total_refusals);

    GameState state = saved(dir);
    for (int n = 0; n < kNodes; ++n) {
        EXPECT_EQ(failures[n], "") << "node " << n;
        EXPECT_EQ(turns[n], 3) << "node " << n;
        EXPECT_EQ(exits[n], 0) << "node " << n;
        const PlayerSlot* slot = slot_named(state, "CALLER " + std::to_string(n));
        ASSERT_NE(slot, nullptr) << "node " << n;
        EXPECT_EQ(slot->turns_left, 0);
        EXPECT_EQ(slot->status, "ACTIVE");
    }
    std::string news = dir.read("EVENTS.DAT");
    size_t lines = 0;
    for (size_t at = news.find(" is taking his turn.\r\n"); at != std::string::npos;
         at = news.find(" is taking his turn.\r\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 30u);
}

}  // namespace
