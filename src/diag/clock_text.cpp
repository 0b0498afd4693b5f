/*
 * Turns seconds into clock text through FormatHoursMinutes and reads such text back by splitting
 * it at its first two colons and checking each piece as digits.
 */
#include "diag/clock_text.h"

#include "diag/dumps.h"

namespace wt {

namespace {

// Digits only, between minDigits and maxDigits of them.
std::optional<uint32_t> Digits(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
  // The length limit also rules out overflow: callers allow at most three digits, so value never
  // passes 999.
  if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

}  // namespace

std::string ClockText(uint32_t seconds, bool withSeconds) {
  char text[kHoursMinutesBufferSize];
  FormatHoursMinutes(seconds, text, sizeof text, withSeconds ? 1 : 0);
  return text;
}

std::optional<uint32_t> ParseClockText(std::string_view text, uint32_t maxHours) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  const auto hours = Digits(text.substr(0, first), 1, 3);
  const std::string_view minuteText =
      second == std::string_view::npos ? text.substr(first + 1) : text.substr(first + 1, second - first - 1);
  const auto minutes = Digits(minuteText, 2, 2);
  std::optional<uint32_t> seconds = 0;
  // A third colon stays inside this piece, where Digits rejects it. Without a second colon the
  // seconds remain 0.
  if (second != std::string_view::npos) seconds = Digits(text.substr(second + 1), 2, 2);
  if (!hours || !minutes || !seconds || *hours > maxHours || *minutes > 59 || *seconds > 59)
    return std::nullopt;
  // "1:02:03" gives 3600 + 120 + 3 = 3723.
  return *hours * 3600 + *minutes * 60 + *seconds;
}

}  // namespace wt
