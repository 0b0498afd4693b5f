// Stands held for whole visits: on the 24-hour clock, sized for the aircraft,
// never shared, never next to an aircraft they would overlap, and laid out
// beside the runway when the real ones run short.

#include "tools/import/stand_assignment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "import/ground_fixture.h"
#include "tools/import/local_frame.h"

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

// The spoke's ground with only these stands, `apartMetres` east of each other.
AirportGround TwoStands(double apartMetres, double standRadius, const std::string& firstAirline = "") {
  import_fixtures::FixtureAirports airports;
  AirportGround ground = airports.Ground(import_fixtures::kRampSpoke);
  ground.stands.clear();
  for (int i = 0; i < 2; ++i) {
    Stand stand;
    stand.name = "S" + std::to_string(i + 1);
    stand.position = {2000.0 + i * apartMetres * kFeetPerMetre, 3000.0};
    stand.radiusMetres = standRadius;
    stand.type = "gate";
    ground.stands.push_back(stand);
  }
  ground.stands[0].airlines = firstAirline;
  ground.realStands = 2;
  return ground;
}

TEST(StandAssignment, TwoOverlappingStandsAreNeverInUseAtOnce) {
  // Stands 27 m apart, each for aircraft up to 54 m across the wings' half:
  // S1 kept for TST, S2 for anyone.
  AirportGround ground = TwoStands(27, 54, "TST");
  std::vector<Visit> visits = {At(6, 9), At(7, 8), At(9, 11), At(8.5, 10)};
  visits[1].need.airline = "XYZ";  // at once with the first: S2, but for the aircraft on S1
  visits[2].need.airline = "XYZ";  // after the first has left
  const StandResult result = AssignStands(&ground, visits);
  EXPECT_EQ(result.overlappingPairs, 1);
  EXPECT_EQ(result.standOfVisit[0], 0);
  EXPECT_GE(result.standOfVisit[1], 2);  // remote
  EXPECT_EQ(result.standOfVisit[2], 1);  // S2 once S1 is empty
  // 08:30 to 10:00 meets the first on S1 and the third on S2: remote, as the second has left.
  EXPECT_EQ(result.standOfVisit[3], result.standOfVisit[1]);
  EXPECT_EQ(result.generated, 1);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const bool bothReal = result.standOfVisit[i] < 2 && result.standOfVisit[j] < 2;
      EXPECT_FALSE(bothReal && VisitsOverlap(visits[i], visits[j])) << i << " " << j;
    }
  }
  // No two aircraft stood at once within reach of each other.
  EXPECT_EQ(result.closestApartMetres, -1);
  // With the second a smaller aircraft those two clear each other (the first
  // one's wingtip 10 cm from the second's), the fourth still not.
  ground = TwoStands(30.1, 54, "TST");
  visits[1].need.radiusMetres = 12;
  const StandResult apart = AssignStands(&ground, visits);
  EXPECT_EQ(apart.standOfVisit, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(apart.generated, 1);
  EXPECT_NEAR(apart.closestApartMetres, 30.1, 1e-6);
}

TEST(StandAssignment, AircraftOnStandsCloseTogetherByTheirSizes) {
  // Two stands of this radius this far apart, and two aircraft on the ground
  // at once: both on the two stands, or the second on a remote stand.
  struct Case {
    double apart, standRadius, firstRadius, secondRadius;
    bool bothOnTheStands;
  } cases[] = {
      {36.1, 20, 18, 18, true},  // wingtips 10 cm apart
      {35.9, 20, 18, 18, false},
      {30.1, 20, 12, 18, true},  // a smaller one beside
      {29.9, 20, 12, 18, false},
      {27, 54, 12, 12, true},   // the aircraft's sizes count, not the largest the stands take
      {27, 54, 0, 12, false},   // of unknown size: as large as its stand takes
      {108.1, 54, 0, 0, true},  // both unknown: the stands' circles
      {107.9, 54, 0, 0, false},
      {0, 20, 18, 18, false},  // one stand drawn twice
  };
  for (const Case& c : cases) {
    AirportGround ground = TwoStands(c.apart, c.standRadius);
    const std::vector<Visit> visits = {At(6, 9, c.firstRadius), At(7, 8, c.secondRadius)};
    const StandResult result = AssignStands(&ground, visits);
    EXPECT_EQ(result.generated == 0, c.bothOnTheStands)
        << c.apart << " m, " << c.firstRadius << " and " << c.secondRadius;
    EXPECT_EQ(StandClear(c.apart, RadiusOn(ground.stands[0], visits[0].need),
                         RadiusOn(ground.stands[1], visits[1].need)),
              c.bothOnTheStands);
  }
}

TEST(StandAssignment, OverlappingPairsOfRealStands) {
  // By the largest aircraft each stand takes; remote stands are not counted.
  struct Case {
    double apart, standRadius;
    int pairs;
  } cases[] = {{27, 54, 1}, {108.1, 54, 0}, {107.9, 54, 1}, {27, 0, 0}};
  for (const Case& c : cases) {
    AirportGround ground = TwoStands(c.apart, c.standRadius);
    EXPECT_EQ(OverlappingStandPairs(ground), c.pairs) << c.apart << " m, " << c.standRadius;
    ground.realStands = 1;
    EXPECT_EQ(OverlappingStandPairs(ground), 0);
  }
}

}  // namespace
