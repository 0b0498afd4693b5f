#include "data/schedule_time.h"

#include <gtest/gtest.h>

#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

namespace {

struct UnpackCase {
  uint16_t packed;
  uint32_t seconds;
};

TEST(UnpackScheduleTime, GivesSecondsRoundedToNearest) {
  const UnpackCase cases[] = {
      {0x0000, 0},
      {0x1000, 1800},             // 1 h, f = 4096
      {0x1FFF, 3600},             // 1 h, f = 8191 rounds up to the whole hour
      {0x3FFF, 2 * 3600 - 1},     // 2 h, f = 8191
      {0xC001, 11},               // 24 h, f = 1: 10.55 s
      {0xD000, 12 * 3600},        // 24 h, f = 4096
      {0xDFFF, 24 * 3600 - 11},   // 24 h, f = 8191
      {0xE001, 74},               // 168 h, f = 1: 73.8 s
      {0xFFFF, 168 * 3600 - 74},  // 168 h, f = 8191
      {0x0001, 0},                // 1 h, f = 1: 0.44 s rounds down
      {0x2001, 1},                // 2 h, f = 1: 0.88 s rounds up
  };
  for (const UnpackCase& c : cases) {
    EXPECT_EQ(UnpackScheduleTime(c.packed), c.seconds) << std::hex << c.packed;
  }
}

TEST(UnpackScheduleTime, PeriodCodeSelectsTheRepeatPeriod) {
  for (uint32_t code = 0; code < 8; ++code) {
    const auto half = static_cast<uint16_t>((code << 13) | 0x1000);
    EXPECT_EQ(UnpackScheduleTime(half), RepeatPeriodHours[code] * 1800) << code;
  }
  EXPECT_EQ(PeriodHoursOfCode(7), 168u);
  EXPECT_EQ(PeriodHoursOfCode(8), 0u);
  EXPECT_EQ(PeriodHoursOfCode(15), 0u);
}

TEST(PackScheduleTime, RoundTripsWithinHalfTheResolution) {
  for (uint8_t code = 0; code < 8; ++code) {
    const uint32_t period = RepeatPeriodHours[code] * 3600;
    const double resolution = period / 8192.0;
    for (uint32_t seconds = 0; seconds < period; seconds += period / 97 + 1) {
      const uint16_t packed = bgl::PackScheduleTime(seconds, code);
      EXPECT_EQ(packed >> 13, code);
      const double back = UnpackScheduleTime(packed);
      EXPECT_LE(std::abs(back - seconds), resolution / 2 + 1.0) << int(code) << " " << seconds;
    }
    // Seconds are taken within the period: its end is its start, fraction 0
    // of the same code, and the last half step before the end rounds to it too.
    EXPECT_EQ(bgl::PackScheduleTime(period, code), code << 13);
    if (resolution > 2.0) {
      EXPECT_EQ(PackScheduleTime(period - 1, code), code << 13) << int(code);
      EXPECT_EQ(PackScheduleTime(-1, code), code << 13) << int(code);
    }
    EXPECT_EQ(PackScheduleTime(period + period / 2, code), (code << 13) | 0x1000) << int(code);
  }
}

}  // namespace
