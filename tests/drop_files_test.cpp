// The drop-file readers: each format as BBS packages on Linux write it (LF
// line ends, lower-case names), the reading rules, every start-up error, and
// the caller's line chosen from the drop file and the command line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "door/call/call_info.h"
#include "door/call/config_file.h"
#include "door/call/drop_files.h"
#include "door/call/program_end.h"
#include "door/call/text_convert.h"
#include "door/door_startup.h"
#include "door/io/caller_line.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The lines joined by `end` after each one.
std::string file_of(const Lines& lines, const std::string& end = "\n") {
    // Each line gets its terminator, the last one too, so {"45", "17"} becomes "45\n17\n" and an
    // empty list gives an empty file. The case without a final line end in
    // LineEndsCtrlZAndMissingLines counts on this when it cuts bytes off the end.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

// A copy of `lines` with line `number` (from 1) replaced.
Lines with_line(Lines lines, size_t number, const std::string& text) {
    // The list comes in by value, so the shared constants such as kDoorSys stay as they are. A
    // number past the end pads with empty lines first; a number of 0 would wrap round in the
    // subtraction below and index far outside the list.
    if (lines.size() < number) lines.resize(number);
    lines[number - 1] = text;
    return lines;
}

// DOOR.SYS as a package writes it for a caller on COM2 at 19200.
const Lines kDoorSys = {"COM2:",
                        "19200",
                        "8",
                        "3",
                        "19200",
                        "Y",
                        "Y",
                        "Y",
                        "Y",
                        "Aldric Fenwood",    // 10 name
                        "Tharn Hollow, OR",  // 11 location
                        "555-0101",          // 12 phone
                        "555-0102",
                        "SECRET",
                        "110",  // 15 security level
                        "42",
                        "12/18/26",
                        "2700",
                        "45",  // 19 minutes left
                        "GR",  // 20 graphics
                        "24",
                        "Y",
                        "",
                        "",
                        "",
                        "12/31/99",
                        "17",
                        "X",
                        "0",
                        "0",
                        "0",
                        "0",
                        "",
                        "",
                        "",
                        "Fen",  // 36 alias
                        "00:00",
                        "Y",  // 38 error-correcting
                        "N",
                        "N",
                        "7",
                        "0",
                        "12/18/26",
                        "10:00",
                        "10:00",
                        "32768",
                        "0",
                        "0",
                        "0",
                        "",
                        "",
                        "0"};

// DORINFO1.DEF for a caller on COM1.
const Lines kDorinfo = {"Hollow BBS", "Sysop",  "Person",  "COM1",      "2400 BAUD,N,8,1",
                        "0",          "ALDRIC", "FENWOOD", "TH HOLLOW", "1",
                        "110",        "45",     "17"};

// CALLINFO.BBS: rate code on line 2, port on line 29, connection on line 33.
Lines callinfo_lines() {
    Lines lines(36, "");
    lines[0] = "ALDRIC FENWOOD";
    lines[1] = "3";
    lines[2] = "THARN HOLLOW";
    lines[3] = "110";
    lines[4] = "45";
    lines[5] = "COLOR";
    lines[16] = "555-0101";
    lines[28] = "COM1";
    lines[32] = "MNP/V.42";
    lines[34] = "2";
    return lines;
}

Lines sfdoors_lines() {
    Lines lines(25, "");
    lines[0] = "17";
    lines[1] = "ALDRIC FENWOOD";
    lines[4] = "9600";
    lines[5] = "2";
    lines[6] = "45";
    lines[9] = "TRUE";
    lines[10] = "110";
    lines[20] = "TRUE";
    lines[23] = "4";
    return lines;
}

Lines chain_lines() {
    Lines lines(21, "");
    lines[0] = "17";
    lines[1] = "Fen";
    lines[2] = "Aldric Fenwood";
    lines[10] = "110";
    lines[13] = "1";
    lines[15] = "    2700.00";
    lines[19] = "38400";
    lines[20] = "1";
    return lines;
}

Lines tribbs_lines() {
    Lines lines(19, "");
    lines[0] = "17";
    lines[1] = "Aldric Fenwood";
    lines[3] = "110";
    lines[5] = "Y";
    lines[6] = "45";
    lines[10] = "3";
    lines[11] = "1";
    lines[12] = "57600";
    lines[15] = "Y";
    lines[18] = "Fen";
    return lines;
}

// DOOR32.SYS for a telnet caller on socket 7.
const Lines kDoor32 = {"2",   "7",  "38400", "Hollow BBS", "17", "Aldric Fenwood",
                       "Fen", "90", "45",    "1",          "3"};

// Fixture that reads one drop file from a temporary directory into the session's call record. A
// test writes the file, calls read() and compares the result with "" for success or with
// error_shown() for a start-up error, then looks at `call` and `line`.
class DropFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.install();
        // The trailing slash is part of the configured path. The error messages quote the path as
        // it stands, and shown_path() builds the same text for the expected side.
        call.drop_file_path = dir.path() + "/";
    }

    // Reads the drop file; returns what reached the local console when the
    // read ended the program ("" when it filled the call record).
    std::string read(BbsType type) {
        // A start-up error arrives as a ProgramEnd exception. Catching it here turns it into the
        // console text, so a test can compare success and failure with one string. When the read
        // throws, the assignment to `line` does not happen and it keeps what the previous read
        // left.
        try {
            line = read_drop_file(call, type);
        } catch (const ProgramEnd& end) {
            record_program_end(session, end);
            // A bad drop file ends the program with exit code 0, not with an error code;
            // ADropFileErrorEndsTheDoorQuietly expects the same from the whole door.
            EXPECT_EQ(end.exit_code, 0);
            // An error that showed nothing would return "" and look like a good read to the caller
            // of this function, so an empty transcript is reported as a failure here.
            EXPECT_FALSE(fake.keyboard.transcript.empty());
            // The transcript is not cleared here. A test that provokes several errors must clear
            // it before each read, or the text of the earlier errors comes back in front of the
            // new one.
            return fake.keyboard.transcript;
        }
        return "";
    }

    // A start-up error as the console shows it.
    static std::string error_shown(const std::string& message) { return "\a\a" + message + "\r\n"; }

    // The drop-file directory as the messages give it: as configured.
    std::string shown_path() const { return dir.path() + "/"; }

    TempDir dir;
    FakePlatform fake;
    Session session;
    // A reference into `session`, so the session has to be declared before it. Assigning
    // CallInfo{} to it resets the session's own record, the drop-file path included, which is why
    // tests set the path again straight after.
    CallInfo& call = session.call;  // what the reads fill
    DropFileLine line;              // what the last read found of the line
};

TEST_F(DropFileTest, DoorSysAsPackagesWriteIt) {
    dir.write("door.sys", file_of(kDoorSys));
    ASSERT_EQ(read(BbsType::kGap), "");
    EXPECT_EQ(call.com_port, 2);
    EXPECT_EQ(call.baud_rate, 19200);
    EXPECT_EQ(call.node_number, 3);
    EXPECT_EQ(call.user_name, "Aldric Fenwood");
    EXPECT_EQ(call.user_location, "Tharn Hollow, OR");
    EXPECT_EQ(call.user_phone, "555-0101");
    EXPECT_EQ(call.security_level, 110);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.alias_name, "Fen");
    EXPECT_TRUE(call.error_correcting);
}

TEST_F(DropFileTest, DoorSysLineEdges) {
    struct Case {
        size_t line;
        std::string text;
        int16_t com_port;
        int32_t baud_rate;
        bool ansi_mode;
        bool error_correcting;
    };
    // Each case changes one line of kDoorSys and gives the four fields that could follow from it.
    // Without a usable port digit the rate becomes 0 as well. 4294967297 is 2^32 + 1, so keeping
    // the low 32 bits leaves 1. The graphics flag must be exactly "GR" and the error-correcting
    // flag exactly "Y": a lower-case letter or a trailing blank turns them off.
    const Case cases[] = {
        {1, "COM0:", 0, 0, true, true},     // a local call whatever line 2 says
        {1, "COM1", 1, 19200, true, true},  // no colon
        {1, "COM", 0, 0, true, true},       // too short for a port digit
        {1, "COMX:", 0, 0, true, true},
        {2, "115200", 2, 115200, true, true},
        {2, "4294967297", 2, 1, true, true},  // the rate keeps 32 bits
        {20, "NG", 2, 19200, false, true},
        {20, "gr", 2, 19200, false, true},  // the flag is compared with regard to case
        {20, "GR ", 2, 19200, false, true},
        {38, "N", 2, 19200, true, false},
        {38, "y", 2, 19200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        // A fresh record for each case, so that a field the reader failed to set cannot pass with
        // the value of the case before. The reset also empties the path, which has to be filled in
        // again before the read.
        call = CallInfo{};
        call.drop_file_path = dir.path() + "/";
        dir.write("DOOR.SYS", file_of(with_line(kDoorSys, c.line, c.text)));
        ASSERT_EQ(read(BbsType::kGap), "");
        EXPECT_EQ(call.com_port, c.com_port);
        EXPECT_EQ(call.baud_rate, c.baud_rate);
        EXPECT_EQ(call.ansi_mode, c.ansi_mode);
        EXPECT_EQ(call.error_correcting, c.error_correcting);
    }
}

TEST_F(DropFileTest, DorinfoJoinsTheNameParts) {
    dir.write("dorinfo1.def", file_of(kDorinfo));
    ASSERT_EQ(read(BbsType::kRbbs), "");
    EXPECT_EQ(call.com_port, 1);
    EXPECT_EQ(call.baud_rate, 2400);  // from "2400 BAUD,N,8,1"
    EXPECT_EQ(call.user_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.alias_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.user_location, "TH HOLLOW");
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.security_level, 110);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_EQ(call.node_number, 1);  // not in this format: the default

    call = CallInfo{};
    call.drop_file_path = dir.path() + "/";
    dir.write("dorinfo1.def", file_of(with_line(with_line(kDorinfo, 8, ""), 10, "0")));
    ASSERT_EQ(read(BbsType::kRbbs), "");
    EXPECT_EQ(call.user_name, "ALDRIC ");
    EXPECT_FALSE(call.ansi_mode);
}

TEST_F(DropFileTest, CallinfoRateCodes) {
    struct Case {
        std::string code;
        int32_t baud_rate;
    };
    // The rate is a code here, not a number of bits per second: "3" means 9600 and "6" means
    // 38400. Codes 5 and 7 give rate 0. Blank or unreadable text counts as code 0 and gives 2400
    // instead of a read error, while blanks around the digit and a fraction, as in "3.0", are
    // accepted.
    const Case cases[] = {{"0", 2400},  {"1", 300},    {"2", 1200},   {"3", 9600},
                          {"4", 19200}, {"5", 0},      {"6", 38400},  {"7", 0},
                          {"", 2400},   {"abc", 2400}, {" 3 ", 9600}, {"3.0", 9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE("code \"" + c.code + "\"");
        call = CallInfo{};
        call.drop_file_path = dir.path() + "/";
        dir.write("callinfo.bbs", file_of(with_line(callinfo_lines(), 2, c.code)));
        ASSERT_EQ(read(BbsType::kWc), "");
        EXPECT_EQ(call.baud_rate, c.baud_rate);
    }
    EXPECT_EQ(call.user_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.alias_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.user_location, "THARN HOLLOW");
    EXPECT_EQ(call.security_level, 110);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.user_phone, "555-0101");
    EXPECT_EQ(call.com_port, 1);
    EXPECT_TRUE(call.error_correcting);
    EXPECT_EQ(call.node_number, 2);

    call = CallInfo{};
    call.drop_file_path = dir.path() + "/";
    dir.write("callinfo.bbs",
              file_of(with_line(with_line(callinfo_lines(), 33, "Normal Connection"), 6, "MONO")));
    ASSERT_EQ(read(BbsType::kWc), "");
    EXPECT_FALSE(call.error_correcting);
    EXPECT_FALSE(call.ansi_mode);
}

TEST_F(DropFileTest, SfdoorsAsPackagesWriteIt) {
    dir.write("sfdoors.dat", file_of(sfdoors_lines()));
    ASSERT_EQ(read(BbsType::kSf), "");
    EXPECT_EQ(call.user_name, "ALDRIC FENWOOD");
    // There is no separate alias in this file, so the alias is expected to repeat the user name,
    // as for DORINFO1.DEF and CALLINFO.BBS.
    EXPECT_EQ(call.alias_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.baud_rate, 9600);
    EXPECT_EQ(call.com_port, 2);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.security_level, 110);
    EXPECT_TRUE(call.error_correcting);
    EXPECT_EQ(call.node_number, 4);
}

TEST_F(DropFileTest, ChainTxtTimeLeftInSeconds) {
    struct Case {
        std::string seconds;
        int16_t time_limit;
    };
    // The seconds are divided by 60 and the result is then held to 16 bits. 40000 / 60 is 666, but
    // narrowing 40000 to 16 bits before the division would give -25536 and so -425 minutes.
    // 9999999 / 60 is 166666, which is more than the field holds and becomes 32767.
    const Case cases[] = {
        {"    2700.00", 45},  // written with a fraction: its whole part
        {"119", 1},           // the remainder is dropped
        {"-119", -1},         // truncated toward zero
        {"40000", 666},       // a sysop's long allowance is not wrapped
        {"9999999", 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seconds \"" + c.seconds + "\"");
        call = CallInfo{};
        call.drop_file_path = dir.path() + "/";
        dir.write("chain.txt", file_of(with_line(chain_lines(), 16, c.seconds)));
        ASSERT_EQ(read(BbsType::kWwiv), "");
        EXPECT_EQ(call.time_limit, c.time_limit);
    }
    EXPECT_EQ(call.alias_name, "Fen");
    EXPECT_EQ(call.user_name, "Aldric Fenwood");
    EXPECT_EQ(call.security_level, 110);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.baud_rate, 38400);
    EXPECT_EQ(call.com_port, 1);
}

TEST_F(DropFileTest, TribbsAsPackagesWriteIt) {
    dir.write("tribbs.sys", file_of(tribbs_lines()));
    ASSERT_EQ(read(BbsType::kTribbs), "");
    EXPECT_EQ(call.user_name, "Aldric Fenwood");
    EXPECT_EQ(call.security_level, 110);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_EQ(call.node_number, 3);
    EXPECT_EQ(call.com_port, 1);
    EXPECT_EQ(call.baud_rate, 57600);
    EXPECT_TRUE(call.error_correcting);
    EXPECT_EQ(call.alias_name, "Fen");
}

TEST_F(DropFileTest, Door32AsPackagesWriteIt) {
    dir.write("door32.sys", file_of(kDoor32));
    ASSERT_EQ(read(BbsType::kDoor32), "");
    // The first two lines describe the connection and go into DropFileLine, not into the call
    // record: type 2 is telnet, and the handle is the open socket. The format names no COM port,
    // so com_port is expected to stay 0 below.
    EXPECT_EQ(line.comm_type, 2);
    EXPECT_EQ(line.handle, 7);
    EXPECT_EQ(call.baud_rate, 38400);
    EXPECT_EQ(call.user_name, "Aldric Fenwood");
    EXPECT_EQ(call.alias_name, "Fen");
    EXPECT_EQ(call.security_level, 90);
    EXPECT_EQ(call.time_limit, 45);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.node_number, 3);
    EXPECT_EQ(call.com_port, 0);
}

TEST_F(DropFileTest, Door32TimeAndEmulation) {
    struct Case {
        size_t line;
        std::string text;
        int16_t time_limit;
        bool ansi_mode;
    };
    const Case cases[] = {
        {9, "99999", 32767, true},  // held at the largest, not wrapped
        {9, "-99999", -32768, true}, {9, "45.5", 45, true}, {10, "0", 45, false},  // ASCII
        {10, "2", 45, true},                                                       // AVATAR
        {10, "3", 45, true},                                                       // RIP
        {10, "4", 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        call = CallInfo{};
        call.drop_file_path = dir.path() + "/";
        dir.write("door32.sys", file_of(with_line(kDoor32, c.line, c.text)));
        ASSERT_EQ(read(BbsType::kDoor32), "");
        EXPECT_EQ(call.time_limit, c.time_limit);
        EXPECT_EQ(call.ansi_mode, c.ansi_mode);
    }
}

// A sysop's allowance larger than the 32,767 minutes the door keeps is held
// at the largest in every format, never wrapped (100000 once gave -31072
// minutes and ended the call at once); a very negative one is held at the
// smallest, which still ends the call.
TEST_F(DropFileTest, MinutesLeftAreHeldToWhatTheDoorKeeps) {
    struct Format {
        BbsType type;
        const char* file;
        Lines lines;
        size_t line;  // the minutes' line
    };
    // CHAIN.TXT is not in this table because it counts seconds; ChainTxtTimeLeftInSeconds covers
    // its limits. The last number is the line that holds the minutes in each format.
    const Format formats[] = {
        {BbsType::kGap, "DOOR.SYS", kDoorSys, 19},
        {BbsType::kRbbs, "DORINFO1.DEF", kDorinfo, 12},
        {BbsType::kWc, "CALLINFO.BBS", callinfo_lines(), 5},
        {BbsType::kSf, "SFDOORS.DAT", sfdoors_lines(), 7},
        {BbsType::kTribbs, "TRIBBS.SYS", tribbs_lines(), 7},
        {BbsType::kDoor32, "DOOR32.SYS", kDoor32, 9},
    };
    // Two of the values would look harmless if the number were cut down before it is compared with
    // the limits. 4294967341 is 2^32 + 45 and -65491 is -65536 + 45, so their low 32 or 16 bits
    // read as an ordinary 45 minutes. They must come out as 32767 and -32768.
    const std::pair<std::string, int16_t> minutes[] = {
        {"100000", 32767},   {"32767", 32767},   {"32768", 32767},   {"4294967341", 32767},
        {"-100000", -32768}, {"-32768", -32768}, {"-65491", -32768}, {"45", 45},
    };
    for (const Format& format : formats) {
        for (const auto& [text, time_limit] : minutes) {
            SCOPED_TRACE(std::string(format.file) + " \"" + text + "\"");
            call = CallInfo{};
            call.drop_file_path = dir.path() + "/";
            dir.write(format.file, file_of(with_line(format.lines, format.line, text)));
            ASSERT_EQ(read(format.type), "");
            EXPECT_EQ(call.time_limit, time_limit);
        }
        std::filesystem::remove(std::filesystem::path(dir.path()) / format.file);
    }
}

TEST_F(DropFileTest, Door32WithoutAHandleNamesNoLine) {
    // Only the type line is there and the rest of the file is missing, which is not an error. The
    // handle must then be -1, because 0 is a valid descriptor number and would pass for a real
    // line.
    dir.write("door32.sys", "0\n");
    ASSERT_EQ(read(BbsType::kDoor32), "");
    EXPECT_EQ(line.comm_type, 0);
    EXPECT_EQ(line.handle, -1);
    EXPECT_EQ(call.user_name, "");
}

// The reading rules, shown on DORINFO1.DEF (whose numbers sit on lines 5, 11
// and 12) and DOOR.SYS.
TEST_F(DropFileTest, LineEndsCtrlZAndMissingLines) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string user_name;
        int16_t security_level;
        int16_t time_limit;
    };
    // In the Ctrl-Z case the 45 stands after the mark and is not read, so the limit is 0. Lines
    // missing from a short file give 0 or empty text without an error. The file ends in
    // "45\n17\n", and cutting 4 bytes leaves "45" as the last line with no end. 65646 is 65536 +
    // 110, and its low 16 bits are 110. An empty file gives the name " ", two empty parts and the
    // joining blank.
    const Case cases[] = {
        {"CR LF", file_of(kDorinfo, "\r\n"), "ALDRIC FENWOOD", 110, 45},
        {"CR alone", file_of(kDorinfo, "\r"), "ALDRIC FENWOOD", 110, 45},
        {"Ctrl-Z ends the file",
         file_of(Lines(kDorinfo.begin(), kDorinfo.begin() + 11)) + "\x1a" + "45\n",
         "ALDRIC FENWOOD", 110, 0},
        {"short file", file_of(Lines(kDorinfo.begin(), kDorinfo.begin() + 8)), "ALDRIC FENWOOD", 0,
         0},
        {"no line end at the end", file_of(kDorinfo).substr(0, file_of(kDorinfo).size() - 4),
         "ALDRIC FENWOOD", 110, 45},
        // A blank line where the security level belongs: the level comes from
        // the next line and the time limit from the line after it.
        {"blank number line", file_of(with_line(with_line(kDorinfo, 11, ""), 12, "110")),
         "ALDRIC FENWOOD", 110, 17},
        {"16 bits kept", file_of(with_line(kDorinfo, 11, "65646")), "ALDRIC FENWOOD", 110, 45},
        {"signed", file_of(with_line(kDorinfo, 12, "-5")), "ALDRIC FENWOOD", 110, -5},
        {"rest of a number line dropped", file_of(with_line(kDorinfo, 11, "  110 points")),
         "ALDRIC FENWOOD", 110, 45},
        {"empty file", "", " ", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        call = CallInfo{};
        call.drop_file_path = dir.path() + "/";
        // Every case overwrites the same file under the exact upper-case name, so no other
        // spelling can be picked up.
        dir.write("DORINFO1.DEF", c.bytes);
        ASSERT_EQ(read(BbsType::kRbbs), "");
        EXPECT_EQ(call.user_name, c.user_name);
        EXPECT_EQ(call.security_level, c.security_level);
        EXPECT_EQ(call.time_limit, c.time_limit);
    }
}

TEST_F(DropFileTest, TextLinesStopAt255Characters) {
    // 300 characters go in and 255 are kept. The other 45 must be skipped up to the line end; if
    // they were left for the next read they would become the location, which is why that field is
    // checked too.
    dir.write("door.sys", file_of(with_line(kDoorSys, 10, std::string(300, 'n'))));
    ASSERT_EQ(read(BbsType::kGap), "");
    EXPECT_EQ(call.user_name, std::string(255, 'n'));
    EXPECT_EQ(call.user_location, "Tharn Hollow, OR");
}

// The directory as configured (never upper-cased: Linux paths keep their
// case) and both spellings looked for.
TEST_F(DropFileTest, MissingDropFiles) {
    struct Case {
        BbsType type;
        std::string upper, lower;
    };
    const Case cases[] = {
        {BbsType::kGap, "DOOR.SYS", "door.sys"},
        {BbsType::kRbbs, "DORINFO1.DEF", "dorinfo1.def"},
        {BbsType::kWc, "CALLINFO.BBS", "callinfo.bbs"},
        {BbsType::kSf, "SFDOORS.DAT", "sfdoors.dat"},
        {BbsType::kWwiv, "CHAIN.TXT", "chain.txt"},
        {BbsType::kTribbs, "TRIBBS.SYS", "tribbs.sys"},
        {BbsType::kPcb, "PCBOARD.SYS", "pcboard.sys"},
        {BbsType::kDoor32, "DOOR32.SYS", "door32.sys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        // The transcript keeps growing across reads, so without this the second case would get the
        // first case's message as well.
        fake.keyboard.transcript.clear();
        EXPECT_TRUE(
            bytes_equal(error_shown("\376 ERROR: " + c.upper + " not found in " + shown_path() +
                                    " (as " + c.upper + ", " + c.lower + " or any other case)!"),
                        read(c.type)));
    }
    // A directory that is not there is named as such.
    fake.keyboard.transcript.clear();
    // This directory is not created, so the message changes from a missing file to a missing
    // directory.
    call.drop_file_path = dir.path() + "/Node1/";
    EXPECT_TRUE(bytes_equal(error_shown("\376 ERROR: DOOR.SYS not found: the directory " +
                                        dir.path() + "/Node1/ does not exist!"),
                            read(BbsType::kGap)));
}

TEST_F(DropFileTest, ANumberThatIsNotANumber) {
    struct Case {
        BbsType type;
        const char* file;
        Lines lines;
        size_t line;
        std::string message;
    };
    const std::string reading = "\376 ERROR reading from file: ";
    const Case cases[] = {
        {BbsType::kGap, "door.sys", kDoorSys, 15,
         "\376 ERROR: Could not read from file: %door.sys"},
        {BbsType::kGap, "door.sys", kDoorSys, 2, "\376 ERROR: Could not read from file: %door.sys"},
        {BbsType::kRbbs, "dorinfo1.def", kDorinfo, 5, reading + "%dorinfo1.def"},
        {BbsType::kWc, "callinfo.bbs", callinfo_lines(), 35, reading + "%callinfo.bbs!"},
        {BbsType::kSf, "sfdoors.dat", sfdoors_lines(), 6, reading + "%sfdoors.dat!"},
        {BbsType::kWwiv, "chain.txt", chain_lines(), 16, reading + "%chain.txt!"},
        {BbsType::kTribbs, "tribbs.sys", tribbs_lines(), 13, reading + "%tribbs.sys!"},
        {BbsType::kDoor32, "door32.sys", kDoor32, 2, reading + "%door32.sys!"},
    };
    // These mark the border of what counts as a number. "2700." fails where "2700.00" is accepted,
    // because digits must follow the point. "12abc" fails where "110 points" is accepted, because
    // a blank has to end the number. A sign alone is no number either.
    for (const char* garbage : {"abc", "12abc", "2700.", "1.2.3", "-"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) + " \"" + garbage +
                         "\"");
            fake.keyboard.transcript.clear();
            call = CallInfo{};
            call.drop_file_path = dir.path() + "/";
            dir.write(c.file, file_of(with_line(c.lines, c.line, garbage)));
            std::string message = c.message;
            // The file name after the path is the spelling found on disk, here the lower-case one,
            // and not the format's upper-case name.
            message.replace(message.find('%'), 1, shown_path());
            EXPECT_TRUE(bytes_equal(error_shown(message), read(c.type)));
        }
    }
}

TEST_F(DropFileTest, AFileThatCannotBeRead) {
    // A directory with the drop file's name is found by the search but cannot be read as a file.
    // It must be reported as a read error and not as a missing file.
    std::filesystem::create_directory(dir.path() + "/CHAIN.TXT");
    EXPECT_TRUE(
        bytes_equal(error_shown("\376 ERROR reading from file: " + shown_path() + "CHAIN.TXT!"),
                    read(BbsType::kWwiv)));
}

TEST_F(DropFileTest, NamesMatchWithoutRegardToCase) {
    namespace fs = std::filesystem;
    // Neither the upper-case nor the lower-case spelling exists yet, so the file can only be found
    // by comparing names without case. The three spellings in this test are three separate files,
    // which needs a file system that tells case apart.
    dir.write("Door.Sys", file_of(with_line(kDoorSys, 10, "Mixed Case")));
    ASSERT_EQ(read(BbsType::kGap), "");
    EXPECT_EQ(call.user_name, "Mixed Case");

    // Of two other spellings, the one written last is this call's.
    dir.write("door.sys", file_of(with_line(kDoorSys, 10, "Lower Case")));
    // The times are set by hand, since files written one after another may get the same time
    // stamp. Door.Sys gives the base, and door.sys is made 5 seconds newer.
    fs::file_time_type now = fs::last_write_time(dir.path() + "/Door.Sys");
    fs::last_write_time(dir.path() + "/door.sys", now + std::chrono::seconds(5));
    ASSERT_EQ(read(BbsType::kGap), "");
    EXPECT_EQ(call.user_name, "Lower Case");

    // The exact name wins over any other spelling, even a newer one.
    dir.write("DOOR.SYS", file_of(with_line(kDoorSys, 10, "Upper Case")));
    // The exact name is now the oldest of the three, 5 seconds behind Door.Sys and 10 behind
    // door.sys, so it can win only by its spelling and not by its age.
    fs::last_write_time(dir.path() + "/DOOR.SYS", now - std::chrono::seconds(5));
    ASSERT_EQ(read(BbsType::kGap), "");
    EXPECT_EQ(call.user_name, "Upper Case");
}

TEST_F(DropFileTest, DorinfoOfAnotherNode) {
    // There is no DORINFO1.DEF in the directory, and exactly one file with another node number, so
    // that one is read in its place.
    dir.write("dorinfo2.def", file_of(with_line(kDorinfo, 7, "NODE2")));
    ASSERT_EQ(read(BbsType::kRbbs), "");
    EXPECT_EQ(call.user_name, "NODE2 FENWOOD");

    // Its read error names the file that was read.
    fake.keyboard.transcript.clear();
    dir.write("dorinfo2.def", file_of(with_line(kDorinfo, 11, "abc")));
    EXPECT_TRUE(
        bytes_equal(error_shown("\376 ERROR reading from file: " + shown_path() + "dorinfo2.def"),
                    read(BbsType::kRbbs)));

    // DORINFO1.DEF, when there, is the one read.
    dir.write("DORINFO1.DEF", file_of(with_line(kDorinfo, 7, "NODE1")));
    ASSERT_EQ(read(BbsType::kRbbs), "");
    EXPECT_EQ(call.user_name, "NODE1 FENWOOD");
}

TEST_F(DropFileTest, TwoOtherDorinfoFilesAreNotChosenBetween) {
    // With two candidates the reader cannot know which belongs to this call. It picks neither and
    // reports DORINFO1.DEF as missing, just as if the directory were empty.
    dir.write("dorinfo2.def", file_of(kDorinfo));
    dir.write("DORINFO3.DEF", file_of(kDorinfo));
    dir.write("dorinfo.def", file_of(kDorinfo));  // no node in the name: not one of them
    EXPECT_TRUE(bytes_equal(error_shown("\376 ERROR: DORINFO1.DEF not found in " + shown_path() +
                                        " (as DORINFO1.DEF, dorinfo1.def or any other case)!"),
                            read(BbsType::kRbbs)));
}

// PCBOARD.SYS and USERS as the BBS lays them out.
class PcboardTest : public DropFileTest {
  protected:
    // Overwrites bytes in place, counting offsets from 0. The record keeps its length only while
    // the text fits inside it; text running past the end would make the record longer and shift
    // whatever is written after it.
    static void put(std::string& record, size_t offset, const std::string& bytes) {
        record.replace(offset, bytes.size(), bytes);
    }

    // Builds a 128-byte PCBOARD.SYS. The rate field is five bytes, from 18 up to the record number
    // at 23, so `rate` must be exactly five characters: a longer one is partly overwritten and a
    // shorter one leaves blanks. Inside this function `user_record` is the number of the caller's
    // record in USERS and hides the function of that name.
    std::string sys_record(const std::string& rate, uint16_t user_record) {
        std::string sys(128, ' ');
        put(sys, 10, "1");
        put(sys, 11, "Y");
        put(sys, 18, rate);
        // The record number is stored in two bytes, low byte first, so 2 becomes 02 00. The
        // minutes further down use the same order: d3 ff is 0xffd3, which is -45 as a signed
        // 16-bit value.
        put(sys, 23,
            std::string{static_cast<char>(user_record & 0xff),
                        static_cast<char>(user_record >> 8)});
        // The name fills 25 bytes: 14 characters and 11 NULs. The length of the padding is given
        // because a plain literal would stop at its first NUL.
        put(sys, 84, std::string("ALDRIC FENWOOD") + std::string(11, '\0'));
        put(sys, 109, std::string{static_cast<char>(0xd3), static_cast<char>(0xff)});  // -45
        put(sys, 111, "\x05");
        put(sys, 125, "2");
        return sys;
    }

    // One 400-byte record of USERS, with NULs wherever nothing is put. The phone number is padded
    // with blanks, which the reader must trim.
    std::string user_record(const std::string& city, uint8_t security) {
        std::string user(400, '\0');
        put(user, 25, city);
        put(user, 61, "555-0101     ");
        // The security level is a single unsigned byte. 200 does not fit a signed char, so a
        // reader that forgets the sign would return -56; ReadsBothRecords uses 200 to catch that.
        user[107] = static_cast<char>(security);
        return user;
    }

    void write_files(const std::string& rate, uint16_t record_number) {
        dir.write("pcboard.sys", sys_record(rate, record_number));
        // Records are numbered from 1: record 1 has level 10 and record 2 has level 200, so the
        // level tells which one was read. The second city has NULs and blanks on both sides, and
        // its length of 19 is given because the text begins with a NUL.
        dir.write("users", user_record("FIRST", 10) +
                               user_record(std::string("\0\0 THARN HOLLOW  \0\0", 19), 200));
    }
};

TEST_F(PcboardTest, ReadsBothRecords) {
    write_files(" 2400", 2);
    ASSERT_EQ(read(BbsType::kPcb), "");
    EXPECT_TRUE(call.error_correcting);
    EXPECT_TRUE(call.ansi_mode);
    EXPECT_EQ(call.baud_rate, 2400);
    EXPECT_EQ(call.user_name, "ALDRIC FENWOOD");  // NUL padding trimmed
    EXPECT_EQ(call.alias_name, "ALDRIC FENWOOD");
    EXPECT_EQ(call.time_limit, -45);
    EXPECT_EQ(call.node_number, 5);
    EXPECT_EQ(call.com_port, 2);
    EXPECT_EQ(call.user_location, "THARN HOLLOW");
    EXPECT_EQ(call.user_phone, "555-0101");
    EXPECT_EQ(call.security_level, 200);
}

TEST_F(PcboardTest, ConnectRateText) {
    struct Case {
        std::string text;
        int32_t baud_rate;
    };
    // The connect rate is text of five bytes. "Local" and a blank field both give 0, the rate of a
    // local call, and a NUL may end the digits. "96.00" reads as 96 because the part after the
    // point is dropped.
    const Case cases[] = {{"Local", 0},     {"2400 ", 2400}, {std::string("9600\0", 5), 9600},
                          {"14400", 14400}, {"96.00", 96},   {"     ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.text));
        write_files(c.text, 1);
        ASSERT_EQ(read(BbsType::kPcb), "");
        EXPECT_EQ(call.baud_rate, c.baud_rate);
        EXPECT_EQ(call.security_level, 10);
    }
}

TEST_F(PcboardTest, Errors) {
    const std::string reading = "\376 ERROR reading from file: " + shown_path();
    // USERS is not written yet, so PCBOARD.SYS reads well and the error comes from the second
    // file. The message uses the upper-case name since no file was found whose spelling it could
    // quote.
    dir.write("pcboard.sys", sys_record(" 2400", 1));
    EXPECT_TRUE(bytes_equal(error_shown("\376 ERROR: USERS not found in " + shown_path() +
                                        " (as USERS, users or any other case)!"),
                            read(BbsType::kPcb)));

    struct Case {
        const char* what;
        std::string sys;
        std::string message;
    };
    // USERS holds two records, 800 bytes. Record 0 does not exist because numbering starts at 1,
    // and record 3 would begin at byte 800, just where the file ends. 65535 is the largest number
    // the two bytes can hold. The last case takes one byte off the 128 of PCBOARD.SYS, so that
    // file is the one named.
    const Case cases[] = {
        {"record 0", sys_record(" 2400", 0), reading + "USERS!"},
        {"past the end", sys_record(" 2400", 3), reading + "USERS!"},
        {"far past the end", sys_record(" 2400", 65535), reading + "USERS!"},
        {"short PCBOARD.SYS", sys_record(" 2400", 1).substr(0, 127), reading + "pcboard.sys!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.keyboard.transcript.clear();
        dir.write("pcboard.sys", c.sys);
        dir.write("USERS", user_record("FIRST", 10) + user_record("SECOND", 20));
        EXPECT_TRUE(bytes_equal(error_shown(c.message), read(BbsType::kPcb)));
    }

    // A short last record is not a record.
    fake.keyboard.transcript.clear();
    dir.write("pcboard.sys", sys_record(" 2400", 2));
    // The file is 799 bytes long, one short of two records. Record 2 starts inside the file but
    // cannot be read in full, and must be refused instead of being filled up.
    dir.write("USERS", user_record("FIRST", 10) + user_record("SECOND", 20).substr(0, 399));
    EXPECT_TRUE(bytes_equal(error_shown(reading + "USERS!"), read(BbsType::kPcb)));
}

TEST(TrimBlanks, OnlyBlanksAtBothEnds) {
    struct Case {
        std::string text, trimmed;
    };
    // Only the blank character is trimmed: a tab at either end stays, and so do blanks between
    // words. Text made of blanks alone becomes empty.
    const Case cases[] = {
        {"  Local ", "Local"}, {"   ", ""}, {"", ""}, {"\tx\t", "\tx\t"}, {"a b", "a b"}};
    for (const Case& c : cases) {
        std::string text = c.text;
        trim_blanks(text);
        EXPECT_EQ(text, c.trimmed);
    }
}

// The caller's line the door opens, from the drop file and the command line.
class CallerLineChoiceTest : public ::testing::Test {
  protected:
    // Runs the door with a configuration of `bbs_type` (locked rate `locked`)
    // and the given drop file, and an empty game.
    int run(const std::string& bbs_type, const std::string& drop_name,
            const std::string& drop_bytes, std::vector<std::string> options,
            const std::string& locked = "0") {
        // One test calls run() many times, so the session is reset and the fake platform installed
        // again before each start.
        session.reset();
        fake.install();
        dir.write("node1/" + drop_name, drop_bytes);
        dir.write("door.cfg", bbs_type + "\n" + dir.path() + "/node1\n\n\n" + locked + "\n");
        options.insert(options.begin(), "door.cfg");
        // The game is an empty function, so the door starts up, opens its line if there is one,
        // and ends. The result is the exit code.
        return run_door(session, options, [](Session&) {});
    }

    TempDir dir;
    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;  // the door's, made fresh by each run
};

TEST_F(CallerLineChoiceTest, CommandLineWinsOverTheDropFile) {
    using Kind = LineChoice::Kind;
    const std::string door32_telnet = file_of(kDoor32);
    // The same file with type 1 in place of 2, so handle 7 now means an open serial line and no
    // longer a telnet socket.
    const std::string door32_serial = file_of(with_line(kDoor32, 1, "1"));
    const std::string door_sys = file_of(kDoorSys);  // COM2 at 19200
    struct Case {
        const char* what;
        std::string type, name, bytes;
        std::vector<std::string> options;
        Kind kind;
        std::string device;
        int descriptor;
        bool telnet;
        int32_t rate;
    };
    // --stdio replaces any line the drop file names. --device replaces it with a serial device,
    // but the rate still comes from the drop file, even when that file described a socket. --raw
    // only switches off telnet handling on a socket and changes nothing for DOOR.SYS. COM2 becomes
    // /dev/ttyS1, since the Linux devices count from 0.
    const Case cases[] = {
        {"DOOR32 telnet", "DOOR32", "door32.sys", door32_telnet, {}, Kind::kSocket, "", 7, true, 0},
        {"DOOR32 telnet, --raw",
         "door32",
         "DOOR32.SYS",
         door32_telnet,
         {"--raw"},
         Kind::kSocket,
         "",
         7,
         false,
         0},
        {"DOOR32 telnet, --telnet",
         "DOOR32",
         "door32.sys",
         door32_telnet,
         {"--telnet"},
         Kind::kSocket,
         "",
         7,
         true,
         0},
        {"DOOR32 telnet, --stdio",
         "DOOR32",
         "door32.sys",
         door32_telnet,
         {"--stdio"},
         Kind::kStdio,
         "",
         -1,
         false,
         0},
        {"DOOR32 serial",
         "DOOR32",
         "door32.sys",
         door32_serial,
         {},
         Kind::kSerialDescriptor,
         "",
         7,
         false,
         38400},
        {"DOOR32 serial, --device",
         "DOOR32",
         "door32.sys",
         door32_serial,
         {"--device", "/dev/ttyUSB0"},
         Kind::kSerialDevice,
         "/dev/ttyUSB0",
         -1,
         false,
         38400},
        {"DOOR32 telnet, --device=",
         "DOOR32",
         "door32.sys",
         door32_telnet,
         {"--device=/dev/ttyUSB1"},
         Kind::kSerialDevice,
         "/dev/ttyUSB1",
         -1,
         false,
         38400},
        {"DOOR.SYS on COM2",
         "GAP",
         "door.sys",
         door_sys,
         {},
         Kind::kSerialDevice,
         "/dev/ttyS1",
         -1,
         false,
         19200},
        {"DOOR.SYS on COM2, --stdio",
         "GAP",
         "door.sys",
         door_sys,
         {"--stdio"},
         Kind::kStdio,
         "",
         -1,
         false,
         0},
        {"DOOR.SYS on COM2, --device",
         "GAP",
         "door.sys",
         door_sys,
         {"--device", "/dev/ttyACM0"},
         Kind::kSerialDevice,
         "/dev/ttyACM0",
         -1,
         false,
         19200},
        {"DOOR.SYS on COM2, --raw",
         "GAP",
         "door.sys",
         door_sys,
         {"--raw"},
         Kind::kSerialDevice,
         "/dev/ttyS1",
         -1,
         false,
         19200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake keeps the last line opened and a running count. Both are cleared so that a run
        // that opens nothing cannot pass on the result of the one before.
        fake.line_opened = LineChoice{};
        fake.lines_opened = 0;
        // The cases use different spellings of one name. A DOOR32.SYS left by the second case
        // would win over the door32.sys written by the later ones, and they would be tested
        // against the wrong file.
        std::filesystem::remove_all(dir.path() + "/node1");
        ASSERT_EQ(run(c.type, c.name, c.bytes, c.options), 0);
        ASSERT_TRUE(session.error_reports.empty()) << session.error_reports.front();
        ASSERT_EQ(fake.lines_opened, 1);
        EXPECT_EQ(fake.line_opened.kind, c.kind);
        EXPECT_EQ(fake.line_opened.device, c.device);
        // Only a socket and an inherited serial descriptor carry a descriptor number. The -1 in
        // the table for the other kinds is a filler and is not compared; the same goes for the
        // telnet flag and the rate below.
        if (c.kind != Kind::kSerialDevice && c.kind != Kind::kStdio) {
            EXPECT_EQ(fake.line_opened.descriptor, c.descriptor);
        }
        if (c.kind == Kind::kSocket) {
            EXPECT_EQ(fake.line_opened.telnet, c.telnet);
        }
        if (c.kind == Kind::kSerialDevice || c.kind == Kind::kSerialDescriptor) {
            EXPECT_EQ(fake.line_opened.rate, c.rate);
        }
    }
}

TEST_F(CallerLineChoiceTest, LockedRateProgramsTheSerialLine) {
    // The locked rate is the speed between computer and modem, so it sets the device to 57600. The
    // caller's own rate stays at the 19200 of the drop file.
    ASSERT_EQ(run("GAP", "DOOR.SYS", file_of(kDoorSys), {}, "57600"), 0);
    ASSERT_EQ(fake.lines_opened, 1);
    EXPECT_EQ(fake.line_opened.device, "/dev/ttyS1");
    EXPECT_EQ(fake.line_opened.rate, 57600);
    EXPECT_EQ(session.call.baud_rate, 19200);
}

TEST_F(CallerLineChoiceTest, NoUsablePortIsALocalCall) {
    struct Case {
        const char* what;
        std::string type, name, bytes;
    };
    // Each of these must lead to a local call and not to an error: port 0, a port number of 5, a
    // rate of 0 even though CHAIN.TXT names port 1, and a DOOR32.SYS type that is neither serial
    // nor telnet.
    const Case cases[] = {
        {"DOOR.SYS COM0", "GAP", "door.sys", file_of(with_line(kDoorSys, 1, "COM0:"))},
        {"SFDOORS.DAT port 0", "SF", "sfdoors.dat", file_of(with_line(sfdoors_lines(), 6, "0"))},
        {"SFDOORS.DAT port 5", "SF", "sfdoors.dat", file_of(with_line(sfdoors_lines(), 6, "5"))},
        {"DORINFO1.DEF COM5", "RBBS", "dorinfo1.def", file_of(with_line(kDorinfo, 4, "COM5"))},
        {"CHAIN.TXT rate 0", "WWIV", "chain.txt", file_of(with_line(chain_lines(), 20, "0"))},
        {"DOOR32 local", "DOOR32", "door32.sys", file_of(with_line(kDoor32, 1, "0"))},
        {"DOOR32 unknown type", "DOOR32", "door32.sys", file_of(with_line(kDoor32, 1, "5"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.lines_opened = 0;
        // The directory is emptied between cases so that each run can only find the file it wrote
        // itself.
        std::filesystem::remove_all(dir.path() + "/node1");
        ASSERT_EQ(run(c.type, c.name, c.bytes, {}), 0);
        ASSERT_TRUE(session.error_reports.empty()) << session.error_reports.front();
        EXPECT_EQ(fake.lines_opened, 0);
        EXPECT_FALSE(remote_mode(session));
    }
}

TEST_F(CallerLineChoiceTest, ADropFileErrorEndsTheDoorQuietly) {
    ASSERT_EQ(run("WWIV", "chain.txt", file_of(with_line(chain_lines(), 11, "abc")), {}), 0);
    ASSERT_EQ(session.error_reports.size(), 1u);
    EXPECT_EQ(session.error_reports[0],
              "\376 ERROR reading from file: " + dir.path() + "/node1/chain.txt!");
    EXPECT_EQ(fake.lines_opened, 0);
    // Position 0 means that the two bells and the message are the first thing on the local
    // console, with nothing shown before them.
    EXPECT_EQ(fake.keyboard.transcript.find("\a\a\376 ERROR reading"), 0u);
}

}  // namespace
