#pragma once
// The caller's connection on a socket that the BBS left open for the door
// (DOOR32.SYS comm type 2), speaking telnet or carrying plain bytes. The
// connection is the carrier: end of file or an error on it is a hang-up.
// The descriptor stays the BBS's: the door neither closes nor shuts it down.

#include <memory>
#include <string>

#include "door/platform/platform.h"

// Serves the open socket `descriptor`; null, with `error` saying why, when the
// descriptor is not an open socket.
std::unique_ptr<CallerLine> open_socket_line(int descriptor, bool telnet, std::string& error);
