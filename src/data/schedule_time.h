#pragma once

#include <cstdint>

// Repeat periods of a schedule, indexed by a period code.
inline constexpr uint32_t RepeatPeriodHours[8] = {1, 2, 4, 6, 8, 12, 24, 168};

// Hours of the period a code names, or 0 for codes 8..15 which name none.
inline constexpr uint32_t PeriodHoursOfCode(uint32_t periodCode) {
  return periodCode < 8 ? RepeatPeriodHours[periodCode] : 0;
}

// A packed 16-bit schedule time (bits 13-15 period code, bits 0-12 a fraction
// of that period in 1/8192) in whole seconds, rounded to nearest, halves up.
uint32_t UnpackScheduleTime(uint16_t packed);
