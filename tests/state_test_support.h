#pragma once
// Helpers of the game-state tests: running a piece of a test in a child
// process that file permissions apply to, and filling a state with values in
// every field.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "state/game_state.h"

// Runs `body` in a child process and returns its result (the child's exit
// code), or -1 when the child could not be set up. When the tests run as
// root the child becomes the user nobody, so that read-only files and
// directories really refuse it. The child leaves with _exit, so the parent's
// temporary directory and test state are untouched.
inline int run_in_child(const std::function<int()>& body, bool drop_privileges) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (drop_privileges && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(201);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    int code = WEXITSTATUS(status);
    return code == 201 ? -1 : code;
}

// A state whose every field differs from the defaults and from square to
// square, so that a field lost or swapped in the file shows.
inline GameState every_field_state() {
    GameState state;
    int n = 0;
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y, ++n) {
            MapCell& c = state.map[x - 1][y - 1];
            c.terrain = static_cast<char>(n * 7);
            c.unit = static_cast<char>(n * 11 + 1);
            c.owner = static_cast<uint8_t>(n * 13 + 2);
            c.population = static_cast<int16_t>(n * 977 - 31000);
            c.production = static_cast<int16_t>(-n * 331 + 12345);
            c.cargo = static_cast<char>(n * 17 + 3);
            c.moves = static_cast<uint8_t>(n * 19 + 4);
            c.build = static_cast<char>(n * 23 + 5);
        }
    for (int s = 0; s < kPlayerSlots; ++s) {
        PlayerSlot& p = state.players[s];
        p.name = std::string(static_cast<size_t>(11 + s), static_cast<char>('A' + s));
        p.social = static_cast<int16_t>(-1000 * s - 1);
        p.military = static_cast<int16_t>(3000 * s + 2);
        p.arcane = static_cast<int16_t>(-3100 * s + 3);
        p.arcane_pool = static_cast<int16_t>(32000 - s);
        p.status = std::string(static_cast<size_t>(s + 1), static_cast<char>('a' + s));
        p.turns_left = static_cast<int16_t>(s - 5);
        p.last_played = {static_cast<uint16_t>(1990 + s), static_cast<uint16_t>(s + 1),
                         static_cast<uint16_t>(65535 - s), static_cast<uint16_t>(s % 7)};
    }
    return state;
}
