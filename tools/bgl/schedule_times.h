#pragma once

// Packed schedule times as the compiler writes them: a 16-bit word with the
// period code in bits 13-15 and the nearest 1/8192 of the period in bits 0-12.

#include <cstdint>
#include <string>

namespace schedule {

// Seconds in the period of a code (0..7).
uint32_t PeriodSecondsOfCode(uint8_t periodCode);
// The nearest packed time to seconds, taken modulo the period, so the end of
// the period packs as its start.
uint16_t PackPeriodTime(int64_t seconds, uint8_t periodCode);
// The seconds the plug-in reads from a packed time (nearest second, halves up).
uint32_t UnpackedSeconds(uint16_t packed);
// "HH:MM:SS", hours counted on past 23.
std::string FormatClockTime(uint32_t seconds);

}  // namespace schedule
