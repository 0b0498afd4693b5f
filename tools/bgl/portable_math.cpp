#include "tools/bgl/portable_math.h"

#include <cmath>

// Built with -fno-math-errno and -ffp-contract=off (tools/bgl/CMakeLists.txt):
// sqrt is then the processor's correctly rounded instruction, and no product
// is fused into an addition on one platform but not the other.

namespace portable {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi / 2 in three parts; the first two have 33 significant bits, so a
// multiple by up to 2^20 quarter turns is exact.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;

// Taylor coefficients (-1)^n / (2n + 1)! and (-1)^n / (2n)!, n >= 1: on
// |r| <= pi / 4 the terms left out are below 1e-24.
constexpr double Factorial(int n) { return n <= 1 ? 1.0 : n * Factorial(n - 1); }
constexpr double SinTerm(int n) { return (n % 2 ? -1.0 : 1.0) / Factorial(2 * n + 1); }
constexpr double CosTerm(int n) { return (n % 2 ? -1.0 : 1.0) / Factorial(2 * n); }
constexpr int kTerms = 10;

// sin r and cos r for |r| <= pi / 4.
double SinKernel(double r) {
  const double w = r * r;
  double p = SinTerm(kTerms);
  for (int n = kTerms - 1; n >= 1; --n) p = p * w + SinTerm(n);
  return r + r * w * p;
}
double CosKernel(double r) {
  const double w = r * r;
  double p = CosTerm(kTerms + 1);
  for (int n = kTerms; n >= 2; --n) p = p * w + CosTerm(n);
  return 1.0 - 0.5 * w + w * w * p;
}

// x = quarter * pi / 2 + *r with quarter 0 to 3 and |*r| <= pi / 4 (a
// little more for large x). The nearest number of quarter turns is found by
// conversion to an integer, exact everywhere, not by the library's rounding.
int Reduce(double x, double* r) {
  const long long quarters = static_cast<long long>(x * kTwoOverPi + (x < 0 ? -0.5 : 0.5));
  const double k = static_cast<double>(quarters);
  *r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return static_cast<int>(quarters & 3);
}

// atan t for 0 <= t <= 1: two halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring t below tan(pi / 16) = 0.199, where 13 terms of the series suffice.
double AtanOfUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double w = t * t;
  constexpr int kAtanTerms = 13;
  double p = (kAtanTerms % 2 ? -1.0 : 1.0) / (2 * kAtanTerms + 1);
  for (int n = kAtanTerms - 1; n >= 1; --n) p = p * w + (n % 2 ? -1.0 : 1.0) / (2 * n + 1);
  return 4.0 * (t + t * w * p);
}

}  // namespace

double Sin(double x) {
  double r = 0;
  switch (Reduce(x, &r)) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

double Cos(double x) {
  double r = 0;
  switch (Reduce(x, &r)) {
    case 0:
      return CosKernel(r);
    case 1:
      return -SinKernel(r);
    case 2:
      return -CosKernel(r);
    default:
      return SinKernel(r);
  }
}

double Atan2(double y, double x) {
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  if (ax == 0 && ay == 0) return 0.0;
  double angle = ay <= ax ? AtanOfUnit(ay / ax) : kHalfPi - AtanOfUnit(ax / ay);
  if (x < 0) angle = kPi - angle;
  return y < 0 ? -angle : angle;
}

}  // namespace portable
