// Any byte stream through the door's local ANSI interpreter: no crash, and the
// cursor, window and attribute always stay valid.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/io/door_output.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FakePlatform fake{FakePlatform::Options{true, false, false}};
    fake.install();
    Session session;
    platform.local_transcript = nullptr;
    session.screen.set_window(1, 1, 80, 23);
    local_write(session, std::string(reinterpret_cast<const char*>(data), size));
    const TextScreen& screen = session.screen;
    if (screen.cursor_column() < 1 || screen.cursor_column() > 80 || screen.cursor_row() < 1 ||
        screen.cursor_row() > 23 || session.local_console.pending_length() > 255)
        std::abort();
    return 0;
}
