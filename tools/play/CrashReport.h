#pragma once

/// From now on a crash first writes the call stack, with files and lines where it can, to standard error.
void reportCrashes();
