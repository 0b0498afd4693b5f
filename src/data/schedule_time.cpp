#include "data/schedule_time.h"

uint32_t UnpackScheduleTime(uint16_t packed) {
  const uint32_t periodCode = static_cast<uint32_t>(packed >> 13) & 0x7u;
  const int64_t periodSeconds = static_cast<int64_t>(RepeatPeriodHours[periodCode]) * 3600;
  const int64_t fraction = packed & 0x1FFF;
  return static_cast<uint32_t>((fraction * periodSeconds + 4096) / 8192);
}
