#pragma once
// The caller's modem on a serial device: COM1 to COM4 are /dev/ttyS0 to
// /dev/ttyS3 unless --device names another (a USB adapter, a pseudo-terminal
// standing for the modem). The line runs raw at 8 data bits, no parity, 1 stop
// bit, with hardware (RTS/CTS) flow control; XON and XOFF are left to the
// door's receive ring. The carrier is the modem's DCD line, or, on a device
// without modem lines (a pseudo-terminal), the line not having hung up.
// Letting the line go never lowers DTR, so the modem keeps the call for the BBS.

#include <cstdint>
#include <memory>
#include <string>

#include "door/platform/platform.h"

// Opens the device at `path` and sets it up at the rate (0: the rate is left
// as it is). Null, with `error` naming the device, when it cannot be opened.
std::unique_ptr<CallerLine> open_serial_device(const std::string& path, int32_t rate,
                                               std::string& error);

// Serves a serial device that the BBS already opened (DOOR32.SYS comm type 1)
// in the same way; the descriptor stays open for the BBS afterwards.
std::unique_ptr<CallerLine> open_serial_descriptor(int descriptor, int32_t rate,
                                                   std::string& error);

// The standard line rate nearest to `rate` bits per second (at least 50).
int32_t nearest_line_rate(int32_t rate);
