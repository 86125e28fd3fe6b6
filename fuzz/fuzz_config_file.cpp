// Any configuration file: read as the door reads it at start-up; every outcome
// is either a filled call record or a start-up error, never a crash.

#include <cstdint>
#include <cstdio>
#include <string>

#include "door/call/config_file.h"
#include "door/call/drop_files.h"
#include "door/call/program_end.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FakePlatform fake{FakePlatform::Options{false, false, false}};
    ScratchDirectory scratch;
    const std::string path = ScratchDirectory::path() + "door.cfg";
    fake.install();
    Session session;
    platform.local_transcript = nullptr;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        read_config(session.call, session.settings, {path});
    } catch (const ProgramEnd&) {
    }
    return 0;
}
