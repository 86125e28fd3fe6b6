#pragma once
// Reads what the caller's terminal answers to the RIPscrip query (ESC [ !) and
// the ANSI cursor-position query (ESC [ 6 n), both sent at once, from the one
// stream of bytes the caller sends. A terminal answers in order: a RIPscrip
// terminal first with its version text "RIPSCRIP" and six characters, then an
// ANSI terminal with its cursor report ESC [ row ; column R. No input or
// output here: the bytes come in with the milliseconds since the queries went
// out, and the reader says when it has its answers or has waited long enough.

#include <cstdint>

class TerminalAnswerReader {
  public:
    // `rip_wait_ms`: how long after the queries a first byte counts as the
    // answer to the RIPscrip query (0 when it was not asked); every other byte
    // in that time is part of an answer or typed ahead, and is dropped.
    // `ansi_wait_ms`: how long to wait for the cursor report at most.
    TerminalAnswerReader(int rip_wait_ms, int ansi_wait_ms);

    // One byte from the caller, `elapsed_ms` after the queries went out.
    void take(uint8_t byte, int64_t elapsed_ms);
    // Nothing more is to be read: the answers are complete, or a byte came
    // that answers neither query, or the wait is over.
    bool done(int64_t elapsed_ms) const;
    // The moment (ms after the queries) by which done() becomes true if no
    // further byte arrives.
    int64_t deadline_ms() const;

    bool rip() const { return rip_; }
    bool ansi() const { return ansi_; }

  private:
    enum class State {
        kFirstByte,     // nothing has come yet
        kRipVersion,    // the rest of "RIPSCRIP" and its six characters
        kBeforeReport,  // waiting for the ESC of the cursor report
        kReport,        // inside ESC [ row ; column R
        kDone,
    };

    void start_report(int64_t elapsed_ms);

    int rip_wait_ms_;
    int ansi_wait_ms_;
    State state_ = State::kFirstByte;
    bool rip_ = false;
    bool ansi_ = false;
    int rip_bytes_left_ = 0;
    int report_length_ = 0;
    int64_t last_report_byte_ms_ = 0;
};
