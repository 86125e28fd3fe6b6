#include "main/main_line.h"

#include <array>
#include <cstdint>
#include <optional>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/call_log.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/file_display.h"
#include "door/io/terminal_detection.h"
#include "door/platform/files.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "main/season.h"
#include "main/visit_notices.h"
#include "present/form_widgets.h"
#include "present/rip.h"
#include "screens/bulletins.h"
#include "screens/instructions.h"
#include "screens/news_viewer.h"
#include "screens/scoreboard.h"
#include "state/calendar.h"
#include "state/dice.h"
#include "state/game_lock.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/season_file.h"
#include "state/turn_record.h"
#include "state/world_gen.h"
#include "terminal/pc_colours.h"
#include "turns/sign_in.h"
#include "turns/turn_driver.h"

namespace {

// The BBS may leave its own last line without a line end ("Opening
// Tharnwold, please wait..."), and a RIPscrip terminal takes "!|" as a command
// only at the start of a line: a carriage return puts the reset there.
void send_banner(Session& session) {
    door_write(session, "\r");
    door_writeln(session, "!|*");
    door_writeln(session, "Tharnwold");
    door_writeln(session, "Version 1.20 / 18 September 1993");
    door_writeln(session, "--------------------------------");
}

// A terminal that answered neither query may still be forced into a form.
void offer_forced_modes(Session& session) {
    CallInfo& call = session.call;
    door_writeln(session, "Tharnwold ------------------------------------");
    door_writeln(session, "This game cannot be played without either ANSI.SYS");
    door_writeln(session, "or RIPTERM capatibles. Sorry, but without them,   ");
    door_writeln(session, "you cannot continue.");
    door_writeln(session, "--------------------------------------------------");
    door_writeln(session, "Do you want to force RIP sequences? [Y/N]");
    if (wait_for_key_in(session, "YN") == 'Y') {
        call.rip_mode = true;
        call.ansi_mode = true;
        return;
    }
    door_writeln(session, "Do you want to force ANSI sequences? [Y/N]");
    call.ansi_mode = wait_for_key_in(session, "YN") == 'Y';
}

// How long a first start waits for another node that holds the lock while
// there is no world on disk yet (making one takes a moment).
constexpr int kCreateWaitMs = 30000;
// How long G waits before telling the caller the game is busy: the nightly
// bulletins and a sysop's new game hold the lock only for moments, while a
// node in its turn holds it for minutes.
constexpr int kVisitWaitMs = 2000;

[[noreturn]] void lock_failed(const std::string& error) {
    runtime_error_report(RuntimeError::kGameLockFailed, "the game cannot be locked: " + error);
}

// Reads the world from disk; any failure, a missing file included, ends the
// call with the run-time error report of the save file.
void load_world(GameState& world) {
    GameFileResult loaded = load_game(world, kSaveFileName);
    if (!loaded.done()) runtime_error_report(RuntimeError::kLoadFailed, loaded.cause);
}

void save_world(const GameState& world) {
    GameFileResult saved = save_game(world, kSaveFileName);
    if (!saved.done())
        runtime_error_report(RuntimeError::kSaveFailed,
                             "the game could not be saved: " + saved.cause);
}

// Tells the caller `notice`, then ends the call with the run-time error
// report; a caller who leaves while the notice is up ends the call with the
// report all the same, so the sysop learns what failed.
[[noreturn]] void tell_then_stop(Session& session, const char* notice, RuntimeError error,
                                 const std::string& cause) {
    try {
        show_visit_notice(session, notice);
    } catch (const ProgramEnd&) {
    }
    runtime_error_report(error, cause);
}

// Told at G when the game directory cannot take a save (the lock file or a
// new file cannot be made there): the caller hears so before playing a turn
// that would be lost.
[[noreturn]] void no_save_now(Session& session, RuntimeError error, const std::string& cause) {
    tell_then_stop(session, kNoSaveNow, error, cause);
}

// The turn's world, then its news, with the turn record beside them
// (save_with_news). A save that fails tells the caller and ends the call with
// its report. Once the world holds the turn it is counted as played, even
// when its news cannot be written after it (the news waits in the record).
void save_turn(Session& session, const GameState& world, const NewsLog& news, TurnRecord& record) {
    WorldSave saved = save_with_news(world, news, record);
    if (saved.stage == WorldSave::Stage::kNotSaved)
        tell_then_stop(session, kTurnNotSaved, RuntimeError::kSaveFailed,
                       "the game could not be saved: " + saved.cause);
    session.call.turn_in_progress = false;
    ++session.call.turns_played;
    if (saved.stage == WorldSave::Stage::kNewsNotWritten)
        runtime_error_report(RuntimeError::kEventLogFailed,
                             "the news could not be written: " + saved.cause);
}

// The busy message as a RIPscrip screen.
void draw_game_busy_rip(Session& session) {
    rip_reset_windows(session);
    rip_font_style(session, 4, 2);
    rip_color(session, kYellow);
    rip_text_xy(session, 20, 60, "Another player is in the world");
    rip_font_style(session, 0, 1);
    rip_color(session, kWhite);
    rip_text_xy(session, 20, 120, "Only one player at a time can take a turn.");
    rip_text_xy(session, 20, 140, "Please try again in a few minutes.");
    draw_continue_prompt(session);
}

void draw_game_busy_ansi(Session& session) {
    door_clear_screen(session);
    door_gotoxy(session, 1, 8);
    door_set_color(session, kYellow, kBlack);
    door_writeln(session, "Another player is in the world of Tharnwold right now.");
    door_gotoxy(session, 1, 10);
    door_set_color(session, kLightGrey, kBlack);
    door_writeln(session,
                 "Only one player at a time can take a turn; please try again in a few minutes.");
    draw_continue_prompt(session);
}

void draw_main_menu_rip(Session& session) {
    door_show_file(session, "TW01.RIP", FilePaging::kNonstop, FileLines::kRipscrip);
}

void draw_main_menu_ansi(Session& session) {
    door_show_file(session, "TW01.ANS", FilePaging::kNonstop);
}

// A plain-text caller is shown neither screen; the keys are still waited for.
void draw_nothing(Session&) {}

// The main line's own screens in one form of call.
struct MainScreens {
    void (*main_menu)(Session& session);  // the main menu, waiting for its key
    void (*game_busy)(Session& session);  // told at G while another node plays
};

constexpr MainScreens kRipScreens{draw_main_menu_rip, draw_game_busy_rip};
constexpr MainScreens kAnsiScreens{draw_main_menu_ansi, draw_game_busy_ansi};
constexpr MainScreens kPlainScreens{draw_nothing, draw_nothing};

const MainScreens& main_screens(const CallInfo& call) {
    switch (caller_form(call)) {
        case CallerForm::kRip:
            return kRipScreens;
        case CallerForm::kAnsi:
            return kAnsiScreens;
        case CallerForm::kPlain:
            break;
    }
    return kPlainScreens;
}

// Told to a caller who presses G while another node is in the game.
void show_game_busy(Session& session) {
    main_screens(session.call).game_busy(session);
    // After the sysop's chat or shell a RIP caller gets the message again.
    RipScreenRepaint on_screen(session, [&session] {
        rip_line_start(session);
        draw_game_busy_rip(session);
    });
    wait_for_any_key(session);
}

// The main menu's G: sign-in and at most one turn, on the world as it is on
// disk now (another node may have played since it was read), then the save.
// The game's lock is held only while the world may change: a caller who has
// nothing to play (no turns left today, a full game, a game won) never takes
// it, and a defeated player's screen is shown after it is let go.
void visit_game(Session& session, GameState& world, Dice& dice) {
    CallInfo& call = session.call;
    load_world(world);
    if (visit_changes_nothing(sign_in_outlook(world, call.user_name, session.settings.turns_per_day,
                                              platform.clock->today()))) {
        // Signing in on this world changes nothing and draws no dice.
        show_sign_in_screen(session, world,
                            sign_in(session, world, dice, platform.clock->today()).screen);
        return;
    }

    FileLock lock;
    std::string error;
    CallerLineWaiting waiting(session);
    switch (lock_game(lock, error, kVisitWaitMs, &waiting)) {
        case FileLock::Result::kBusy:
            show_game_busy(session);
            return;
        case FileLock::Result::kFailed:
            no_save_now(session, RuntimeError::kGameLockFailed,
                        "the game cannot be locked: " + error);
        case FileLock::Result::kLocked:
            break;
    }
    load_world(world);
    const uint64_t world_before = world_digest(world);
    SignIn signed_in = sign_in(session, world, dice, platform.clock->today());
    // The lock has settled the record: no turn is in progress in it.
    TurnRecord record;
    if (GameFileResult read = read_turn_record(record); !read.done())
        no_save_now(session, RuntimeError::kSaveFailed, read.cause);
    const std::string player =
        signed_in.player > 0 ? player_slot(world, signed_in.player).name : "";
    const bool cut_off = signed_in.player > 0 && take_cut_off(record, player);
    if (!signed_in.turn) {
        // A defeated player's mark is saved; when that fails he hears so.
        if (signed_in.screen == SignInScreen::kDefeated)
            if (GameFileResult saved = save_game(world, kSaveFileName); !saved.done())
                no_save_now(session, RuntimeError::kSaveFailed,
                            "the game could not be saved: " + saved.cause);
        // Told below: a record that cannot be written now tells him again later.
        if (cut_off) (void)write_turn_record(record);
        lock.unlock();
        if (cut_off) show_visit_notice(session, kLastTurnCutOff);
        show_sign_in_screen(session, world, signed_in.screen);
        return;
    }
    // The turn is in the record before it begins; the record is also the test
    // that the game directory can take a new file, and so a save.
    record.stage = TurnRecord::Stage::kPlaying;
    record.player = player;
    record.world_before = world_before;
    if (GameFileResult marked = write_turn_record(record); !marked.done())
        no_save_now(session, RuntimeError::kSaveFailed,
                    "the game directory cannot take a save: " + marked.cause);
    if (cut_off) show_visit_notice(session, kLastTurnCutOff);
    NewsLog news;
    play_turn(session, world, dice, news, signed_in.player, *platform.clock);
    save_turn(session, world, news, record);
}

// The day's work of the season at the first start of a day, while this node
// holds the game's lock; each thing done is noted in the call log. A failure
// leaves the game as it was, to be played on.
void start_of_day(Session& session) {
    if (!days_work_wanted(session.settings)) return;
    std::vector<std::string> steps;
    Outcome failure =
        do_days_work(session.settings, platform.clock->today(), DaysWork::kOncePerDay, steps);
    for (const std::string& step : steps) call_log_note(session, "the day's work: " + step);
    if (failure) {
        std::string message = failure->message.substr(failure->message.rfind('\n') + 1);
        if (message.rfind("\376 ", 0) == 0) message = message.substr(2);
        call_log_note(session, "the day's work failed: " + message);
    }
}

// Makes sure there is a world on disk. Only a save file that does not exist
// is no world: one that cannot be read (another user's, say, or no file
// descriptor left) ends the call with its cause, and nothing is written over
// it. A first start makes the world while holding the lock, so two nodes
// starting at once make it only once and no save is ever written without the
// lock. A start that finds a world takes the lock only when it is free, to
// tidy up after a killed save. Returns false, after telling the caller that
// the game is busy, when another node held the lock all the while and there
// is still no world.
bool world_on_disk(Session& session, GameState& world, Dice& dice) {
    FileLock lock;
    std::string error;
    auto world_found = [&world] {
        GameFileResult found = load_game(world, kSaveFileName);
        if (found.status == GameFileResult::Status::kAbsent) return false;
        if (!found.done()) runtime_error_report(RuntimeError::kLoadFailed, found.cause);
        return true;
    };
    if (world_found()) {
        // A lock that is busy or unusable is a matter for G.
        if (lock_game(lock, error) == FileLock::Result::kLocked) start_of_day(session);
        return true;
    }
    CallerLineWaiting waiting(session);
    FileLock::Result result = lock_game(lock, error, kCreateWaitMs, &waiting);
    if (result == FileLock::Result::kFailed) lock_failed(error);
    if (world_found()) return true;
    if (result == FileLock::Result::kBusy) {
        show_game_busy(session);
        return false;
    }
    generate_world(world, dice);
    save_world(world);
    // The first game's first day, for its season and the hall of fame.
    CalendarDate today = platform.clock->today();
    if (!write_season_file(SeasonRecord{today, today}, error))
        call_log_note(session, "the game's first day cannot be kept: " + error);
    return true;
}

// The news the caller reads: the end of the log, grouped by turn. It is read
// without the game's lock (a turn's news is appended whole after its save),
// so a line that has no line end yet is one being written and is left for
// the next time. A log that cannot be read is noted in the call log; a
// missing one is a new world's, without news.
struct CallersNews {
    std::string log;
    bool whole = true;  // `log` starts at the file's start
    bool read = true;   // false: the log is there and could not be read
};

CallersNews read_callers_news(Session& session) {
    CallersNews news;
    GameFileResult result = read_latest_news(kNewsTailBytes, news.log, news.whole);
    switch (result.status) {
        case GameFileResult::Status::kDone:
            break;
        case GameFileResult::Status::kAbsent:
            return CallersNews{};
        case GameFileResult::Status::kDamaged:
        case GameFileResult::Status::kFailed:
            call_log_note(session, "the news cannot be read: " + result.cause);
            return CallersNews{"", true, false};
    }
    size_t end = news.log.find_last_of("\r\n");
    news.log.resize(end == std::string::npos ? 0 : end + 1);
    return news;
}

// The main menu's N: the latest turns' news, newest first.
void show_latest_news(Session& session) {
    CallersNews news = read_callers_news(session);
    if (!news.read) {
        show_news(session, {"The news cannot be read just now; the sysop has been told."});
        return;
    }
    show_news(session, news_viewer_lines(latest_news(news.log, news.whole, kLatestNewsEntries)));
}

// Whether a slot's date of its last turn lies before today (a seat without
// a real date has none).
bool before_today(const std::array<uint16_t, 4>& last_played) {
    std::optional<CalendarDate> last = last_turn_date(last_played);
    return last && day_number(*last) < day_number(platform.clock->today());
}

// A player back on a later day than his last turn hears at once how much
// news came since, and may read it before the main menu.
void tell_news_since_last_turn(Session& session, const GameState& world) {
    const std::string& name = session.call.user_name;
    if (!player_known(world, name)) return;
    const PlayerSlot& slot = player_slot(world, find_player(world, name));
    if (!before_today(slot.last_played)) return;
    CallersNews news = read_callers_news(session);
    if (!news.read) return;
    const std::vector<NewsEntry> entries = latest_news(news.log, news.whole, SIZE_MAX);
    NewsSince since = news_since(entries, news.whole, turn_news_line(slot.name));
    if (since.lines == 0) return;
    if (tell_news_since(session, since)) show_latest_news(session);
}

void main_menu(Session& session, GameState& world, Dice& dice) {
    const MainScreens& screens = main_screens(session.call);
    bool quit = false;
    while (!quit) {
        screens.main_menu(session);
        int key = 0;
        {
            // After the sysop's chat or shell a RIP caller gets the menu again.
            RipScreenRepaint on_screen(session, [&session] {
                rip_line_start(session);
                draw_main_menu_rip(session);
            });
            key = wait_for_key_in(session, "IGLVN");
        }
        switch (key) {
            case 'I':
                show_instructions(session);
                break;
            case 'G':
                visit_game(session, world, dice);
                break;
            case 'L':
                quit = true;
                break;
            case 'V':
                load_world(world);  // the scoreboard shows the world as it is now
                show_scoreboard(session, world);
                break;
            case 'N':
                show_latest_news(session);
                break;
        }
    }
}

}  // namespace

void tharnwold_main_line(Session& session, GameState& world, Dice& dice) {
    CallInfo& call = session.call;
    call.program_title = "Tharnwold";
    send_banner(session);
    TerminalModes modes = detect_terminal(session);
    call.rip_mode = modes.rip;
    call.ansi_mode = modes.ansi;
    if (!call.rip_mode && !call.ansi_mode) offer_forced_modes(session);
    choose_character_set(session, modes);
    // The ANSI query leaves the line without a line end, and a RIPscrip
    // terminal takes "!|" as a command only at the start of a line: a carriage
    // return puts the first screen there without moving the text cursor down.
    door_set_ripscrip_terminal(session, call.rip_mode, game_icon_sizes());
    if (call.rip_mode) door_write(session, "\r");
    if (call.rip_mode || call.ansi_mode) {
        if (world_on_disk(session, world, dice)) {
            load_world(world);
            tell_news_since_last_turn(session, world);
            main_menu(session, world, dice);
        }
    }
    if (call.rip_mode) door_writeln(session, "!|*");
}
