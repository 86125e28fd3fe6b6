#include "door/platform/linux_socket_line.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstring>

#include "door/platform/linux_io.h"
#include "door/platform/telnet_filter.h"

namespace {

// The most taken from the socket in one read.
constexpr size_t kReadSize = 1024;
// How long the door's last bytes may take to leave when it lets the line go.
constexpr int kCloseDrainMs = 5000;

class SocketLine : public CallerLine {
  public:
    SocketLine(int fd, bool telnet) : fd_(fd), telnet_(telnet) {
        // The offers go out before anything of the game's, so that the
        // caller's client is in character mode when the terminal is asked
        // what it shows; what the socket does not take now leaves first with
        // the next send.
        if (telnet_) {
            telnet_offer(filter_, outgoing_);
            drain(io_monotonic_ms());
        }
    }
    ~SocketLine() override { close(); }

    long receive(uint8_t* buffer, size_t capacity) override {
        if (hung_up_ || closed_) return -1;
        if (input_ == LineInput::kEmpty) return 0;
        uint8_t raw[kReadSize];
        size_t wanted = capacity < sizeof raw ? capacity : sizeof raw;
        ssize_t n;
        do {
            n = ::recv(fd_, raw, wanted, MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            input_ = LineInput::kEmpty;
            return 0;
        }
        if (n <= 0) {  // end of file, or the connection failed: the caller is gone
            hung_up_ = true;
            return -1;
        }
        input_ = after_read(static_cast<size_t>(n), wanted);
        if (!telnet_) {
            std::memcpy(buffer, raw, static_cast<size_t>(n));
            return n;
        }
        // Telnet commands never reach the ring; the answers go out at once.
        data_.clear();
        std::string replies;
        telnet_receive(filter_, raw, static_cast<size_t>(n), data_, replies);
        if (!replies.empty()) {
            outgoing_ += replies;
            drain(io_monotonic_ms());
        }
        std::memcpy(buffer, data_.data(), data_.size());
        return static_cast<long>(data_.size());
    }

    long send(const uint8_t* bytes, size_t count, int timeout_ms) override {
        if (hung_up_ || closed_) return -1;
        long long deadline = io_monotonic_ms() + timeout_ms;
        // What an earlier call left behind leaves first, so that the bytes keep
        // their order and a doubled 0xFF is never split.
        if (!drain(deadline)) return hung_up_ ? -1 : 0;
        if (telnet_) {
            telnet_escape(filter_, bytes, count, outgoing_);
        } else {
            outgoing_.append(reinterpret_cast<const char*>(bytes), count);
        }
        drain(deadline);
        return hung_up_ ? -1 : static_cast<long>(count);
    }

    bool carrier() override { return !hung_up_; }

    void close() override {
        if (closed_) return;
        if (!hung_up_) drain(io_monotonic_ms() + kCloseDrainMs);
        closed_ = true;
    }

    int wait_descriptor() const override { return hung_up_ || closed_ ? -1 : fd_; }
    void looked(bool ready) override { input_ = ready ? LineInput::kReady : LineInput::kEmpty; }
    std::string label() const override { return telnet_ ? "TELNET" : "SOCKET"; }

  private:
    // Writes what is waiting to go until it is all gone (true), the deadline
    // passes, or the connection fails (false both).
    bool drain(long long deadline) {
        while (!outgoing_.empty()) {
            ssize_t n =
                ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                outgoing_.erase(0, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                hang_up();
                return false;
            }
            long long left = deadline - io_monotonic_ms();
            if (left <= 0) return false;
            struct pollfd p = {fd_, POLLOUT, 0};
            if (io_poll(&p, 1, static_cast<int>(left)) > 0 && (p.revents & POLLOUT) == 0 &&
                (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                hang_up();
                return false;
            }
        }
        return true;
    }

    void hang_up() {
        hung_up_ = true;
        outgoing_.clear();
    }

    int fd_;
    bool telnet_;
    bool hung_up_ = false;
    bool closed_ = false;
    LineInput input_ = LineInput::kUnknown;
    TelnetFilter filter_;
    std::string data_;      // the caller's bytes of the last read, telnet taken out
    std::string outgoing_;  // bytes for the wire that the socket has not taken yet
};

}  // namespace

std::unique_ptr<CallerLine> open_socket_line(int descriptor, bool telnet, std::string& error) {
    struct stat info {};
    int problem = 0;
    if (descriptor < 0 || fstat(descriptor, &info) != 0) {
        problem = descriptor < 0 ? EBADF : errno;
    } else if (!S_ISSOCK(info.st_mode)) {
        problem = ENOTSOCK;
    }
    if (problem != 0) {
        error =
            "Unable to use socket handle " + std::to_string(descriptor) + ": " + strerror(problem);
        return nullptr;
    }
    return std::make_unique<SocketLine>(descriptor, telnet);
}
