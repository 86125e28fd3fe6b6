#pragma once
// Fakes of every platform service, for tests, fuzz targets and benchmarks.
// Time is a counter of milliseconds that moves only when the door sleeps or
// waits: a wait with nothing to deliver moves it on by the whole timeout (or
// to the next timed step), so a three-minute inactivity limit takes no time.
//
// Input is a script of steps. A step becomes available when its gate opens:
// at once, at a given fake time, once the output seen since the previous
// step was released contains a trigger text (for the line: the bytes sent to
// the caller; for the keyboard: the bytes written to the local console), or
// (line only) when the door next waits for a key with nothing to read.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "door/platform/platform.h"

struct ScriptStep {
    enum class Gate { kNow, kAtTime, kAfterOutput, kAtKeyWait };
    Gate gate = Gate::kNow;
    int64_t at_ms = 0;
    std::string trigger;
    std::string bytes;
    bool hang_up = false;  // line only: the caller hangs up once this is reached
};

class FakeClock : public Clock {
  public:
    int32_t seconds_since_midnight() override;
    CalendarDate today() override;
    void sleep_ms(int milliseconds) override { now_ms += milliseconds < 0 ? 0 : milliseconds; }
    int64_t milliseconds() override { return now_ms; }

    // The wall-clock moment at fake time 0, and the time passed since.
    CalendarDate start_date{2026, 12, 18, 5};
    int32_t start_seconds = 10 * 3600;
    int64_t now_ms = 0;
};

// Shared by the keyboard and the line: the script and what it has released.
class ScriptedInput {
  public:
    void add(ScriptStep step) { steps_.push_back(std::move(step)); }
    // Releases every step whose gate is open, given the output so far.
    void release(int64_t now_ms, const std::string& output);
    // The fake time of the next timed step still waiting, or -1.
    int64_t next_timed_step() const;
    bool has_pending_steps() const { return next_ < steps_.size(); }

    std::deque<uint8_t> available;
    bool hung_up = false;
    bool key_wait = false;  // the door waits for a key: one kAtKeyWait step may open

  private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    size_t output_mark_ = 0;
};

class FakeKeyboard : public LocalKeyboard {
  public:
    explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}
    bool key_waiting() override;
    int read_key() override;

    // Script helpers; special keys are written as "\0" followed by the scan code.
    void type(const std::string& keys) { script.add({ScriptStep::Gate::kNow, 0, "", keys}); }
    void type_at(int64_t ms, const std::string& keys) {
        script.add({ScriptStep::Gate::kAtTime, ms, "", keys});
    }
    void type_after(const std::string& shown, const std::string& keys) {
        script.add({ScriptStep::Gate::kAfterOutput, 0, shown, keys});
    }
    void update();

    ScriptedInput script;
    std::string transcript;  // every byte written to the local console

  private:
    FakeClock& clock_;
};

class FakeLine : public CallerLine {
  public:
    explicit FakeLine(FakeClock& clock) : clock_(clock) {}
    long receive(uint8_t* buffer, size_t capacity) override;
    long send(const uint8_t* bytes, size_t count, int timeout_ms) override;
    bool carrier() override;
    void close() override { closed = true; }
    std::string label() const override { return label_text; }
    bool sends_in_pieces() const override { return serial_device; }
    int carrier_look_ms() const override { return carrier_look; }

    void send_now(const std::string& bytes) { script.add({ScriptStep::Gate::kNow, 0, "", bytes}); }
    void send_at(int64_t ms, const std::string& bytes) {
        script.add({ScriptStep::Gate::kAtTime, ms, "", bytes});
    }
    // The caller's terminal answers once it has been sent `trigger`.
    void answer_after(const std::string& trigger, const std::string& bytes) {
        script.add({ScriptStep::Gate::kAfterOutput, 0, trigger, bytes});
    }
    void hang_up_after(const std::string& trigger) {
        script.add({ScriptStep::Gate::kAfterOutput, 0, trigger, "", true});
    }
    void hang_up_at(int64_t ms) { script.add({ScriptStep::Gate::kAtTime, ms, "", "", true}); }
    // The caller presses `keys` when the door next waits for a key, whatever
    // it has sent (so one script drives differently compacted output alike).
    void key_at_wait(const std::string& keys) {
        script.add({ScriptStep::Gate::kAtKeyWait, 0, "", keys});
    }
    // The door waits for a key: the next key_at_wait step opens; true when it did.
    bool open_key_wait();
    void update();

    ScriptedInput script;
    std::string sent;       // every byte the caller received
    size_t send_calls = 0;  // how many writes reached the line
    // For each key_at_wait step that opened: the bytes sent and the writes so far.
    std::vector<size_t> sent_at_key_waits;
    std::vector<size_t> send_calls_at_key_waits;
    bool accepting = true;       // false: the line takes nothing (a stalled modem)
    bool serial_device = false;  // true: output goes in pieces, as on a modem
    // A modem whose DCD drops at this time (-1: never), which wakes no wait:
    // only a look at the carrier finds it, every `carrier_look` milliseconds.
    int64_t carrier_drops_at_ms = -1;
    int carrier_look = -1;
    bool closed = false;
    std::string label_text = "REMOTE";
    // As the Linux lines do: after a read that took all there was, or a wait
    // that found nothing, the line reads nothing until a wait has looked and
    // found bytes there (off: every read takes what has come).
    bool reads_only_after_a_look = false;
    void looked(bool ready) override { found_empty_ = !ready; }

  private:
    FakeClock& clock_;
    bool found_empty_ = false;
};

class FakeDisplay : public LocalDisplay {
  public:
    void refresh(const TextScreen&) override { ++refreshes; }
    void beep() override { ++beeps; }
    void suspend() override {
        suspended = true;
        ++suspends;
    }
    void resume() override {
        suspended = false;
        ++resumes;
    }
    int rows() const override { return terminal_rows; }
    int columns() const override { return terminal_columns; }
    int terminal_rows = kScreenRows, terminal_columns = kScreenColumns;
    int refreshes = 0, beeps = 0, suspends = 0, resumes = 0;
    bool suspended = false;
};

class FakeShell : public CommandShell {
  public:
    explicit FakeShell(FakeDisplay* display) : display_(display) {}
    bool run(const std::string& program, std::string& error) override;
    std::string current_directory() override { return directory; }
    bool change_directory(const std::string& path) override;
    std::string environment(const std::string& name) override;

    std::map<std::string, std::string> variables;
    std::string directory = "/game";
    std::vector<std::string> programs_run;
    bool display_was_suspended = false;  // what the terminal was while the shell ran
    bool start_fails = false;            // the shell cannot be started, for the cause below
    std::string start_error = "No such file or directory";
    bool directory_change_fails = false;
    std::string directory_during_shell;  // the shell may wander off
  private:
    FakeDisplay* display_;
};

class FakeWaiter : public InputWaiter {
  public:
    FakeWaiter(FakeClock& clock, FakeKeyboard* keyboard, FakeLine* line)
        : clock_(clock), keyboard_(keyboard), line_(line) {}
    // A descriptor `also` that is readable ends the wait at once, without
    // moving the time on; one that is not yet is left out of the wait.
    void wait_for_input(int timeout_ms, WaitFor what, int also) override;
    int stop_requested() override;

    void connect(FakeKeyboard* keyboard, FakeLine* line) {
        keyboard_ = keyboard;
        line_ = line;
    }

    int64_t stop_at_ms = -1;  // a signal arrives at this fake time
    int stop_signal = 1;      // SIGHUP
    int64_t waits = 0;

  private:
    FakeClock& clock_;
    FakeKeyboard* keyboard_;
    FakeLine* line_;
};

// A whole fake machine. `install` fills the global `platform` with it; the
// options say whether there is a local keyboard and display, and a caller's line.
class FakePlatform {
  public:
    struct Options {
        bool keyboard = true;
        bool display = false;
        bool line = false;
    };
    FakePlatform() : FakePlatform(Options{}) {}
    explicit FakePlatform(Options options);
    ~FakePlatform();
    void install();

    FakeClock clock;
    FakeKeyboard keyboard{clock};
    FakeLine line{clock};
    FakeDisplay display;
    FakeShell shell{&display};
    FakeWaiter waiter{clock, &keyboard, &line};
    Options options;
    // What the door asked for when it opened the line; a line that is not in
    // the options cannot be opened.
    LineChoice line_opened;
    int lines_opened = 0;
    std::string standard_error;  // the call log's lines, one a line
};
