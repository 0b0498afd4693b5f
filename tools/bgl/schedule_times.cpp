/*
 * Converts between seconds and the packed 16-bit time, rounding in integers against the period
 * that the code in the top three bits selects.
 */
#include "tools/bgl/schedule_times.h"

#include <cmath>
#include <cstdio>

namespace schedule {

uint32_t PeriodSecondsOfCode(uint8_t periodCode) {
  static constexpr uint32_t kHours[8] = {1, 2, 4, 6, 8, 12, 24, 168};
  return kHours[periodCode & 7] * 3600;
}

uint16_t PackPeriodTime(int64_t seconds, uint8_t periodCode) {
  const int64_t period = PeriodSecondsOfCode(periodCode);
  int64_t within = seconds % period;
  // The remainder keeps the sign of seconds: in a 24-hour period -60 stays -60 and becomes 86340
  // here.
  if (within < 0) within += period;
  // Nearest fraction, halves up, in integers: (within * 8192 + period / 2) / period.
  int64_t fraction = (within * 8192 + period / 2) / period;
  // Rounding can reach 8192, which needs a fourteenth bit: 86399 of 86400 seconds does, and wraps
  // to 0.
  fraction %= 8192;
  return static_cast<uint16_t>((uint32_t{periodCode & 7u} << 13) | static_cast<uint32_t>(fraction));
}

uint32_t UnpackedSeconds(uint16_t packed) {
  const int64_t period = PeriodSecondsOfCode(static_cast<uint8_t>(packed >> 13));
  const int64_t fraction = packed & 0x1FFF;
  return static_cast<uint32_t>((fraction * period + 4096) / 8192);
}

std::string FormatClockTime(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace schedule
