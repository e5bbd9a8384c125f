#pragma once

#include "core/Geometry.h"

/// Makes an OpenGL ES 2 context on a surface in memory current for the rest of the process. Needs no display.
/// Later calls do nothing. Throws a Failure if there is no such context to be had.
void openOffscreenSurface(engine::Size pixels);

/// Returns when everything drawn so far has been rasterised.
void finishRasterising();
