#pragma once

#include <cstdint>

#include "data/units.h"

namespace wt {

// Packed schedule times: a 16-bit word with a period code in bits 13-15 and a
// fraction of that period in 1/8192 in bits 0-12.

// Repeat periods of a schedule, indexed by a period code.
inline constexpr uint32_t RepeatPeriodHours[8] = {1, 2, 4, 6, 8, 12, 24, 168};
inline constexpr uint32_t kPeriodCodeCount = 8;

inline constexpr uint32_t kScheduleTimeCodeShift = 13;
inline constexpr uint32_t kScheduleTimeCodeMask = 0x7u;
inline constexpr uint32_t kScheduleTimeFractionMask = 0x1FFFu;
// The fractions of a period that a packed time can name.
inline constexpr uint32_t kScheduleTimeSteps = kScheduleTimeFractionMask + 1;

// Hours of the period a code names, or 0 for codes 8..15 which name none.
inline constexpr uint32_t PeriodHoursOfCode(uint32_t periodCode) {
  return periodCode < kPeriodCodeCount ? RepeatPeriodHours[periodCode] : 0;
}

// Seconds of the period a code names, or 0 for codes 8..15.
// Seconds in a repeat period of periodHours hours (wrapping, as every schedule time).
inline constexpr uint32_t PeriodSeconds(uint32_t periodHours) { return periodHours * kSecondsPerHour; }

inline constexpr uint32_t PeriodSecondsOfCode(uint32_t periodCode) {
  return PeriodSeconds(PeriodHoursOfCode(periodCode));
}

// The code of a period of `hours`, or -1 when no code names it.
inline constexpr int PeriodCodeOfHours(uint32_t hours) {
  for (uint32_t code = 0; code < kPeriodCodeCount; ++code) {
    if (RepeatPeriodHours[code] == hours) return static_cast<int>(code);
  }
  return -1;
}

// The period code a packed time carries (bits 13-15).
inline constexpr uint32_t ScheduleTimeCode(uint16_t packed) {
  return (static_cast<uint32_t>(packed) >> kScheduleTimeCodeShift) & kScheduleTimeCodeMask;
}

// The fraction a packed time carries (bits 0-12), in 1/8192 of its period.
inline constexpr uint32_t ScheduleTimeFraction(uint16_t packed) { return packed & kScheduleTimeFractionMask; }

// The packed time of a code and a fraction (taken modulo 8192).
inline constexpr uint16_t MakeScheduleTime(uint32_t periodCode, uint32_t fraction) {
  return static_cast<uint16_t>(((periodCode & kScheduleTimeCodeMask) << kScheduleTimeCodeShift) |
                               (fraction & kScheduleTimeFractionMask));
}

// A packed 16-bit schedule time in whole seconds within its period, rounded
// to nearest, halves up: (f x period + 4096) / 8192.
uint32_t UnpackScheduleTime(uint16_t packed);

// The packed time nearest to `seconds` (halves up) in the period of
// periodCode (0..7). Seconds are taken modulo the period, so the end of a
// period packs as its start, fraction 0.
uint16_t PackScheduleTime(int64_t seconds, uint32_t periodCode);

}  // namespace wt
