#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wt {

// Clock texts of schedule times and times of day, for the tools and the
// simulated host: written by the dumps' own FormatHoursMinutes, read back by
// one parser.

// "HH:MM:SS" (or "HH:MM" without seconds) of seconds, hours not reduced
// modulo 24 and at least two digits: a 168-hour period runs up to 167:59:59.
std::string ClockText(uint32_t seconds, bool withSeconds = true);

// Seconds of "H:MM", "HH:MM" or "HH:MM:SS" (one to three digits of hours up to
// maxHours, two digits each of minutes and seconds up to 59); nothing for any
// other text.
std::optional<uint32_t> ParseClockText(std::string_view text, uint32_t maxHours);

}  // namespace wt
