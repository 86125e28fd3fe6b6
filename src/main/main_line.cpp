#include "main/main_line.h"

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/door_output.h"
#include "door/file_display.h"
#include "screens/instructions.h"
#include "screens/scoreboard.h"
#include "state/game_state.h"
#include "state/world_gen.h"
#include "turns/sign_in.h"

namespace {

void send_banner() {
    door_writeln("!|*");
    door_writeln("Tharnwold");
    door_writeln("Version 1.20 / 18 September 1993");
    door_writeln("--------------------------------");
}

// A terminal that answered neither query may still be forced into a form.
void offer_forced_modes() {
    door_writeln("Tharnwold ------------------------------------");
    door_writeln("This game cannot be played without either ANSI.SYS");
    door_writeln("or RIPTERM capatibles. Sorry, but without them,   ");
    door_writeln("you cannot continue.");
    door_writeln("--------------------------------------------------");
    door_writeln("Do you want to force RIP sequences? [Y/N]");
    if (wait_for_key_in("YN") == 'Y') {
        rip_mode = true;
        call_info.ansi_mode = true;
        return;
    }
    door_writeln("Do you want to force ANSI sequences? [Y/N]");
    call_info.ansi_mode = wait_for_key_in("YN") == 'Y';
}

void main_menu() {
    bool quit = false;
    while (!quit) {
        if (rip_mode) {
            door_show_file("TW01.RIP", false);
        } else if (call_info.ansi_mode) {
            door_show_file("TW01.ANS", false);
        }
        switch (wait_for_key_in("IGLV")) {
            case 'I':
                show_instructions();
                break;
            case 'G':
                enter_game();
                save_game(kSaveFileName);
                break;
            case 'L':
                quit = true;
                break;
            case 'V':
                show_scoreboard();
                break;
        }
    }
}

}  // namespace

bool detect_rip() {
    door_writeln("\033[!");
    door_delay(2500);
    if (!door_key_waiting()) return false;
    bool answer = door_get_key() == 'R';
    while (door_key_waiting()) door_get_key();
    return answer;
}

void tharnwold_main_line() {
    call_info.program_title = "Tharnwold";
    send_banner();
    rip_mode = detect_rip();
    call_info.ansi_mode = detect_ansi();
    if (!rip_mode && !call_info.ansi_mode) offer_forced_modes();
    if (rip_mode || call_info.ansi_mode) {
        if (!file_exists(kSaveFileName)) {
            generate_world();
            save_game(kSaveFileName);
        }
        load_game(kSaveFileName);
        main_menu();
    }
    if (rip_mode) door_writeln("!|*");
}
