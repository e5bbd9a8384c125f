#pragma once

namespace particle {

/// The byte order of a stream's whole numbers. Floats are little-endian in either order.
enum class Endian { Big = 0, Little = 1 };

}  // namespace particle
