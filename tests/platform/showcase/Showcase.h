#pragma once

#include "common/HostSettings.h"

/// A scene with one of everything that the engine offers, for the hosts to run in place of the game. It brings its own
/// pictures and layout. Whatever happens to it appears in its status line and on standard output.
Program showcase();
