#pragma once

#include <cmath>

namespace wt {

// Angle constants of the plug-in's sphere, spelled out to the digits every
// computation of the system uses.
namespace angles {
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kDegreesToRadians = 0.017453292519943295;

// The same direction within -2 pi..2 pi: the angle itself when it already is
// (so every angle in that range keeps its bits), else the remainder of its
// division by two pi, which is exact. The sine and cosine of a huge angle
// differ from one C runtime to another; of these they agree.
inline double WithinOneTurn(double radians) {
  return std::fabs(radians) <= kTwoPi ? radians : std::fmod(radians, kTwoPi);
}
}  // namespace angles

}  // namespace wt
