#pragma once
// Reads what the caller's terminal answers to the RIPscrip query (ESC [ !) and
// the ANSI cursor-position query (ESC [ 6 n), both sent at once, from the one
// stream of bytes the caller sends. A RIPscrip terminal answers with its
// version text "RIPSCRIP" and six characters, an ANSI terminal with its cursor
// report ESC [ row ; column R. Terminals answer in order, but the reader does
// not count on it: a RIPscrip answer is taken until the wait is over, before
// or after the cursor report. Every other byte in the wait is typed ahead or
// noise, and is dropped. No input or output here: the bytes come in with the
// milliseconds since the queries went out, and the reader says when it has
// its answers or has waited long enough.

#include <cstdint>
#include <string>

class TerminalAnswerReader {
  public:
    // Whether the RIPscrip query went out with the cursor-position query.
    enum class RipQuery { kAsked, kNotAsked };
    // `wait_ms`: how long to wait for the answers at most.
    TerminalAnswerReader(RipQuery rip_query, int wait_ms);

    // One byte from the caller, `elapsed_ms` after the queries went out.
    void take(uint8_t byte, int64_t elapsed_ms);
    // Nothing more is to be read: every answer asked for is in, or the wait is
    // over.
    bool done(int64_t elapsed_ms) const;
    // The moment (ms after the queries) by which done() becomes true if no
    // further byte arrives.
    int64_t deadline_ms() const;

    bool rip() const { return rip_; }
    // A cursor report came (or a report of another kind, or one cut short:
    // whatever begins with ESC answers like an ANSI terminal).
    bool ansi() const { return ansi_; }
    // The cursor's row and column of a whole report ESC [ row ; column R, or
    // 0 when none came or it was not one.
    int report_row() const { return report_row_; }
    int report_column() const { return report_column_; }

  private:
    enum class State {
        kWaiting,     // for an answer (bytes that start none are dropped)
        kRipVersion,  // the rest of "RIPSCRIP" and its six characters
        kReport,      // inside ESC [ row ; column R
    };

    bool answered() const { return ansi_ && (!rip_asked_ || rip_); }
    bool in_answer() const { return state_ != State::kWaiting; }
    void start_report(int64_t elapsed_ms);
    void end_report(uint8_t final);

    bool rip_asked_;
    int wait_ms_;
    State state_ = State::kWaiting;
    bool rip_ = false;
    bool ansi_ = false;
    int rip_bytes_left_ = 0;
    int64_t last_answer_byte_ms_ = 0;  // an answer that stops for a second is over
    // The report so far: its length, and the parameters after ESC [.
    int report_length_ = 0;
    std::string report_parameters_;
    int report_row_ = 0;
    int report_column_ = 0;
};
