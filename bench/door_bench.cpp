// The door's local ANSI interpreter, in bytes per second.

#include <benchmark/benchmark.h>

#include <string>

#include "door/io/door_output.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"

static void local_ansi_interpreter(benchmark::State& state) {
    FakePlatform fake{FakePlatform::Options{true, false, false}};
    Session session;
    fake.install();
    platform.local_transcript = nullptr;
    session.screen.set_window(1, 1, 80, 23);
    // A screenful in the way the turn screens are drawn: positions, colours, text.
    std::string screen;
    for (int row = 1; row <= 23; ++row)
        screen += "\x1b[" + std::to_string(row) +
                  ";8H\x1b[0;1;37;42mSEA\x1b[0;37;44m~~0 \x1b[0;30;47mT3C" + std::string(40, 'x') +
                  "\x1b[0;37;40m\r\n";
    for (auto _ : state) local_write(session, screen);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(screen.size()));
}
BENCHMARK(local_ansi_interpreter);
