#include "door/file_display.h"

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "door/platform/files.h"
#include "door/platform/platform.h"
#include "door/program_end.h"
#include "door/serial_port.h"
#include "door/text_file.h"

namespace {
constexpr const char* kPausePrompt = "<S>top, <N>onstop, <ENTER> to continue";
constexpr int kPausePromptLength = 38;
constexpr int kTicksPerSecond = 18;
// One timer tick, about 55 milliseconds: the wait between looks at the line.
constexpr int kTickMs = 55;

// A screen of a megabyte takes over an hour to send at 2400 bps: no prepared
// screen comes near it.
constexpr size_t kScreenFileLimit = 1 << 20;

int upper(int c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
}  // namespace

void door_show_file(const std::string& name, bool pause) {
    std::string bytes, error;
    switch (read_regular_file(name, kScreenFileLimit, Links::kFollow, bytes, error)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kCannotOpen:
            return;  // a missing screen shows nothing
        case ReadResult::kNotRegular:
        case ReadResult::kTooLarge:
        case ReadResult::kFailed:
            runtime_error_report(RuntimeError::kScreenFileRead, error);
    }
    TextLineReader reader(std::move(bytes), LineEnds::kCarriageReturn);
    bool nonstop = false;
    int count = 0;
    do {
        door_writeln(reader.read_line());
        ++count;
        if (pause && count >= 24 && !nonstop) {
            count = 0;
            int foreground = current_foreground();
            int background = current_background();
            door_set_color(15, 0);
            door_write(kPausePrompt);
            door_set_color(foreground, background);
            int c;
            do {
                c = upper(door_get_key());
            } while (c != 'S' && c != 'N' && c != 13);
            if (c == 'S') return;
            if (c == 'N') nonstop = true;
            for (int i = 0; i < kPausePromptLength; ++i) door_write("\b \b");
        }
    } while (!reader.at_end());
}

int wait_serial_byte(int seconds) {
    int ticks = seconds * kTicksPerSecond;
    uint32_t t = platform.clock->ticks();
    door_flush_output();
    for (;;) {
        if (!carrier_present() || platform.waiter->stop_requested() != 0) end_program(0);
        if (serial_data_waiting()) return serial_read_byte();
        uint32_t now = platform.clock->ticks();
        if (now != t) {
            // The ticks that passed while the wait blocked all count.
            ticks -= static_cast<int>(now - t);
            t = now;
            if (ticks <= 0) return -1;
        }
        platform.waiter->wait_for_input(kTickMs, InputWaiter::WaitFor::kLineOnly);
    }
}

bool detect_ansi() {
    if (!remote_mode()) return true;
    while (carrier_present() && serial_data_waiting()) serial_read_byte();
    door_write("\033[6n\b \b\b \b\b \b\b \b");
    // A line with no rate given (a socket or standard input and output) is
    // answered at network speed.
    int32_t rate = call_info.baud_rate;
    int wait = (rate != 0 && rate < 2400) ? 6 : 3;
    if (wait_serial_byte(wait) != 27) return false;
    while (carrier_present()) {
        if (wait_serial_byte(1) == -1) break;
    }
    return true;
}
