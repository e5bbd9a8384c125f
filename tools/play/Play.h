#pragma once

#include "common/HostSettings.h"

/// The whole play driver: reads the command line and plays the script. Returns the exit status.
int runPlay(int argc, char** argv, const Program& program = {});
