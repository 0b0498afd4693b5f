#pragma once

// Sine, cosine and arc tangent from IEEE double arithmetic alone (+, -, *, /
// and sqrt, which every platform rounds the same way), so they give the same
// bits on Linux and on Windows, where the C libraries' functions differ in
// the last place. The compiler works out taxi path courses and lengths with
// them, so one schedule compiles to the same bytes on both.
//
// Accurate to a few units in the last place for |x| up to 1e6 radians; the
// tools pass angles within a few turns.

namespace portable {

double Sin(double x);
double Cos(double x);
// The angle of (x, y) in radians, -pi to pi, as std::atan2; 0 for (0, 0).
double Atan2(double y, double x);

}  // namespace portable
