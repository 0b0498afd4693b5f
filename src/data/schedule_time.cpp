/*
 * Converts between packed schedule times and whole seconds. The products need 64 bits: 604800
 * seconds of the longest period times 8192 exceeds 32.
 */
#include "data/schedule_time.h"

namespace wt {

uint32_t UnpackScheduleTime(uint16_t packed) {
  const int64_t periodSeconds = PeriodSecondsOfCode(ScheduleTimeCode(packed));
  const int64_t fraction = ScheduleTimeFraction(packed);
  return static_cast<uint32_t>((fraction * periodSeconds + kScheduleTimeSteps / 2) / kScheduleTimeSteps);
}

uint16_t PackScheduleTime(int64_t seconds, uint32_t periodCode) {
  const uint32_t code = periodCode & kScheduleTimeCodeMask;
  const int64_t period = PeriodSecondsOfCode(code);
  int64_t within = seconds % period;
  // The remainder keeps the sign of seconds: -60 in a one-hour period becomes 3540.
  if (within < 0) within += period;
  // The nearest fraction, halves up, in integers: (within x 8192 + period / 2) / period.
  const int64_t fraction = (within * kScheduleTimeSteps + period / 2) / period;
  // Second 604799 of the 168-hour period rounds to 8192, which wraps to fraction 0.
  return MakeScheduleTime(code, static_cast<uint32_t>(fraction % kScheduleTimeSteps));
}

}  // namespace wt
