/*
 * Defines the one global service record, its pointers null until start-up.
 */
#include "door/platform/platform.h"

Platform platform;
