#include "turns/sign_in.h"

// Placeholder until sign-in lands: the visit does nothing.
void enter_game() {}
