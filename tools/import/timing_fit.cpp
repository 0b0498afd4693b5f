/*
 * Turns leg distances and times into one cruise speed in knots, then uses such a speed to time the
 * end of a leg's cruise and bound its arrival. Misfits in seconds are tallied separately, in a
 * histogram plus a short list of the largest.
 */
#include "tools/import/timing_fit.h"

#include <algorithm>
#include <cmath>

namespace fgimport {

double CruiseEndSeconds(double distanceNm, int knots) {
  // The plug-in's speed in feet per second is a float; it flies speed / 6077 nm a second.
  const double feetPerSecond = static_cast<float>(knots * 6077.0 / 3600.0);
  // Divides by the speed, so knots must not be zero; FitCruiseKnots returns at least 60.
  return kGroundAllowanceSeconds + distanceNm * 6077.0 / feetPerSecond;
}

int FitCruiseKnots(const std::vector<LegFit>& legs, int typeKnots) {
  double distance = 0, seconds = 0;
  for (const LegFit& leg : legs) {
    const double cruise = static_cast<double>(leg.targetArrive - leg.depart - kGroundAllowanceSeconds);
    // Legs with under a minute of cruise would distort the totals; if none remain, typeKnots is
    // used.
    if (cruise < 60 || leg.distanceNm <= 0) continue;
    distance += leg.distanceNm;
    seconds += cruise;
  }
  // Long legs weigh more: 300 nm in 3000 s and 700 nm in 5000 s give 450 knots.
  double knots = seconds > 0 ? distance / seconds * 3600.0 : typeKnots;
  knots = std::clamp(knots, typeKnots * 0.6, typeKnots * 1.1);
  return std::max(60, static_cast<int>(std::lround(knots / 10.0)) * 10);
}

int64_t FittedArrival(const LegFit& leg, int knots) {
  const int64_t end =
      leg.depart + static_cast<int64_t>(std::llround(CruiseEndSeconds(leg.distanceNm, knots)));
  const int64_t earliest = leg.depart + 60;
  // The outer max lets the 60 s minimum win even over latestArrive.
  return std::max(earliest, std::min(end, leg.latestArrive));
}

void MisfitDistribution::Add(const Misfit& misfit, std::size_t keep) {
  const double s = misfit.seconds;
  const int bin = s <= -600 ? 0 : s <= -120 ? 1 : s <= -30 ? 2 : s < 30 ? 3 : s < 120 ? 4 : s < 600 ? 5 : 6;
  ++counts[bin];
  ++total;
  if (std::fabs(s) < 30) return;
  worst.push_back(misfit);
  std::sort(worst.begin(), worst.end(),
            [](const Misfit& a, const Misfit& b) { return std::fabs(a.seconds) > std::fabs(b.seconds); });
  // Cutting after the sort drops the smallest misfits.
  if (worst.size() > keep) worst.resize(keep);
}

const char* MisfitDistribution::BinLabel(int bin) {
  static const char* kLabels[kBins] = {
      "cruise ends 10 min or more before the arrival", "cruise ends 2-10 min before the arrival",
      "cruise ends 30 s-2 min before the arrival",     "cruise ends within 30 s of the arrival",
      "cruise ends 30 s-2 min after the arrival",      "cruise ends 2-10 min after the arrival",
      "cruise ends 10 min or more after the arrival"};
  return kLabels[bin];
}

}  // namespace fgimport
