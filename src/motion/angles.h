#pragma once

// Angle constants of the plug-in's sphere, spelled out to the digits every
// computation of the system uses.
namespace angles {
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kDegreesToRadians = 0.017453292519943295;
}  // namespace angles
