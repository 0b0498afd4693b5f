// Positioning legs: where a day does not close, and where a stay across the
// plug-in's midnight would not come back to where its arriving leg came from.

#include "tools/import/hidden_legs.h"

#include <gtest/gtest.h>

namespace {

using namespace fgimport;

constexpr int64_t kHour = 3600;

CircuitLeg Leg(const char* from, const char* to, double departHours, double arriveHours) {
  return CircuitLeg{
      from,  to, static_cast<int64_t>(departHours * kHour), static_cast<int64_t>(arriveHours * kHour),
      false, -1};
}

// "A-B" per leg, "A-B*" for a positioning leg.
std::vector<std::string> Route(const std::vector<CircuitLeg>& legs) {
  std::vector<std::string> out;
  for (const CircuitLeg& l : legs) out.push_back(l.from + "-" + l.to + (l.positioning ? "*" : ""));
  return out;
}

TEST(HiddenLegs, WhereTheyAreNeeded) {
  struct Case {
    const char* name;
    std::vector<CircuitLeg> day;
    std::vector<std::string> route;
  } cases[] = {
      {"out and back, overnight at home coming back",
       {Leg("HUB", "SPK", 6, 7), Leg("SPK", "HUB", 8, 9)},
       {"HUB-SPK", "SPK-HUB"}},
      {"overnight at home after another spoke: out to it and back",
       {Leg("HUB", "SPK", 6, 7), Leg("SPK", "HUB", 8, 9), Leg("HUB", "OTH", 10, 11),
        Leg("OTH", "HUB", 12, 13)},
       {"HUB-SPK", "SPK-HUB", "HUB-OTH", "OTH-HUB", "HUB-OTH*", "OTH-HUB*"}},
      {"a day ending away, landing after midnight: straight back",
       {Leg("HUB", "SPK", 20, 20.8), Leg("SPK", "OTH", 23.5, 24.7)},
       {"HUB-SPK", "SPK-OTH", "OTH-HUB*"}},
      {"a day ending away with a stay across midnight: by where it came from",
       {Leg("HUB", "SPK", 6, 7), Leg("SPK", "OTH", 20, 21)},
       {"HUB-SPK", "SPK-OTH", "OTH-SPK*", "SPK-HUB*"}},
      {"a departure whose climb-out crosses midnight: from where it goes",
       {Leg("HUB", "SPK", 6, 7), Leg("SPK", "OTH", 23.8, 24.6), Leg("OTH", "HUB", 26, 27)},
       {"HUB-SPK", "SPK-OTH*", "OTH-SPK*", "SPK-OTH", "OTH-HUB"}},
      {"the same, coming back",
       {Leg("HUB", "SPK", 6, 7), Leg("SPK", "HUB", 23.8, 24.6)},
       {"HUB-SPK", "SPK-HUB"}},
  };
  for (const Case& c : cases) {
    const std::vector<CircuitLeg> legs = CloseCircuit(c.day);
    EXPECT_EQ(Route(legs), c.route) << c.name;
    // Real legs keep their times and their index; positioning legs end as the next real leg departs.
    int real = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
      const CircuitLeg& leg = legs[i];
      if (!leg.positioning) {
        EXPECT_EQ(leg.real, real) << c.name;
        EXPECT_EQ(leg.depart, c.day[static_cast<std::size_t>(real)].depart) << c.name;
        ++real;
        continue;
      }
      EXPECT_EQ(leg.arrive - leg.depart, kPositioningStepSeconds) << c.name;
      const CircuitLeg& next = legs[(i + 1) % legs.size()];
      const int64_t nextDepart = next.depart + (i + 1 == legs.size() ? 86400 : 0);
      // A break lands at the departure; a day closing elsewhere lands 16 minutes before it.
      std::size_t before = i;
      while (legs[before].positioning) --before;
      const int64_t lead = legs[before].to != next.from ? kClosingLeadSeconds : 0;
      EXPECT_EQ(nextDepart - leg.arrive, next.positioning ? kPositioningStepSeconds : lead) << c.name;
      const CircuitLeg& previous = legs[i - 1];
      EXPECT_GT(leg.depart, previous.arrive) << c.name;
    }
  }
}

}  // namespace
