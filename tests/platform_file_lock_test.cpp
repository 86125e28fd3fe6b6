// The game's lock: a node that finds it held waits in the system's queue for
// it and has it the moment the holder lets go; a wait that runs out or is
// given up leaves the queue, so it never takes the lock afterwards.

#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "door/platform/file_lock.h"
#include "test_support.h"

namespace {

using Result = FileLock::Result;
using Mode = FileLock::Mode;

// A wait by a clock of its own: each pass moves it on by the whole time
// asked for, so a wait runs out at once; `passes` counts the waits.
class CountedWaiting : public FileLock::Waiting {
  public:
    int64_t milliseconds() override { return now_ms; }
    void pass(int, int timeout_ms) override {
        ++passes;
        now_ms += timeout_ms;
    }
    int64_t now_ms = 0;
    std::atomic<int> passes{0};
};

// A wait by the real clock that says when it has begun to wait.
class ReportingWaiting : public FileLock::Waiting {
  public:
    int64_t milliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void pass(int descriptor, int timeout_ms) override {
        waiting.store(true);
        struct pollfd p = {descriptor, POLLIN, 0};
        poll(&p, 1, timeout_ms);
    }
    std::atomic<bool> waiting{false};
};

int open_descriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

// What a wait that left the queue must not do: take the lock once its holder
// lets go. After a moment for such a wait to act, the lock is free.
void expect_free_after_holder_lets_go(FileLock& holder) {
    holder.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    FileLock next;
    std::string error;
    EXPECT_EQ(next.try_lock("GAMEDAT.LCK", error), Result::kLocked);
}

TEST(FileLock, AWaiterHasTheLockAsSoonAsItsHolderLetsGo) {
    struct Case {
        Mode holder, waiter;
    };
    const Case cases[] = {
        {Mode::kExclusive, Mode::kExclusive},  // a visit waits for a visit
        {Mode::kExclusive, Mode::kShared},     // the bulletins wait for a visit
        {Mode::kShared, Mode::kExclusive},     // a visit waits for the bulletins
    };
    TempDir dir;
    for (const Case& c : cases) {
        FileLock holder, waiter;
        std::string error;
        ASSERT_EQ(holder.try_lock("GAMEDAT.LCK", error, c.holder), Result::kLocked);
        ReportingWaiting waiting;
        Result result = Result::kFailed;
        std::thread node(
            [&] { result = waiter.lock_within("GAMEDAT.LCK", 600000, error, c.waiter, &waiting); });
        while (!waiting.waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        holder.unlock();
        node.join();
        EXPECT_EQ(result, Result::kLocked);
        EXPECT_TRUE(waiter.locked());
        EXPECT_EQ(holder.try_lock("GAMEDAT.LCK", error), Result::kBusy);
    }
}

TEST(FileLock, AWaitThatRunsOutIsBusyAndLeavesTheQueue) {
    TempDir dir;
    FileLock holder, waiter;
    std::string error;
    ASSERT_EQ(holder.try_lock("GAMEDAT.LCK", error), Result::kLocked);
    int descriptors = open_descriptors();
    CountedWaiting waiting;
    EXPECT_EQ(waiter.lock_within("GAMEDAT.LCK", 2000, error, Mode::kExclusive, &waiting),
              Result::kBusy);
    EXPECT_GE(waiting.passes.load(), 1);
    EXPECT_FALSE(waiter.locked());
    EXPECT_EQ(open_descriptors(), descriptors);
    expect_free_after_holder_lets_go(holder);
}

// A caller who hangs up during the wait ends the program from inside it.
TEST(FileLock, AWaitEndedFromInsideLeavesTheQueue) {
    struct HangUp : FileLock::Waiting {
        int64_t milliseconds() override { return 0; }
        void pass(int, int) override { throw std::runtime_error("the caller hung up"); }
    };
    TempDir dir;
    FileLock holder, waiter;
    std::string error;
    ASSERT_EQ(holder.try_lock("GAMEDAT.LCK", error), Result::kLocked);
    int descriptors = open_descriptors();
    HangUp hang_up;
    EXPECT_THROW(waiter.lock_within("GAMEDAT.LCK", 2000, error, Mode::kExclusive, &hang_up),
                 std::runtime_error);
    EXPECT_FALSE(waiter.locked());
    EXPECT_EQ(open_descriptors(), descriptors);
    expect_free_after_holder_lets_go(holder);
}

TEST(FileLock, AFreeLockIsTakenWithoutWaiting) {
    TempDir dir;
    FileLock lock;
    std::string error;
    CountedWaiting waiting;
    EXPECT_EQ(lock.lock_within("GAMEDAT.LCK", 2000, error, Mode::kExclusive, &waiting),
              Result::kLocked);
    EXPECT_EQ(waiting.passes.load(), 0);
}

}  // namespace
