#include "terminal/terminal_answers.h"

#include "terminal/ansi_parameters.h"
#include "terminal/cp437.h"

namespace {
// "RIPSCRIP" and six characters of version, the R included.
constexpr int kRipVersionLength = 14;
// The longest cursor report taken: ESC [ and two numbers, with room to spare.
constexpr int kReportLimit = 32;
// An answer cut short is over after a quiet second, as a report always was.
constexpr int kAnswerGapMs = 1000;
}  // namespace

TerminalAnswerReader::TerminalAnswerReader(RipQuery rip_query, int wait_ms)
    : rip_asked_(rip_query == RipQuery::kAsked), wait_ms_(wait_ms) {}

void TerminalAnswerReader::start_report(int64_t elapsed_ms) {
    ansi_ = true;
    state_ = State::kReport;
    last_answer_byte_ms_ = elapsed_ms;
    report_length_ = 1;
    report_parameters_.clear();
}

// `final`: the byte that ended the report (0 when it was cut short).
void TerminalAnswerReader::end_report(uint8_t final) {
    state_ = State::kWaiting;
    if (final != 'R') return;
    AnsiParameters numbers(report_parameters_);
    if (numbers.count() != 2 || numbers.missing(0) || numbers.missing(1)) return;
    report_row_ = numbers.value(0, 0);
    report_column_ = numbers.value(1, 0);
}

void TerminalAnswerReader::take(uint8_t byte, int64_t elapsed_ms) {
    if (in_answer() && elapsed_ms >= last_answer_byte_ms_ + kAnswerGapMs) {
        // The answer under way was cut short; this byte is read afresh.
        if (state_ == State::kReport) end_report(0);
        state_ = State::kWaiting;
    }
    switch (state_) {
        case State::kWaiting:
            if (byte == kEsc && !ansi_) {
                start_report(elapsed_ms);
            } else if (byte == 'R' && rip_asked_ && !rip_) {
                rip_ = true;
                rip_bytes_left_ = kRipVersionLength - 1;
                last_answer_byte_ms_ = elapsed_ms;
                state_ = State::kRipVersion;
            }
            // Anything else answers nothing: typed ahead, or noise.
            break;
        case State::kRipVersion:
            last_answer_byte_ms_ = elapsed_ms;
            if (byte == kEsc && !ansi_) {
                start_report(elapsed_ms);  // the version cut short by the report
            } else if (--rip_bytes_left_ == 0) {
                state_ = State::kWaiting;
            }
            break;
        case State::kReport:
            last_answer_byte_ms_ = elapsed_ms;
            ++report_length_;
            if (report_length_ == 2) {
                if (byte != '[') end_report(0);  // ESC and anything but "[": no report
            } else if (!is_ansi_parameter_byte(byte)) {
                end_report(byte);  // the final R, or a byte that cannot belong to the report
            } else if (report_length_ >= kReportLimit) {
                end_report(0);
            } else {
                report_parameters_.push_back(static_cast<char>(byte));
            }
            break;
    }
}

int64_t TerminalAnswerReader::deadline_ms() const {
    if (in_answer()) {
        int64_t over = last_answer_byte_ms_ + kAnswerGapMs;
        return answered() || over > wait_ms_ ? over : wait_ms_;
    }
    return answered() ? 0 : wait_ms_;
}

bool TerminalAnswerReader::done(int64_t elapsed_ms) const {
    return elapsed_ms >= deadline_ms();
}
