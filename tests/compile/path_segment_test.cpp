#include "tools/bgl/path_segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "motion/route_geometry.h"
#include "tools/bgl/portable_math.h"

using namespace wt;

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

// Distance in units in the last place between two doubles of the same sign.
int64_t Ulps(double a, double b) {
  int64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  if (x < 0) x = INT64_MIN - x;
  if (y < 0) y = INT64_MIN - y;
  return x > y ? x - y : y - x;
}

// Sine and cosine of x as exact as a double allows: x is reduced by the
// nearest multiple k of pi/2 with pi/2 in three parts (fdlibm's: the first two
// of 33 bits, so that k times each is exact), which keeps every digit of the
// remainder even next to a multiple of pi/2, and the library is asked only
// for the remainder, |r| <= pi/4, where every library is good to an ulp. (The
// x87 sine that a 32-bit Windows runtime uses reduces with a 66-bit pi and is
// dozens of ulps off near the multiples of pi.)
struct SinCos {
  double sin, cos;
};
SinCos ReferenceSinCos(double x) {
  constexpr double kPio2Head = 1.57079632673412561417e+00;
  constexpr double kPio2Middle = 6.07710050630396597660e-11;
  constexpr double kPio2Tail = 2.02226624879595063154e-21;
  const double k = std::nearbyint(x * (2.0 / kPi));
  const double r = ((x - k * kPio2Head) - k * kPio2Middle) - k * kPio2Tail;
  const double s = std::sin(r), c = std::cos(r);
  switch ((static_cast<int64_t>(k) % 4 + 4) % 4) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

TEST(PortableMath, WithinAFewUlpsOfExactOverTheAnglesTheToolsPass) {
  struct Range {
    double from, to;
  };
  std::mt19937_64 random(11);
  for (const Range range :
       {Range{-1e-6, 1e-6}, Range{-kPi / 4, kPi / 4}, Range{-2 * kPi, 2 * kPi}, Range{-40.0, 40.0}}) {
    std::uniform_real_distribution<double> angle(range.from, range.to);
    for (int i = 0; i < 20000; ++i) {
      const double x = angle(random);
      const SinCos reference = ReferenceSinCos(x);
      ASSERT_LE(Ulps(portable::Sin(x), reference.sin), 3) << x;
      ASSERT_LE(Ulps(portable::Cos(x), reference.cos), 3) << x;
    }
  }
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  for (int i = 0; i < 20000; ++i) {
    const double y = coordinate(random), x = coordinate(random);
    ASSERT_LE(Ulps(portable::Atan2(y, x), std::atan2(y, x)), 8) << y << " " << x;
  }
}

TEST(PortableMath, QuarterTurnsAxesAndSigns) {
  EXPECT_EQ(portable::Sin(0.0), 0.0);
  EXPECT_EQ(portable::Cos(0.0), 1.0);
  EXPECT_NEAR(portable::Sin(kPi / 2), 1.0, 1e-16);
  EXPECT_NEAR(portable::Cos(kPi), -1.0, 1e-16);
  EXPECT_NEAR(portable::Sin(-kPi / 2), -1.0, 1e-16);
  EXPECT_NEAR(portable::Sin(kPi), 0.0, 1e-15);
  EXPECT_EQ(portable::Atan2(0.0, 0.0), 0.0);
  EXPECT_EQ(portable::Atan2(0.0, 1.0), 0.0);
  EXPECT_NEAR(portable::Atan2(1.0, 0.0), kPi / 2, 1e-16);
  EXPECT_NEAR(portable::Atan2(0.0, -1.0), kPi, 1e-15);
  EXPECT_NEAR(portable::Atan2(-1.0, -1.0), -3 * kPi / 4, 1e-15);
  EXPECT_NEAR(portable::Atan2(1e-300, 1.0), 1e-300, 1e-315);
}

TEST(PathSegment, CoursesAndLengthsOfKnownSegments) {
  struct Case {
    const char* what;
    double fromLat, fromLon, toLat, toLon;
    double courseDeg, lengthFt;
  };
  // One arc minute of a great circle is 6077 feet.
  const Case cases[] = {
      {"north along a meridian", 47.0, 8.0, 47.0 + 1.0 / 60, 8.0, 0.0, 6077.0},
      {"south", 47.0, 8.0, 47.0 - 1.0 / 60, 8.0, 180.0, 6077.0},
      {"east along the equator", 0.0, 8.0, 0.0, 8.0 + 1.0 / 60, 90.0, 6077.0},
      {"west along the equator", 0.0, 8.0, 0.0, 8.0 - 1.0 / 60, 270.0, 6077.0},
      {"east across the 180th meridian", 0.0, 179.995, 0.0, -179.995, 90.0, 0.6 * 6077.0},
      {"west across it", 0.0, -179.995, 0.0, 179.995, 270.0, 0.6 * 6077.0},
      {"south-west across the equator", 0.001, 0.001, -0.001, -0.001, 225.0, 0.169706 * 6077.0},
  };
  for (const Case& c : cases) {
    const schedule::SegmentShape shape = schedule::PathSegmentShape(
        LatLon{c.fromLat * kDeg, c.fromLon * kDeg}, LatLon{c.toLat * kDeg, c.toLon * kDeg});
    EXPECT_NEAR(shape.courseRad, c.courseDeg * kDeg, 1e-6) << c.what;
    EXPECT_NEAR(shape.lengthFt, c.lengthFt, 1e-3 * c.lengthFt) << c.what;
  }
  const schedule::SegmentShape none = schedule::PathSegmentShape(LatLon{0.8, 0.1}, LatLon{0.8, 0.1});
  EXPECT_EQ(none.courseRad, 0.0);
  EXPECT_EQ(none.lengthFt, 0.0);
}

// The segments of a taxi path are a few feet to a few miles long: there the
// haversine form keeps full precision where the law of cosines loses it, and
// for longer segments both agree with the plug-in's route course.
TEST(PathSegment, FullPrecisionForShortSegmentsAndTheRouteCourseForLongOnes) {
  const LatLon stand{47.4640 * kDeg, 8.5520 * kDeg};
  // 1 foot due east: 1/6077 arc minute of the great circle along the latitude.
  const double oneFootEast = 1.0 / 6077.0 / 60.0 / std::cos(stand.latitude) * kDeg;
  const schedule::SegmentShape foot =
      schedule::PathSegmentShape(stand, LatLon{stand.latitude, stand.longitude + oneFootEast});
  EXPECT_NEAR(foot.lengthFt, 1.0, 1e-9);
  EXPECT_NEAR(foot.courseRad, kPi / 2, 1e-6);

  const LatLon geneva{46.2381 * kDeg, 6.1090 * kDeg};
  const schedule::SegmentShape route = schedule::PathSegmentShape(stand, geneva);
  double distanceNm = 0, courseRad = 0;
  CourseAndDistance(stand, geneva, &distanceNm, &courseRad);
  EXPECT_NEAR(route.courseRad, courseRad, 1e-12);
  EXPECT_NEAR(route.lengthFt, distanceNm * 6077.0, 1e-6);
}

}  // namespace
