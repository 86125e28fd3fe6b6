#pragma once
// The program itself run as the sysop runs it, in a game directory, and
// another process holding the game's lock meanwhile (as a player's visit or a
// reader does).

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The program run in a directory, its standard output and error kept; with
// `file_size_limit` (bytes) no file it writes may grow past that size.
class Program {
  public:
    Program(const std::string& dir, const std::vector<std::string>& words,
            long file_size_limit = -1) {
        if (pipe(out_) != 0 || pipe(err_) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out_[1], 1);
            dup2(err_[1], 2);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            if (chdir(dir.c_str()) != 0) _exit(120);
            if (file_size_limit >= 0) {
                struct rlimit limit = {static_cast<rlim_t>(file_size_limit),
                                       static_cast<rlim_t>(file_size_limit)};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
            }
            std::vector<char*> argv = {const_cast<char*>(THARNWOLD_PROGRAM)};
            for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(THARNWOLD_PROGRAM, argv.data());
            _exit(121);
        }
        close(out_[1]);
        close(err_[1]);
    }
    ~Program() {
        if (!reaped_) wait();
    }
    // The exit code; the messages are small enough to wait in the pipes.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        out = drain(out_[0]);
        err = drain(err_[0]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string out, err;

  private:
    static std::string drain(int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        return text;
    }
    pid_t pid_ = -1;
    int out_[2], err_[2];
    bool reaped_ = false;
};

// Another process holding GAMEDAT.LCK (as a player's visit does, or a reader)
// until it is let go.
class LockHolder {
  public:
    LockHolder(const std::string& path, int operation) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(path.c_str(), O_RDWR | O_CREAT, 0664);
            if (fd < 0 || flock(fd, operation) != 0) _exit(1);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            close(release_[1]);
            while (read(release_[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1) std::abort();
        close(ready[0]);
    }
    ~LockHolder() { let_go(); }
    void let_go() {
        if (pid_ < 0) return;
        close(release_[1]);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_[2];
};

// The names in a directory, sorted.
inline std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
