#pragma once
// A small model of the text cursor of RIPterm 1.54, the RIPscrip terminal of
// the callers, as it behaves with a door's bytes:
// - "!|" starts a RIPscrip command line only at the start of a line (after CR
//   or LF); anywhere else its characters are shown as text;
// - the line end after a command line is swallowed; every other line end, an
//   empty line included, moves the cursor down one row;
// - a lone CR goes back to the start of the line and does not move down;
// - "!|*" (reset windows) and "!|e" (erase the text window) put it home.
// ANSI sequences (the door's colour framing) move nothing here.

#include <algorithm>
#include <string>

class RipTextCursor {
  public:
    int row = 0;         // rows below the top of the text window
    int lowest_row = 0;  // the furthest down it went since the last reset
    int shown = 0;       // characters shown as text since the last reset
    std::string shown_text;

    void feed(const std::string& bytes) {
        for (char c : bytes) take(c);
    }

  private:
    void take(char c) {
        if (escape_ == Escape::kAfterEsc) {
            escape_ = c == '[' ? Escape::kSequence : Escape::kNone;
            if (escape_ == Escape::kSequence) return;
        } else if (escape_ == Escape::kSequence) {
            if (c >= 0x40 && c <= 0x7E) escape_ = Escape::kNone;
            return;
        }
        if (c == '\x1b' && !in_command_) {
            escape_ = Escape::kAfterEsc;
            return;
        }
        if (in_command_) {
            if (c == '\r' || c == '\n') {
                end_command();
                swallow_lf_ = c == '\r';
                line_start_ = true;
            } else if (c == '\x1b') {
                escape_ = Escape::kAfterEsc;
            } else {
                command_ += c;
            }
            return;
        }
        if (swallow_lf_) {
            swallow_lf_ = false;
            if (c == '\n') return;
        }
        if (bang_) {
            bang_ = false;
            if (c == '|') {
                in_command_ = true;
                command_.clear();
                return;
            }
            show('!');
        }
        if (c == '\r') {
            line_start_ = true;
        } else if (c == '\n') {
            down();
            line_start_ = true;
        } else if (c == '!' && line_start_) {
            bang_ = true;
        } else {
            show(c);
        }
    }

    void show(char c) {
        ++shown;
        shown_text += c;
        line_start_ = false;
    }

    void down() {
        ++row;
        lowest_row = std::max(lowest_row, row);
    }

    // The commands of one line, "|" between them.
    void end_command() {
        in_command_ = false;
        size_t at = 0;
        while (at <= command_.size()) {
            size_t bar = command_.find('|', at);
            std::string piece = command_.substr(at, bar == std::string::npos ? bar : bar - at);
            if (piece == "*" || piece == "e") {
                row = lowest_row = shown = 0;
                shown_text.clear();
            }
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
    }

    enum class Escape { kNone, kAfterEsc, kSequence };
    Escape escape_ = Escape::kNone;
    bool line_start_ = true;
    bool bang_ = false;
    bool in_command_ = false;
    bool swallow_lf_ = false;
    std::string command_;
};
