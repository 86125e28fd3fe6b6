#pragma once
// Shared helpers of the test suites: a temporary game directory, a whole door
// session on the fake platform, and byte strings made readable on a mismatch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/platform/fake_platform.h"

// Creates a fresh directory, makes it the working directory for the test, and
// removes it afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};

// Puts the program's globals back to their start values.
void reset_everything();

// A whole run of the program on the fake platform, in a temporary directory.
class DoorSession {
  public:
    explicit DoorSession(FakePlatform::Options options = {});
    // Runs door_main with the words (the command line after the program name)
    // and the game's main line; returns the exit code.
    int run(const std::vector<std::string>& words);
    // The local screen's row as text (80 characters, trailing blanks kept).
    std::string screen_row(int row) const;

    TempDir dir;
    FakePlatform fake;
};

// Escapes control and high bytes ("\x1b", "\r") so two strings can be compared by eye.
std::string visible(const std::string& bytes);

// Fails with both sides shown from the first differing byte.
::testing::AssertionResult bytes_equal(const std::string& expected, const std::string& actual);

// The path of a file that ships with the game (under data/).
std::string shipped_data(const std::string& name);
