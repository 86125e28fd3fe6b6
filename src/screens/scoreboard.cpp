#include "screens/scoreboard.h"

// Placeholder until the scoreboard lands.
void show_scoreboard() {}
