/*
 * Plays scripted keys and caller's bytes against a millisecond counter instead of a real clock. A
 * look at the keyboard or line first releases the script steps whose gates have opened, judged by
 * the fake time and the output so far, so a send can bring on its own answer. Time moves on in a
 * wait, a sleep or a send that the line does not take. The parts share one clock, and install
 * points the global platform into this object, which must therefore outlive its use by the door.
 */
#include "door/platform/fake_platform.h"

#include <poll.h>

#include <algorithm>

namespace {
bool leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && leap_year(year)) return 29;
    return kDays[(month - 1) % 12];
}
}  // namespace

int32_t FakeClock::seconds_since_midnight() {
    int64_t seconds = start_seconds + now_ms / 1000;
    return static_cast<int32_t>(seconds % 86400);
}

CalendarDate FakeClock::today() {
    // With the default start of 36000 seconds, 14 hours on makes 86400, so one day is added just
    // as the time of day returns to 0.
    int64_t days = (start_seconds + now_ms / 1000) / 86400;
    CalendarDate date = start_date;
    for (int64_t i = 0; i < days; ++i) {
        date.day_of_week = (date.day_of_week + 1) % 7;
        if (++date.day > days_in_month(date.year, date.month)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    return date;
}

void ScriptedInput::release(int64_t now_ms, const std::string& output) {
    if (output_mark_ > output.size()) output_mark_ = 0;  // the test cleared what it had read
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_];
        bool open = false;
        switch (step.gate) {
            case ScriptStep::Gate::kNow:
                open = true;
                break;
            case ScriptStep::Gate::kAtTime:
                open = now_ms >= step.at_ms;
                break;
            case ScriptStep::Gate::kAtKeyWait:
                open = key_wait;
                // Used up by the first such step, so that one wait for a key opens one step at
                // most.
                key_wait = false;
                break;
            case ScriptStep::Gate::kAfterOutput: {
                size_t found = output.find(step.trigger, std::min(output_mark_, output.size()));
                open = found != std::string::npos;
                // The mark goes just past the trigger, not to the end of the output: with "Name?
                // Pass?" written in one go, steps waiting for "Name?" and then "Pass?" both open.
                if (open) output_mark_ = found + step.trigger.size();
                break;
            }
        }
        // Steps open strictly in order: a closed one holds back those behind it, even if their own
        // gates would open.
        if (!open) return;
        if (step.gate != ScriptStep::Gate::kAfterOutput) output_mark_ = output.size();
        available.insert(available.end(), step.bytes.begin(), step.bytes.end());
        if (step.hang_up) hung_up = true;
        ++next_;
    }
}

int64_t ScriptedInput::next_timed_step() const {
    // Looks at the next step alone, since a timed step further back cannot open before it.
    if (next_ < steps_.size() && steps_[next_].gate == ScriptStep::Gate::kAtTime)
        return steps_[next_].at_ms;
    return -1;
}

void FakeKeyboard::update() {
    script.release(clock_.now_ms, transcript);
}

bool FakeKeyboard::key_waiting() {
    update();
    return !script.available.empty();
}

int FakeKeyboard::read_key() {
    update();
    // The 0 for no key is also the first byte of a special key; key_waiting tells the two apart.
    if (script.available.empty()) return 0;
    int key = script.available.front();
    script.available.pop_front();
    return key;
}

void FakeLine::update() {
    script.release(clock_.now_ms, sent);
}

bool FakeLine::open_key_wait() {
    size_t before = script.available.size();
    script.key_wait = true;
    update();
    // Lowered again so that a wait which opened nothing does not let a later update open a key
    // step.
    script.key_wait = false;
    if (script.available.size() == before) return false;
    sent_at_key_waits.push_back(sent.size());
    send_calls_at_key_waits.push_back(send_calls);
    return true;
}

long FakeLine::receive(uint8_t* buffer, size_t capacity) {
    update();
    if (reads_only_after_a_look && found_empty_) return 0;
    size_t count = 0;
    while (count < capacity && !script.available.empty()) {
        buffer[count++] = script.available.front();
        script.available.pop_front();
    }
    // Bytes that came before the hang-up are handed over first; the -1 follows once none are left.
    if (count == 0 && script.hung_up) return -1;
    // A read that fills the buffer leaves the flag alone, as more bytes may be waiting.
    if (count < capacity) found_empty_ = true;
    return static_cast<long>(count);
}

long FakeLine::send(const uint8_t* bytes, size_t count, int timeout_ms) {
    update();
    if (script.hung_up) return -1;
    if (!accepting) {
        // A stalled line uses up the whole timeout and takes no bytes.
        clock_.now_ms += timeout_ms;
        return 0;
    }
    ++send_calls;
    sent.append(reinterpret_cast<const char*>(bytes), count);
    // Looks again now that the bytes are in the output, so an answer they trigger is there for the
    // next read.
    update();
    return static_cast<long>(count);
}

bool FakeLine::carrier() {
    update();
    if (carrier_drops_at_ms >= 0 && clock_.now_ms >= carrier_drops_at_ms) return false;
    return !script.hung_up;
}

bool FakeShell::run(const std::string& program, std::string& error) {
    // Noted before the start can fail, so it is set for a failed start too.
    display_was_suspended = display_ != nullptr && display_->suspended;
    if (start_fails) {
        error = start_error;
        return false;
    }
    programs_run.push_back(program);
    if (!directory_during_shell.empty()) directory = directory_during_shell;
    return true;
}

bool FakeShell::change_directory(const std::string& path) {
    if (directory_change_fails) return false;
    directory = path;
    return true;
}

std::string FakeShell::environment(const std::string& name) {
    auto found = variables.find(name);
    return found == variables.end() ? std::string() : found->second;
}

void FakeWaiter::wait_for_input(int timeout_ms, WaitFor what, int also) {
    ++waits;
    if (also >= 0) {
        struct pollfd p = {also, POLLIN, 0};
        // A timeout of 0 only looks: a real wait here would not move the fake clock.
        if (poll(&p, 1, 0) > 0) return;
    }
    FakeKeyboard* keyboard = what == WaitFor::kKeysAndLine ? keyboard_ : nullptr;
    if (keyboard != nullptr && keyboard->key_waiting()) return;
    if (line_ != nullptr) {
        line_->update();
        bool ready = !line_->script.available.empty() || line_->script.hung_up;
        line_->looked(ready);
        if (ready) return;
        // Tried only after the line was found empty, so scripted key presses never overtake bytes
        // already due.
        if (what == WaitFor::kKeysAndLine && line_->open_key_wait()) return;
    }
    if (stop_requested() != 0) return;
    int64_t until = clock_.now_ms + (timeout_ms < 0 ? 0 : timeout_ms);
    // The wait ends early at the next timed step or stop: at time 100 with a timeout of 55, a step
    // at 120 moves the clock to 120, not 155. The step itself is released at the next look. In a
    // wait on the line alone the keyboard's steps do not count.
    for (int64_t next : {keyboard ? keyboard->script.next_timed_step() : -1,
                         line_ ? line_->script.next_timed_step() : -1, stop_at_ms})
        if (next >= clock_.now_ms && next < until) until = next;
    clock_.now_ms = until;
}

int FakeWaiter::stop_requested() {
    // Once its time is reached, the signal is reported at each later call as well.
    return (stop_at_ms >= 0 && clock_.now_ms >= stop_at_ms) ? stop_signal : 0;
}

FakePlatform::FakePlatform(Options chosen) : options(chosen) {}

FakePlatform::~FakePlatform() {
    // Clears the globals only while they still point here, so a fake installed later keeps its
    // own.
    if (platform.clock == &clock) {
        platform.display = nullptr;
        platform.keyboard = nullptr;
        platform.clock = nullptr;
        platform.shell = nullptr;
        platform.waiter = nullptr;
        platform.local_transcript = nullptr;
        platform.open_line = nullptr;
        platform.log_line = nullptr;
    }
}

void FakePlatform::install() {
    platform.display = options.display ? &display : nullptr;
    platform.keyboard = options.keyboard ? &keyboard : nullptr;
    platform.clock = &clock;
    platform.shell = &shell;
    platform.waiter = &waiter;
    waiter.connect(options.keyboard ? &keyboard : nullptr, options.line ? &line : nullptr);
    platform.local_transcript = &keyboard.transcript;
    platform.open_line = [this](const LineChoice& choice, std::string& error) -> CallerLine* {
        // Recorded before the refusal below, so a test can see the choice even when no line is
        // opened.
        line_opened = choice;
        ++lines_opened;
        if (!options.line) {
            error = "no caller's line in this test";
            return nullptr;
        }
        waiter.connect(options.keyboard ? &keyboard : nullptr, &line);
        return &line;
    };
    platform.log_line = [this](const std::string& text) { standard_error += text + "\n"; };
}
