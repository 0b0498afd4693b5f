/*
 * Checks the conversion of raw integer coordinates to whole degrees and float minutes, first for
 * each axis with the other at 0, then for both at once. Raw latitude scales by 90 / 10001750 and
 * raw longitude by 360 / 2^32. The hard cases lie where rounding to float could turn the minutes
 * into 60.
 */
#include "data/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wt;

namespace {

struct AxisCase {
  const char* name;
  int32_t raw;
  int32_t degrees;
  float minutes;
  // -0.0f equals 0.0f in a comparison, so the sign is checked separately with signbit.
  bool negativeZeroMinutes;
};

// Minutes worked out exactly (with rationals, away from the code) and rounded to the nearest float:
// 5278701 x 90 / 10001750 = 47.4999965006... degrees: 29.9997900367... minutes;
constexpr float kMinutesOf5278701 = 0x1.dfff24p+4f;  // 29.99979019165039
// 2147483647 x 360 / 2^32 = 179.9999999161... degrees: 59.9999949708... minutes.
constexpr float kMinutesOfInt32Max = 0x1.dffffep+5f;  // 59.999996185302734

TEST(ConvertCoordinates, LatitudeCases) {
  const AxisCase cases[] = {
      {"north pole", 10001750, 90, 0.0f, false},
      {"45 south", -10001750 / 2, -45, 0.0f, true},
      {"equator", 0, 0, 0.0f, false},
      {"south pole", -10001750, -90, 0.0f, true},
      {"47.5 north", 5278701, 47, kMinutesOf5278701, false},
  };
  for (const AxisCase& c : cases) {
    const DegreesMinutes r = ConvertCoordinates(c.raw, 0);
    EXPECT_EQ(r.latDegrees, c.degrees) << c.name;
    EXPECT_EQ(r.latMinutes, c.minutes) << c.name;
    EXPECT_EQ(std::signbit(r.latMinutes), c.negativeZeroMinutes) << c.name;
  }
}

TEST(ConvertCoordinates, LongitudeCases) {
  // 2^32 / 36 is 119304647.1, so the cut value lies just under 10 degrees. Its minutes, about
  // 59.9999994, round to 60 as a float and must carry into the degrees.
  const int32_t justBelowTen = static_cast<int32_t>(4294967296LL / 36);  // 119304647
  const AxisCase cases[] = {
      {"180 west", INT32_MIN, -180, 0.0f, true},
      {"90 east", 1073741824, 90, 0.0f, false},
      {"largest raw", INT32_MAX, 179, kMinutesOfInt32Max, false},
      {"just below 10 east rounds to 10", justBelowTen, 10, 0.0f, false},
      {"just above 10 west rounds to 10", -justBelowTen, -10, 0.0f, false},
  };
  for (const AxisCase& c : cases) {
    const DegreesMinutes r = ConvertCoordinates(0, c.raw);
    EXPECT_EQ(r.lonDegrees, c.degrees) << c.name;
    EXPECT_EQ(r.lonMinutes, c.minutes) << c.name;
    EXPECT_EQ(std::signbit(r.lonMinutes), c.negativeZeroMinutes) << c.name;
  }
}

TEST(ConvertCoordinates, MinutesJustBelowSixtyStay) {
  const DegreesMinutes r = ConvertCoordinates(0, INT32_MAX);
  // One raw step is about 0.000005 minutes, wider than the float spacing of 0.0000038 just below
  // 60, so no carry happens here.
  EXPECT_LT(r.lonMinutes, 60.0f);
  EXPECT_GT(r.lonMinutes, 59.99f);
  // The carry case: before the float rounding the minutes were below 60 too.
  const double exact = std::fmod(119304647 * 360.0 / 4294967296.0, 1.0) * 60.0;
  EXPECT_LT(exact, 60.0);
  EXPECT_EQ(static_cast<float>(exact), 60.0f);
}

TEST(ConvertCoordinates, LatitudeAndLongitudeAreIndependent) {
  const DegreesMinutes r = ConvertCoordinates(-10001750 / 2, 1073741824);
  EXPECT_EQ(r.latDegrees, -45);
  EXPECT_EQ(r.lonDegrees, 90);
}

}  // namespace
