#include "state/event_log.h"

// Placeholder until the news log lands.
void event_log(const std::string&) {}
