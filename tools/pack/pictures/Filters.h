#pragma once

#include "core/Image.h"
#include "pictures/Palette.h"

/// Changes to a whole image. Lengths are in design points.
namespace pack::filters {

void outline(Image& image, double width, const Colour& colour);
/// A blurred copy of the silhouette underneath, `drop` lower.
void halo(Image& image, double blur, double drop, const Colour& colour);
/// Lights the silhouette's upper left edges and shades the opposite ones.
void bevel(Image& image, double width);
void multiply(Image& image, const Colour& colour);
void grey(Image& image);
void blur(Image& image, double radius);

}  // namespace pack::filters
