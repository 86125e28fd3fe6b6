// The sysop's command shell as the door sees it (Alt+D is "\0\x20"), on the
// fake shell: what the caller is told, the terminal handed over and taken
// back, the game directory, and the screen sent again.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/door_startup.h"
#include "door/io/door_input.h"
#include "door/session.h"
#include "remote_call.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

const std::string kAltD = "\0\x20"s;
const std::string kYellow = "\x1b[0;1;33;40m";
const std::string kGrey = "\x1b[0;37;40m";

// A fake shell that also notes what the caller had been sent when it started.
class WatchingShell : public FakeShell {
  public:
    WatchingShell(FakeDisplay* display, FakeLine* line, const TextScreen& screen)
        : FakeShell(display), line_(line), screen_(screen) {}
    bool run(const std::string& program, std::string& error) override {
        sent_at_start = line_->sent;
        local_text_at_start = screen_.row_text(1);
        return FakeShell::run(program, error);
    }
    std::string sent_at_start;
    std::array<uint8_t, kScreenColumns> local_text_at_start{};

  private:
    FakeLine* line_;
    const TextScreen& screen_;
};

}  // namespace

TEST(DosShell, TheCallerIsToldAndTheScreenComesBack) {
    RemoteCall call(true);
    WatchingShell shell(&call.display, &call.fake.line, call.session.screen);
    shell.variables["COMSPEC"] = "/bin/command";
    shell.directory_during_shell = "/tmp/elsewhere";
    platform.shell = &shell;
    call.fake.keyboard.type(kAltD);
    call.fake.keyboard.type_at(5000, "Z");
    EXPECT_EQ(door_get_key(call.session), 'Z');

    // On row 23, below every screen of the game, erased first.
    const std::string told = "\x1b[23;1H" + kYellow + "\x1b[KYour sysop has dropped to DOS.....";
    EXPECT_TRUE(bytes_equal(told, shell.sent_at_start));
    std::string local(shell.local_text_at_start.begin(), shell.local_text_at_start.end());
    EXPECT_EQ(local, "Type EXIT to return to the door....." + std::string(44, ' '));
    EXPECT_TRUE(bytes_equal(
        told + kGrey + kGrey + "\x1b[2J\x1b[H" + welcome_repaint_ansi() + kGrey + " \b\x1b[3;5H",
        call.sent()));

    EXPECT_EQ(shell.programs_run, std::vector<std::string>{"/bin/command"});
    EXPECT_TRUE(shell.display_was_suspended);
    EXPECT_EQ(call.display.suspends, 1);
    EXPECT_EQ(call.display.resumes, 1);
    EXPECT_FALSE(call.display.suspended);
    EXPECT_EQ(shell.directory, "/game");
    EXPECT_EQ(call.row(1), "Welcome");
    EXPECT_EQ(call.session.screen.cursor_column(), 5);
    EXPECT_EQ(call.session.screen.cursor_row(), 3);
    platform.shell = nullptr;
}

TEST(DosShell, TheShellIsCOMSPECThenSHELLThenTheSystemShell) {
    struct Case {
        std::string comspec, shell, expected;
    };
    const Case cases[] = {
        {"/usr/bin/zsh", "/bin/bash", "/usr/bin/zsh"},
        {"", "/bin/bash", "/bin/bash"},
        {"", "", "/bin/sh"},
    };
    for (const Case& c : cases) {
        RemoteCall call(true);
        if (!c.comspec.empty()) call.fake.shell.variables["COMSPEC"] = c.comspec;
        if (!c.shell.empty()) call.fake.shell.variables["SHELL"] = c.shell;
        call.fake.keyboard.type(kAltD + "Z");
        EXPECT_EQ(door_get_key(call.session), 'Z');
        EXPECT_EQ(call.fake.shell.programs_run, std::vector<std::string>{c.expected});
    }
}

// The sysop reads why on the local screen for a moment, the call log keeps
// it, and the door goes back to the game's screen.
TEST(DosShell, AShellThatCannotStartIsReportedAndTheScreenComesBack) {
    RemoteCall call(true);
    std::string local;
    platform.local_transcript = &local;
    call.fake.shell.start_fails = true;
    call.fake.shell.variables["COMSPEC"] = "/opt/dos/command";
    call.fake.keyboard.type(kAltD + "Z");
    EXPECT_EQ(door_get_key(call.session), 'Z');
    platform.local_transcript = nullptr;
    EXPECT_TRUE(call.fake.shell.programs_run.empty());
    const std::string report = "could not be started: /opt/dos/command: No such file or directory";
    EXPECT_NE(local.find("Type EXIT to return to the door.....\r\n\376 The shell /opt/dos/command "
                         "could not be started: No such file or directory\r\n"),
              std::string::npos)
        << visible(local);
    EXPECT_NE(call.fake.standard_error.find("the sysop's shell /opt/dos/command could not be "
                                            "started: No such file or directory\n"),
              std::string::npos)
        << call.fake.standard_error;
    EXPECT_GE(call.fake.clock.now_ms, 3000);
    std::string sent = call.sent();
    const std::string back = "\x1b[2J\x1b[H" + welcome_repaint_ansi() + kGrey + " \b\x1b[3;5H";
    ASSERT_GT(sent.size(), back.size());
    EXPECT_TRUE(bytes_equal(back, sent.substr(sent.size() - back.size())));
    EXPECT_EQ(call.row(1), "Welcome");
    EXPECT_EQ(call.display.resumes, 1);
}

// The caller typed while the sysop was away: those keys are dropped, and the
// first key after the shell is the next one the caller types.
TEST(DosShell, KeysTypedDuringTheShellAreDropped) {
    class TypingShell : public FakeShell {
      public:
        TypingShell(FakeDisplay* display, FakeLine* line) : FakeShell(display), line_(line) {}
        bool run(const std::string& program, std::string& error) override {
            line_->send_now("GL" + std::string(2000, ' '));  // more than the receive ring holds
            line_->send_at(5000, "Z");                       // typed once the game is back
            return FakeShell::run(program, error);
        }

      private:
        FakeLine* line_;
    };
    RemoteCall call(true);
    // A real line reads nothing more until a wait has looked at it again,
    // once a read took all there was, as before the shell.
    call.fake.line.reads_only_after_a_look = true;
    TypingShell shell(&call.display, &call.fake.line);
    platform.shell = &shell;
    call.fake.keyboard.type(kAltD);
    EXPECT_EQ(door_get_key(call.session), 'Z');
    EXPECT_EQ(shell.programs_run.size(), 1u);
    platform.shell = nullptr;
}

TEST(DosShell, ALostGameDirectoryIsARunTimeError) {
    RemoteCall call(true);
    call.fake.shell.directory_change_fails = true;
    call.fake.keyboard.type(kAltD + "Z");
    try {
        door_get_key(call.session);
        ADD_FAILURE() << "the door went on without its directory";
    } catch (const ProgramEnd& end) {
        record_program_end(call.session, end);
        EXPECT_EQ(end.exit_code, static_cast<int>(RuntimeError::kDirectoryLost));
    }
    ASSERT_EQ(call.session.error_reports.size(), 1u);
    EXPECT_EQ(call.session.error_reports[0],
              "\376 RUN-TIME ERROR 15: cannot return to the game directory /game");
    EXPECT_EQ(call.display.resumes, 1);  // the terminal is the door's again for the report
}

TEST(DosShell, WithoutALocalTerminalAltDDoesNothing) {
    RemoteCall call(true);
    platform.shell = nullptr;
    call.fake.keyboard.type(kAltD + "Z");
    EXPECT_EQ(door_get_key(call.session), 'Z');
    EXPECT_EQ(call.sent(), "");
    EXPECT_EQ(call.display.suspends, 0);
}
