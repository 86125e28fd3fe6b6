// Any bytes from a caller's terminal as the answers to the terminal test: the
// first byte says whether the RIPscrip query was asked and how long the wait
// is, each further byte pair is a byte and the milliseconds since the one
// before. The reader never crashes, its deadline never lies in the past of a
// reader that is not done, a report's row and column are within the screen
// numbers it keeps, and a RIPscrip answer is only ever found when asked for.

#include <cstdint>
#include <cstdlib>

#include "terminal/terminal_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool rip_asked = (data[0] & 1) != 0;
    int wait_ms = (data[0] & 2) != 0 ? 6000 : 3000;
    TerminalAnswerReader reader(rip_asked ? TerminalAnswerReader::RipQuery::kAsked
                                          : TerminalAnswerReader::RipQuery::kNotAsked,
                                wait_ms);
    int64_t elapsed = 0;
    for (size_t i = 1; i + 1 < size; i += 2) {
        elapsed += data[i + 1] * 8;
        if (reader.done(elapsed)) break;
        reader.take(data[i], elapsed);
        if (!reader.done(elapsed) && reader.deadline_ms() <= elapsed) std::abort();
    }
    if (reader.rip() && !rip_asked) std::abort();
    if (reader.report_row() < 0 || reader.report_row() > 9999) std::abort();
    if (reader.report_column() < 0 || reader.report_column() > 9999) std::abort();
    if ((reader.report_row() != 0 || reader.report_column() != 0) && !reader.ansi()) std::abort();
    if (!reader.done(elapsed + 2 * wait_ms + 1000)) std::abort();
    return 0;
}
