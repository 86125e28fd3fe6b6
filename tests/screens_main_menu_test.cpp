#include <gtest/gtest.h>

#include "test_support.h"

namespace {

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(MainMenuScreens, ScoreboardAndInstructionsFromTheMainMenu) {
    DoorSession session;
    session.dir.write("door.cfg", "gap\n\n\n\n19200\n");
    session.dir.write("ARKL.TXT", "How to play Tharnwold\r\n");
    session.fake.keyboard.type_after("name: ", "Ann Lee\r");
    session.fake.keyboard.type_at(20000, "v");
    // Any key leaves the scoreboard; the viewer then takes only its own keys,
    // and the main menu the L.
    session.fake.keyboard.type_after(" to continue", "xi");
    session.fake.keyboard.type_after("How to play Tharnwold", "zQL");
    EXPECT_EQ(session.run({"door.cfg", "/l"}), 0);
    const std::string& shown = session.fake.keyboard.transcript;
    EXPECT_EQ(count_of(shown, "Tharnwold / Current Scenario"), 1u);
    EXPECT_EQ(count_of(shown, "NOT ACTIVE"), 10u);
    EXPECT_EQ(count_of(shown, "How to play Tharnwold"), 1u);
    EXPECT_EQ(count_of(shown, "[SPC]\x1b[0;1;32;40m Cont"), 1u);
    EXPECT_EQ(count_of(shown, "expired"), 0u);  // L ended the call, not the idle limit
}
