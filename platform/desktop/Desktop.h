#pragma once

#include "common/HostSettings.h"

/// The whole desktop program: reads the command line, opens the window, starts the local server unless another is
/// named, and runs the game until the window closes. Returns the exit status.
int runDesktop(int argc, char** argv, const Program& program = {});
