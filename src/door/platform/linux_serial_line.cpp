#include "door/platform/linux_serial_line.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "door/platform/linux_io.h"

namespace {

// How long the door's last bytes may take to leave the device when it lets
// the line go, before the settings found at start-up are put back.
constexpr int kCloseDrainMs = 3000;
constexpr int kDrainLookMs = 20;
// How often a waiting door asks the device for DCD: its loss wakes no wait.
constexpr int kCarrierLookMs = 1000;

struct LineRate {
    int32_t bits_per_second;
    speed_t speed;
};

constexpr LineRate kLineRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

const LineRate& nearest_rate_entry(int32_t rate) {
    const LineRate* best = &kLineRates[0];
    for (const LineRate& entry : kLineRates) {
        // On a tie the faster rate wins, so the port is never slower than the caller.
        if (std::abs(static_cast<int64_t>(entry.bits_per_second) - rate) <=
            std::abs(static_cast<int64_t>(best->bits_per_second) - rate))
            best = &entry;
    }
    return *best;
}

class SerialLine : public CallerLine {
  public:
    SerialLine(int fd, bool owned, const struct termios& saved, int saved_flags, bool modem_lines)
        : fd_(fd),
          owned_(owned),
          saved_(saved),
          saved_flags_(saved_flags),
          modem_lines_(modem_lines) {}
    ~SerialLine() override { close(); }

    long receive(uint8_t* buffer, size_t capacity) override {
        if (hung_up_ || closed_) return -1;
        if (input_ == LineInput::kEmpty) return 0;
        ssize_t n = io_read(fd_, buffer, capacity);
        if (n > 0) {
            input_ = after_read(static_cast<size_t>(n), capacity);
            return n;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            input_ = LineInput::kEmpty;
            return 0;
        }
        // End of file or EIO: the device hung up (a pseudo-terminal whose
        // other side has gone).
        hung_up_ = true;
        return -1;
    }

    long send(const uint8_t* bytes, size_t count, int timeout_ms) override {
        if (hung_up_ || closed_) return -1;
        // The device's own buffer and RTS/CTS flow control pace the bytes; a
        // line that takes none within the timeout returns 0.
        ssize_t n = io_write_all(fd_, bytes, count, timeout_ms);
        if (n < 0) hung_up_ = true;
        return n;
    }

    // DCD is asked of the device once after each wait, not at every look.
    bool carrier() override {
        if (hung_up_ || closed_) return false;
        if (!modem_lines_) return true;
        if (!carrier_known_) {
            int bits = 0;
            carrier_ = ioctl(fd_, TIOCMGET, &bits) != 0 || (bits & TIOCM_CAR) != 0;
            carrier_known_ = true;
        }
        return carrier_;
    }

    void close() override {
        if (closed_) return;
        closed_ = true;
        if (!hung_up_) wait_for_output(kCloseDrainMs);
        // The settings found at start-up go back, but never the hang-up on
        // close: DTR stays raised and the modem keeps the call.
        struct termios restored = saved_;
        restored.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
        tcsetattr(fd_, TCSANOW, &restored);
        if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_);
        if (owned_) ::close(fd_);
    }

    bool sends_in_pieces() const override { return true; }
    int wait_descriptor() const override { return hung_up_ || closed_ ? -1 : fd_; }
    void looked(bool ready) override {
        input_ = ready ? LineInput::kReady : LineInput::kEmpty;
        carrier_known_ = false;
    }
    int carrier_look_ms() const override { return modem_lines_ ? kCarrierLookMs : -1; }
    std::string label() const override { return "SERIAL"; }

  private:
    // Waits, looking now and then, until the device has sent what it holds.
    void wait_for_output(int limit_ms) {
        long long deadline = io_monotonic_ms() + limit_ms;
        int queued = 0;
        while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && io_monotonic_ms() < deadline)
            io_poll(nullptr, 0, kDrainLookMs);
    }

    int fd_;
    bool owned_;  // opened by the door, and closed by it
    struct termios saved_;
    int saved_flags_;
    bool modem_lines_;  // the device reports DCD
    bool hung_up_ = false;
    bool closed_ = false;
    LineInput input_ = LineInput::kUnknown;
    bool carrier_known_ = false;
    bool carrier_ = true;
};

// Sets the device up as the door's line. `what` names it in an error.
std::unique_ptr<CallerLine> serve_device(int fd, bool owned, int32_t rate, const std::string& what,
                                         std::string& error) {
    struct termios saved {};
    if (tcgetattr(fd, &saved) != 0) {
        error = what + ": " + strerror(errno);
        return nullptr;
    }
    int saved_flags = fcntl(fd, F_GETFL);
    if (saved_flags >= 0) fcntl(fd, F_SETFL, saved_flags | O_NONBLOCK);

    // Raw 8N1: no echo, no line editing, no signals, no output processing, and
    // no XON/XOFF in the kernel (the door's ring obeys them). CLOCAL: a lost
    // carrier is seen through DCD, and the device is not hung up under the BBS.
    struct termios line = saved;
    line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                           ICRNL | IXON | IXOFF | IXANY | INPCK);
    line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | HUPCL);
    line.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (rate > 0) {
        speed_t speed = nearest_rate_entry(rate).speed;
        cfsetispeed(&line, speed);
        cfsetospeed(&line, speed);
    }
    if (tcsetattr(fd, TCSANOW, &line) != 0) {
        error = what + ": " + strerror(errno);
        if (saved_flags >= 0) fcntl(fd, F_SETFL, saved_flags);
        return nullptr;
    }

    int bits = 0;
    bool modem_lines = ioctl(fd, TIOCMGET, &bits) == 0;
    if (modem_lines) {
        int raised = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd, TIOCMBIS, &raised);
    }
    return std::make_unique<SerialLine>(fd, owned, saved, owned ? -1 : saved_flags, modem_lines);
}

}  // namespace

int32_t nearest_line_rate(int32_t rate) {
    return nearest_rate_entry(rate).bits_per_second;
}

std::unique_ptr<CallerLine> open_serial_device(const std::string& path, int32_t rate,
                                               std::string& error) {
    std::string what = "Unable to open serial port " + path;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = what + ": " + strerror(errno);
        return nullptr;
    }
    std::unique_ptr<CallerLine> line = serve_device(fd, true, rate, what, error);
    if (!line) ::close(fd);
    return line;
}

std::unique_ptr<CallerLine> open_serial_descriptor(int descriptor, int32_t rate,
                                                   std::string& error) {
    std::string what = "Unable to use serial port handle " + std::to_string(descriptor);
    if (descriptor < 0) {
        error = what + ": " + strerror(EBADF);
        return nullptr;
    }
    return serve_device(descriptor, false, rate, what, error);
}
