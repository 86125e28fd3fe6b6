#include "terminal/terminal_answers.h"

#include "terminal/ansi_parameters.h"
#include "terminal/cp437.h"

namespace {
// "RIPSCRIP" and six characters of version, the R included.
constexpr int kRipVersionLength = 14;
// The longest cursor report taken: ESC [ and two numbers, with room to spare.
constexpr int kReportLimit = 32;
// A cursor report cut short ends after a quiet second, as it always has.
constexpr int kReportGapMs = 1000;

}  // namespace

TerminalAnswerReader::TerminalAnswerReader(int rip_wait_ms, int ansi_wait_ms)
    : rip_wait_ms_(rip_wait_ms), ansi_wait_ms_(ansi_wait_ms) {}

void TerminalAnswerReader::start_report(int64_t elapsed_ms) {
    ansi_ = true;
    state_ = State::kReport;
    report_length_ = 1;
    last_report_byte_ms_ = elapsed_ms;
}

void TerminalAnswerReader::take(uint8_t byte, int64_t elapsed_ms) {
    bool in_rip_wait = elapsed_ms < rip_wait_ms_;
    switch (state_) {
        case State::kFirstByte:
            if (byte == kEsc) {
                start_report(elapsed_ms);
            } else if (byte == 'R' && in_rip_wait) {
                rip_ = true;
                rip_bytes_left_ = kRipVersionLength - 1;
                state_ = State::kRipVersion;
            } else {
                // Not an answer: dropped while the RIPscrip answer may still be
                // on its way; after that it is the first byte the ANSI test
                // sees, and not an ESC.
                state_ = in_rip_wait ? State::kBeforeReport : State::kDone;
            }
            break;
        case State::kRipVersion:
            if (byte == kEsc) {
                start_report(elapsed_ms);
            } else if (--rip_bytes_left_ == 0) {
                state_ = State::kBeforeReport;
            }
            break;
        case State::kBeforeReport:
            if (byte == kEsc) {
                start_report(elapsed_ms);
            } else if (!in_rip_wait) {
                state_ = State::kDone;
            }
            break;
        case State::kReport:
            ++report_length_;
            last_report_byte_ms_ = elapsed_ms;
            if (report_length_ == 2) {
                if (byte != '[') state_ = State::kDone;
            } else if (!is_ansi_parameter_byte(byte) || report_length_ >= kReportLimit) {
                // The final R, or a byte that cannot belong to the report.
                state_ = State::kDone;
            }
            break;
        case State::kDone:
            break;
    }
}

int64_t TerminalAnswerReader::deadline_ms() const {
    switch (state_) {
        case State::kReport:
            return last_report_byte_ms_ + kReportGapMs;
        case State::kDone:
            return 0;
        default:
            return rip_wait_ms_ > ansi_wait_ms_ ? rip_wait_ms_ : ansi_wait_ms_;
    }
}

bool TerminalAnswerReader::done(int64_t elapsed_ms) const {
    return state_ == State::kDone || elapsed_ms >= deadline_ms();
}
