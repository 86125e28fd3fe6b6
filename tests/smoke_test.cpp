/*
 * Checks that colour byte 0x1E becomes reset, bright, yellow on blue.
 */
#include <gtest/gtest.h>

#include "door/io/door_output.h"
#include "door/platform/fake_platform.h"

TEST(Smoke, SetColorSequence) {
    EXPECT_EQ(ansi_color_sequence(0x1E), "\x1b[0;1;33;44m");
}
