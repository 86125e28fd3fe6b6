#pragma once
// A private directory for the fuzz targets that put files on disk: the drop
// file or configuration made from the input, and what the game itself writes
// by plain names in the working directory (the news log EVENTS.DAT). Each
// input runs inside it, and the working directory is back where it was before
// the fuzzer or the corpus replay reads or writes its own files; what the input
// wrote is removed, so one input never sees another's files and nothing lands
// in the source tree. The directory itself goes when the program exits.
//
// A crash or time-out is reported while the input runs, in the scratch
// directory: give libFuzzer an absolute -artifact_prefix (tools/fuzz does).

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchDirectory {
  public:
    // Enters the directory (made on first use) for the lifetime of the object.
    ScratchDirectory() {
        previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (previous_ < 0 || ::chdir(path().c_str()) != 0) std::abort();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(".", ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        if (::fchdir(previous_) != 0) std::abort();
        ::close(previous_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory's absolute path, ending in "/".
    static const std::string& path() {
        static const std::string made = [] {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern =
                std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/tharnwold-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            return pattern + "/";
        }();
        static const bool cleanup = [] {
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            });
            return true;
        }();
        (void)cleanup;
        return made;
    }

  private:
    int previous_ = -1;
};
