#include "terminal/terminal_answers.h"

#include "terminal/cp437.h"

namespace {
// "RIPSCRIP" and six characters of version, the R included.
constexpr int kRipVersionLength = 14;
// The longest cursor report taken: ESC [ and two numbers, with room to spare.
constexpr int kReportLimit = 32;
// An answer cut short is over after a quiet second, as a report always was.
constexpr int kAnswerGapMs = 1000;
// No screen has more rows or columns than this; larger numbers are clamped.
constexpr int kNumberLimit = 9999;

bool digit(uint8_t c) {
    return c >= '0' && c <= '9';
}
}  // namespace

TerminalAnswerReader::TerminalAnswerReader(RipQuery rip_query, int wait_ms)
    : rip_asked_(rip_query == RipQuery::kAsked), wait_ms_(wait_ms) {}

void TerminalAnswerReader::start_report(int64_t elapsed_ms) {
    ansi_ = true;
    state_ = State::kReport;
    last_answer_byte_ms_ = elapsed_ms;
    report_length_ = 1;
    numbers_[0] = numbers_[1] = 0;
    number_count_ = 0;
    report_malformed_ = false;
}

// `whole`: the report ended with its final R.
void TerminalAnswerReader::end_report(bool whole) {
    state_ = State::kWaiting;
    if (whole && !report_malformed_ && number_count_ == 2) {
        report_row_ = numbers_[0];
        report_column_ = numbers_[1];
    }
}

void TerminalAnswerReader::take(uint8_t byte, int64_t elapsed_ms) {
    if (in_answer() && elapsed_ms >= last_answer_byte_ms_ + kAnswerGapMs) {
        // The answer under way was cut short; this byte is read afresh.
        if (state_ == State::kReport) end_report(false);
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
            if (report_length_ == 2 && byte != '[') {
                report_malformed_ = true;
                end_report(false);
            } else if (report_length_ == 2) {
                // ESC [: the numbers follow.
            } else if (digit(byte)) {
                if (number_count_ == 0) number_count_ = 1;
                int& n = numbers_[number_count_ - 1];
                n = n >= kNumberLimit / 10 ? kNumberLimit : n * 10 + (byte - '0');
            } else if (byte == ';') {
                if (number_count_ != 1) report_malformed_ = true;
                number_count_ = 2;
            } else {
                end_report(byte == 'R');  // the final, or a byte that cannot belong to the report
            }
            if (state_ == State::kReport && report_length_ >= kReportLimit) end_report(false);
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
