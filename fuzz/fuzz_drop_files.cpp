// Any drop file of any BBS type: the first byte picks the type, the rest is
// the file (for PCBoard, also the USERS file). Every outcome is a filled call
// record or a start-up error, never a crash.

#include <cstdint>
#include <cstdio>
#include <string>

#include "door/call/call_info.h"
#include "door/call/drop_files.h"
#include "door/call/program_end.h"
#include "door/platform/fake_platform.h"
#include "scratch_directory.h"

namespace {
struct Format {
    BbsType type;
    const char* file;
};
const Format kFormats[] = {
    {BbsType::kGap, "DOOR.SYS"},      {BbsType::kPcb, "PCBOARD.SYS"},
    {BbsType::kSf, "SFDOORS.DAT"},    {BbsType::kRbbs, "DORINFO1.DEF"},
    {BbsType::kWc, "CALLINFO.BBS"},   {BbsType::kTribbs, "TRIBBS.SYS"},
    {BbsType::kWwiv, "CHAIN.TXT"},    {BbsType::kDoor32, "door32.sys"},
    {BbsType::kRbbs, "dorinfo3.def"},
};

void write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FakePlatform fake{FakePlatform::Options{false, false, false}};
    if (size < 1) return 0;
    ScratchDirectory scratch;
    const std::string& dir = ScratchDirectory::path();
    const Format& format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    write_file(dir + format.file, data + 1, size - 1);
    if (format.type == BbsType::kPcb) write_file(dir + "USERS", data + 1, size - 1);
    fake.install();
    platform.local_transcript = nullptr;
    CallInfo call;
    call.drop_file_path = dir;
    try {
        read_drop_file(call, format.type);
    } catch (const ProgramEnd&) {
    }
    return 0;
}
