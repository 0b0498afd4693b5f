#include "tools/import/hidden_legs.h"

#include "tools/import/day_flights.h"

namespace fgimport {
namespace {

// Whether a midnight of the plug-in's clock falls after `arrive` and before `until`.
bool AcrossMidnight(int64_t arrive, int64_t until) {
  const int64_t nextMidnight = (arrive / kDaySeconds + 1) * kDaySeconds;
  return arrive >= 0 && nextMidnight < until;
}

}  // namespace

std::vector<CircuitLeg> CloseCircuit(const std::vector<CircuitLeg>& real) {
  std::vector<CircuitLeg> out;
  const std::size_t n = real.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(real[i]);
    out.back().real = static_cast<int>(i);
    const CircuitLeg& arriving = real[i];
    const bool wraps = i + 1 == n;
    const CircuitLeg& next = real[wraps ? 0 : i + 1];
    const int64_t nextDepart = next.depart + (wraps ? kDaySeconds : 0);
    const std::string& here = arriving.to;
    const std::string& there = next.from;  // where the next leg leaves from
    const bool comesBack = next.to == arriving.from;
    const bool closing = here != there;
    if (!closing && (comesBack || !AcrossMidnight(arriving.arrive, nextDepart + kWindowAfterDeparture)))
      continue;
    // The last positioning leg lands at the departure (a break) or well before it (closing).
    const int64_t lastArrive = closing ? nextDepart - kClosingLeadSeconds : nextDepart;
    // Waypoints of the unseen flight from here to there.
    std::vector<std::string> stops{here};
    auto visit = [&stops](const std::string& code) {
      if (stops.back() != code) stops.push_back(code);
    };
    // The arriving leg's window lasts to the last arrival: across midnight it must
    // go back to where that leg came from.
    if (AcrossMidnight(arriving.arrive, lastArrive)) visit(arriving.from);
    // The last positioning leg's window holds the departure: across midnight it
    // must come from where the next leg goes.
    if (AcrossMidnight(lastArrive - 1, nextDepart + kWindowAfterDeparture)) visit(next.to);
    visit(there);
    if (stops.size() == 1) {
      // Back where it stands: fly out and back.
      visit(arriving.from);
      visit(there);
    }
    const int64_t legs = static_cast<int64_t>(stops.size()) - 1;
    for (int64_t k = 0; k < legs; ++k) {
      CircuitLeg hidden;
      hidden.from = stops[static_cast<std::size_t>(k)];
      hidden.to = stops[static_cast<std::size_t>(k + 1)];
      hidden.arrive = lastArrive - 2 * kPositioningStepSeconds * (legs - 1 - k);
      hidden.depart = hidden.arrive - kPositioningStepSeconds;
      hidden.positioning = true;
      out.push_back(hidden);
    }
  }
  return out;
}

}  // namespace fgimport
