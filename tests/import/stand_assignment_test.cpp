// Stands held for whole visits: on the 24-hour clock, sized for the aircraft,
// never shared, and laid out beside the runway when the real ones run short.

#include "tools/import/stand_assignment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "import/ground_fixture.h"

namespace {

using namespace fgimport;

constexpr int64_t kHour = 3600;

Visit At(double fromHours, double untilHours, double radius = 18) {
  Visit v;
  v.from = static_cast<int64_t>(fromHours * kHour);
  v.until = static_cast<int64_t>(untilHours * kHour);
  v.need = StandNeed{radius, false, "jets", "gate", "TST"};
  return v;
}

TEST(StandAssignment, VisitsOverlapOnTheDaysCircle) {
  struct Case {
    Visit a, b;
    bool overlap;
  } cases[] = {
      {At(8, 9), At(9, 10), false},  // one leaves as the other comes
      {At(8, 9.5), At(9, 10), true},
      {At(22, 30), At(5, 6), true},  // overnight, seen the next morning
      {At(22, 30), At(6.5, 8), false},
      {At(22 + 24, 30 + 24), At(5, 6), true},  // the same visit a day later
      {At(1, 23), At(23.5, 24.5), false},
      {At(1, 23), At(22.5, 24.5), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisitsOverlap(c.a, c.b), c.overlap)
        << c.a.from << "-" << c.a.until << " " << c.b.from << "-" << c.b.until;
    EXPECT_EQ(VisitsOverlap(c.b, c.a), c.overlap);
  }
}

TEST(StandAssignment, StandsFitTheAircraft) {
  Stand stand;
  StandNeed jet{18, false, "jets", "gate", "TST"};
  EXPECT_TRUE(StandFits(stand, jet));  // nothing known: anything fits
  stand.radiusMetres = 12;
  EXPECT_FALSE(StandFits(stand, jet));
  stand.radiusMetres = 20;
  EXPECT_TRUE(StandFits(stand, jet));
  stand.classes = "turboprops|props";
  EXPECT_FALSE(StandFits(stand, jet));
  stand.classes = "heavy|jets";
  EXPECT_TRUE(StandFits(stand, jet));
  StandNeed heavy{30, true, "jets", "gate", "TST"};
  stand.radiusMetres = 40;
  stand.classes = "jets";
  EXPECT_FALSE(StandFits(stand, heavy));
  stand.classes = "";
  stand.type = "ga";
  EXPECT_FALSE(StandFits(stand, jet));
  stand.type = "mil-fighter";
  EXPECT_FALSE(StandFits(stand, jet));
  StandNeed light{6, false, "props", "ga", ""};
  stand.type = "ga";
  EXPECT_TRUE(StandFits(stand, light));
}

TEST(StandAssignment, NoTwoAircraftOnOneStandAtOnce) {
  import_fixtures::FixtureAirports airports;
  AirportGround hub = airports.Ground(import_fixtures::kHub);
  ASSERT_EQ(hub.stands.size(), 3u);
  // Stand 0 takes 20 m, stands 1 and 2 take 35 m.
  const std::vector<Visit> visits = {At(6, 9, 30), At(7, 8, 30), At(8.5, 12, 18), At(22, 24 + 6.5, 18),
                                     At(6, 7, 18)};
  const StandResult result = AssignStands(&hub, visits);
  EXPECT_EQ(result.generated, 0);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const Stand& stand = hub.stands[static_cast<std::size_t>(result.standOfVisit[i])];
    EXPECT_TRUE(StandFits(stand, visits[i].need)) << i;
    for (std::size_t j = 0; j < i; ++j) {
      if (VisitsOverlap(visits[i], visits[j])) {
        EXPECT_NE(result.standOfVisit[i], result.standOfVisit[j]) << i << " " << j;
      }
    }
  }
  // The overnight visit holds the small stand until 06:30, so the 06:00 visit goes elsewhere.
  EXPECT_EQ(result.standOfVisit[3], 0);
  EXPECT_NE(result.standOfVisit[4], 0);
  EXPECT_EQ(result.peak, 3);
}

TEST(StandAssignment, TheAirlinesOwnStandFirstAndRemoteStandsWhenShort) {
  import_fixtures::FixtureAirports airports;
  AirportGround spoke = airports.Ground(import_fixtures::kRampSpoke);
  ASSERT_EQ(spoke.stands.size(), 2u);
  const std::vector<Visit> visits = {At(6, 8), At(6.5, 8), At(7, 8), At(7.25, 8)};
  const StandResult result = AssignStands(&spoke, visits);
  EXPECT_EQ(result.standOfVisit[0], 0);  // A1 is kept for TST
  EXPECT_EQ(result.generated, 2);
  EXPECT_EQ(result.peak, 4);
  ASSERT_EQ(spoke.stands.size(), 4u);
  for (std::size_t s = 2; s < 4; ++s) {
    const Stand& remote = spoke.stands[s];
    EXPECT_TRUE(remote.generated);
    // Beside the runway, clear of it, and apart from each other.
    for (const RunwayUse& r : spoke.allRunways)
      EXPECT_GE(std::fabs(r.RightOf(remote.position)), r.widthFeet / 2 + 500);
  }
  EXPECT_GE(Distance(spoke.stands[2].position, spoke.stands[3].position), 200);
}

}  // namespace
