#pragma once

#include <string>

/// Makes an OpenGL ES 2 context on a surface in memory current for the rest of the process. Needs no display.
/// Later calls do nothing. Returns what went wrong, or an empty text.
std::string openOffscreenSurface(int width, int height);
