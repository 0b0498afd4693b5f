/*
 * Compares when a leg's cruise ends with when its arrival is scheduled, and words the mismatch.
 * TimeLeg puts both on one scale, seconds after the departure, so that their difference, the
 * slack, has a meaningful sign. DescribeTiming picks its wording by that sign and turns the
 * seconds back into clock times within the period.
 */
#include "tools/bgl/leg_timing.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "data/units.h"
#include "diag/clock_text.h"
#include "motion/route_geometry.h"

using namespace wt;

namespace schedule {
namespace {

// "20 min", "6 min 10 s", "45 s".
std::string Duration(double seconds) {
  // Written as a negated comparison so that NaN fails it too; infinities and values too large for
  // lround also stop here. The sign is dropped because the callers say "before" themselves.
  if (!(std::fabs(seconds) < 1e9)) return "far too long";
  const long total = std::lround(std::fabs(seconds));
  const long minutes = total / 60;
  const long rest = total % 60;
  if (minutes == 0) return std::to_string(rest) + " s";
  return std::to_string(minutes) + " min" + (rest != 0 ? " " + std::to_string(rest) + " s" : "");
}

// A time within the period to the nearest minute, as a designer writes it.
std::string ClockOf(double secondsInPeriod, uint32_t period) {
  if (!std::isfinite(secondsInPeriod) || period == 0) return "never";
  // Rounding comes before the wrap: in a 24-hour period 86390 s rounds to 86400 and becomes 0, not
  // 24:00. fmod keeps the sign of its dividend, hence the correction after it.
  double t = std::fmod(std::round(secondsInPeriod / 60.0) * 60.0, period);
  if (t < 0) t += period;
  return ClockText(static_cast<uint32_t>(t) % period, false);
}

std::string Miles(double nm) { return fmt::format("{:.0f} nm", nm); }

}  // namespace

bool LegTiming::OutsideTolerance() const { return std::fabs(Slack()) > kArrivalToleranceSeconds; }

LegTiming TimeLeg(double distanceNm, float cruiseSpeed, uint32_t departSeconds, uint32_t arriveSeconds,
                  uint32_t periodSeconds) {
  LegTiming timing;
  timing.distanceNm = distanceNm;
  const double milesPerSecond = static_cast<double>(cruiseSpeed) / kFeetPerNauticalMile;
  // Without a speed the cruise never ends: the slack is minus infinity, which is outside the
  // tolerance, and ClockOf prints "never".
  timing.cruiseEndSeconds =
      kGroundAllowanceSeconds + (milesPerSecond > 0 ? distanceNm / milesPerSecond : HUGE_VAL);
  // An arrival earlier than the departure belongs to the next period: 84600 to 1200 in a period of
  // 86400 gives 3000 s. The sum is taken in 64 bits so that it cannot wrap.
  uint64_t scheduled = arriveSeconds >= departSeconds
                           ? arriveSeconds - departSeconds
                           : uint64_t{arriveSeconds} + periodSeconds - departSeconds;
  timing.scheduledSeconds = static_cast<double>(scheduled);
  return timing;
}

TimingText DescribeTiming(const LegTiming& timing, uint32_t departSeconds, uint32_t arriveSeconds,
                          uint32_t periodSeconds, uint32_t cruiseKnots, const std::string& from,
                          const std::string& to, uint32_t flightLevel) {
  const std::string cruise = "the cruise of " + Miles(timing.distanceNm) + " at " +
                             std::to_string(cruiseKnots) + " kt (from 900 s after the departure " +
                             ClockOf(departSeconds, periodSeconds) + ")";
  const std::string reach = ClockOf(departSeconds + timing.cruiseEndSeconds, periodSeconds);
  const std::string arrival = ClockOf(arriveSeconds, periodSeconds);
  const std::string advice = "; schedule the arrival at about " + reach;
  TimingText text;
  if (timing.Slack() > 0) {
    text.problem = cruise + " reaches " + to + " at " + reach + ", " + Duration(timing.Slack()) +
                   " before the scheduled arrival " + arrival + advice;
    const std::string level = fmt::format("FL{:03}", flightLevel);
    text.effect = "the aircraft flies on past " + to + ", and a rebuild puts it back over " + from + " at " +
                  level + " until " + arrival;
  } else {
    text.problem = "the scheduled arrival " + arrival + " comes " + Duration(timing.Slack()) + " before " +
                   cruise + " reaches " + to + " at " + reach + advice;
    // Knots over 3600 are miles per second: 600 s short at 450 kt is 75 nm. fmin caps this at the
    // whole leg, and also returns the leg's distance when infinite slack times 0 kt gives NaN.
    const double milesShort = -timing.Slack() * cruiseKnots / 3600.0;
    text.effect = "the arrival starts " + Miles(std::fmin(milesShort, timing.distanceNm)) + " short of " +
                  to + " and the aircraft jumps onto the approach";
  }
  return text;
}

}  // namespace schedule
