// Stands laid out by kinds of stand and the times they are free give, for any
// day of visits, what looking at every stand and every visit held there (and
// on the stands around) gives: the same stand for each visit, the same remote
// stands, the same peak.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "import/ground_fixture.h"
#include "tools/import/day_flights.h"
#include "tools/import/stand_assignment.h"

namespace {

using namespace fgimport;

constexpr int64_t kQuarter = 900;

// ---- The plain way, one stand and one held visit at a time ----

int64_t ModDay(int64_t t) { return ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; }

StandResult PlainAssign(AirportGround* ground, const std::vector<Visit>& visits) {
  StandResult result;
  result.standOfVisit.assign(visits.size(), -1);
  std::vector<std::size_t> order(visits.size());
  std::iota(order.begin(), order.end(), 0);
  auto acrossMidnight = [&](const Visit& v) { return ModDay(v.from) + (v.until - v.from) > kDaySeconds; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool wa = acrossMidnight(visits[a]), wb = acrossMidnight(visits[b]);
    if (wa != wb) return wa;
    return ModDay(visits[a].from) < ModDay(visits[b].from);
  });
  std::vector<std::size_t> placed;  // visits on their stands so far
  // Another aircraft at the same moment on this stand, or on one so near that the two overlap.
  auto taken = [&](std::size_t s, const Visit& visit) {
    return std::any_of(placed.begin(), placed.end(), [&](std::size_t other) {
      if (!VisitsOverlap(visits[other], visit)) return false;
      const std::size_t t = static_cast<std::size_t>(result.standOfVisit[other]);
      const double apart = Distance(ground->stands[s].position, ground->stands[t].position) / kFeetPerMetre;
      return t == s || !StandClear(apart, RadiusOn(ground->stands[s], visit.need),
                                   RadiusOn(ground->stands[t], visits[other].need));
    });
  };
  for (std::size_t v : order) {
    const Visit& visit = visits[v];
    int best = -1;
    double bestScore = 0;
    for (std::size_t s = 0; s < ground->stands.size(); ++s) {
      const Stand& stand = ground->stands[s];
      if (!StandFits(stand, visit.need)) continue;
      if (taken(s, visit)) continue;
      const double score = StandScore(stand, visit.need);
      if (best < 0 || score < bestScore) {
        best = static_cast<int>(s);
        bestScore = score;
      }
    }
    // Remote stands, passing over those next to a large aircraft (at most 16 tried).
    for (int tries = 1; best < 0; ++tries) {
      const int remote = ground->AddGeneratedStand(visit.need.radiusMetres);
      ++result.generated;
      if (tries == 16 || !taken(static_cast<std::size_t>(remote), visit)) best = remote;
    }
    result.standOfVisit[v] = best;
    placed.push_back(v);
  }
  std::vector<std::pair<int64_t, int>> events;
  for (const Visit& visit : visits) {
    const int64_t from = ModDay(visit.from), until = from + (visit.until - visit.from);
    events.push_back({from, 1});
    events.push_back({until, -1});
    events.push_back({from + kDaySeconds, 1});
    events.push_back({until + kDaySeconds, -1});
  }
  std::sort(events.begin(), events.end());
  int onGround = 0;
  for (auto& [time, change] : events) {
    onGround += change;
    if (time >= kDaySeconds && time < 2 * kDaySeconds) result.peak = std::max(result.peak, onGround);
  }
  return result;
}

// ---- Random airports and days ----

template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

const std::vector<double> kRadii = {0, 12, 18, 20, 35, 40, 39.6, 45, std::numeric_limits<double>::infinity()};

// Stands in rows `spacingFeet` apart each way (1,000 ft: none near another).
std::vector<Stand> RandomStands(std::mt19937& random, int count, double spacingFeet = 1000) {
  const std::vector<std::string> airlines = {"", "", "TST", "ABC,tst", "XYZ"};
  const std::vector<std::string> types = {"", "gate", "gate", "cargo", "ga", "mil-fighter", "misc"};
  const std::vector<std::string> classes = {"", "", "heavy|jets", "jets", "props|turboprops", "all"};
  std::vector<Stand> stands;
  for (int i = 0; i < count; ++i) {
    Stand stand;
    stand.name = "S" + std::to_string(i);
    stand.position = spacingFeet < 1000 ? LocalPoint{spacingFeet * (i % 6), 3000.0 + spacingFeet * (i / 6)}
                                        : LocalPoint{1000.0 * i, 3000.0};
    stand.radiusMetres = Pick(random, kRadii);
    stand.type = Pick(random, types);
    stand.classes = Pick(random, classes);
    stand.airlines = Pick(random, airlines);
    stand.generated = random() % 10 == 0;
    stands.push_back(stand);
  }
  return stands;
}

StandNeed RandomNeed(std::mt19937& random) {
  const std::vector<std::string> engines = {"jets", "jets", "turboprops", "props"};
  const std::vector<std::string> flightTypes = {"gate", "gate", "cargo", "ga"};
  const std::vector<std::string> airlines = {"TST", "ABC", "", "XYZ", "QQQ"};
  return StandNeed{Pick(random, kRadii), random() % 4 == 0, Pick(random, engines), Pick(random, flightTypes),
                   Pick(random, airlines)};
}

// Arrivals on quarter hours of any day or a second or two off them, so that
// many meet, touch or just miss; most
// visits within the day, some over midnight, some all day or longer, and a
// few of no length or less.
Visit RandomVisit(std::mt19937& random, const std::vector<StandNeed>& needs) {
  Visit visit;
  const int64_t day = std::uniform_int_distribution<int64_t>(-2, 2)(random);
  visit.from = day * kDaySeconds + std::uniform_int_distribution<int64_t>(0, 95)(random) * kQuarter;
  if (random() % 8 == 0) visit.from += std::uniform_int_distribution<int64_t>(-2, 2)(random);
  int64_t length = std::uniform_int_distribution<int64_t>(1, 24)(random) * kQuarter;
  switch (random() % 20) {
    case 0:
      length = kDaySeconds;
      break;
    case 1:
      length = kDaySeconds + kQuarter;
      break;
    case 2:
      length = 0;
      break;
    case 3:
      length = -kQuarter;
      break;
    case 4:
      length = std::uniform_int_distribution<int64_t>(1, 95)(random) * kQuarter;
      break;
    case 5:
      length = std::uniform_int_distribution<int64_t>(1, 3 * kQuarter)(random);
      break;
    default:
      break;
  }
  visit.until = visit.from + length;
  visit.need = Pick(random, needs);
  return visit;
}

void ExpectSame(const AirportGround& plainGround, const StandResult& plain, const AirportGround& ground,
                const StandResult& result, int round) {
  ASSERT_EQ(result.standOfVisit, plain.standOfVisit) << "round " << round;
  EXPECT_EQ(result.generated, plain.generated) << "round " << round;
  EXPECT_EQ(result.peak, plain.peak) << "round " << round;
  ASSERT_EQ(ground.stands.size(), plainGround.stands.size()) << "round " << round;
  for (std::size_t s = 0; s < ground.stands.size(); ++s) {
    const Stand& a = ground.stands[s];
    const Stand& b = plainGround.stands[s];
    EXPECT_EQ(a.name, b.name) << "round " << round << " stand " << s;
    EXPECT_EQ(a.radiusMetres, b.radiusMetres) << "round " << round << " stand " << s;
    EXPECT_EQ(a.generated, b.generated) << "round " << round << " stand " << s;
    EXPECT_EQ(a.position.x, b.position.x) << "round " << round << " stand " << s;
    EXPECT_EQ(a.position.y, b.position.y) << "round " << round << " stand " << s;
  }
}

// Up to 90 random visits of these aircraft at a copy of `ground`, assigned by
// the plain scan and by AssignStands and compared; gives AssignStands' result.
StandResult AssignedBothWays(AirportGround ground, const std::vector<StandNeed>& needs, std::mt19937& random,
                             int round) {
  std::vector<Visit> visits;
  const int count = std::uniform_int_distribution<int>(0, 90)(random);
  for (int i = 0; i < count; ++i) visits.push_back(RandomVisit(random, needs));
  AirportGround plainGround = ground;
  const StandResult plain = PlainAssign(&plainGround, visits);
  const StandResult result = AssignStands(&ground, visits);
  ExpectSame(plainGround, plain, ground, result, round);
  return result;
}

TEST(StandAssignmentScan, AnyDayGivesWhatTheStandByStandScanGives) {
  import_fixtures::FixtureAirports airports;
  const AirportGround spoke = airports.Ground(import_fixtures::kRampSpoke);
  int generatedRounds = 0, plentyRounds = 0;
  for (int round = 0; round < 480; ++round) {
    std::mt19937 random(static_cast<unsigned>(round));
    AirportGround ground = spoke;
    // From no stands at all (every visit on a remote stand) to more than enough.
    ground.stands = RandomStands(random, std::uniform_int_distribution<int>(0, 30)(random));
    ground.realStands = static_cast<int>(ground.stands.size());
    std::vector<StandNeed> needs;
    const int kindsOfAircraft = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < kindsOfAircraft; ++i) needs.push_back(RandomNeed(random));
    const StandResult result = AssignedBothWays(ground, needs, random, round);
    if (HasFatalFailure()) return;
    (result.generated > 0 ? generatedRounds : plentyRounds)++;
  }
  // Both airports short of stands and airports with enough were tried.
  EXPECT_GT(generatedRounds, 50);
  EXPECT_GT(plentyRounds, 50);
}

TEST(StandAssignmentScan, StandsCloserThanTheirAircraftAreWideAsTheScan) {
  // Aircraft of known sizes, as the importer gives them, on stands 18 to 61 m
  // apart: a neighbour's aircraft keeps a stand from being taken as its own
  // visit would, and remote stands beside each other hold two of the largest.
  import_fixtures::FixtureAirports airports;
  const AirportGround spoke = airports.Ground(import_fixtures::kRampSpoke);
  const std::vector<double> spacings = {60, 90, 120, 200};
  const std::vector<double> radii = {7, 12, 18, 20, 30, 35, 40, 45};
  int overlappingRounds = 0, generatedRounds = 0;
  for (int round = 0; round < 200; ++round) {
    std::mt19937 random(static_cast<unsigned>(5000 + round));
    AirportGround ground = spoke;
    ground.stands =
        RandomStands(random, std::uniform_int_distribution<int>(0, 30)(random), Pick(random, spacings));
    ground.realStands = static_cast<int>(ground.stands.size());
    std::vector<StandNeed> needs;
    const int kindsOfAircraft = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < kindsOfAircraft; ++i) {
      StandNeed need = RandomNeed(random);
      need.radiusMetres = Pick(random, radii);
      needs.push_back(need);
    }
    const StandResult result = AssignedBothWays(ground, needs, random, round);
    if (HasFatalFailure()) return;
    if (result.overlappingPairs > 0) ++overlappingRounds;
    if (result.generated > 0) ++generatedRounds;
  }
  EXPECT_GT(overlappingRounds, 50);
  EXPECT_GT(generatedRounds, 50);
}

TEST(StandAssignmentScan, ManyVisitsOfOneKindAtTheSameSecondsAsTheScan) {
  // Many aircraft of one pool at the few stands of one airline: arrivals that
  // meet, touch and leave at the same moments, and remote stands for the rest.
  import_fixtures::FixtureAirports airports;
  const AirportGround spoke = airports.Ground(import_fixtures::kRampSpoke);
  for (int round = 0; round < 20; ++round) {
    std::mt19937 random(static_cast<unsigned>(1000 + round));
    AirportGround ground = spoke;
    const StandNeed need{18, false, "jets", "gate", "TST"};
    std::vector<Visit> visits;
    for (int i = 0; i < 600; ++i) {
      Visit visit = RandomVisit(random, {need});
      visit.until = visit.from + (visit.until - visit.from) % (6 * kQuarter);
      visits.push_back(visit);
    }
    AirportGround plainGround = ground;
    const StandResult plain = PlainAssign(&plainGround, visits);
    const StandResult result = AssignStands(&ground, visits);
    ExpectSame(plainGround, plain, ground, result, round);
    if (HasFatalFailure()) return;
  }
}

TEST(StandAssignmentScan, TwentyThousandVisitsOfOnePoolAtOneAirport) {
  import_fixtures::FixtureAirports airports;
  AirportGround ground = airports.Ground(import_fixtures::kRampSpoke);
  std::mt19937 random(7);
  ground.stands = RandomStands(random, 0);
  for (int i = 0; i < 400; ++i) {
    Stand stand;
    stand.name = "G" + std::to_string(i);
    stand.position = {500.0 * i, 4000.0};
    stand.radiusMetres = 20 + i % 3;
    stand.type = "gate";
    ground.stands.push_back(stand);
  }
  ground.realStands = static_cast<int>(ground.stands.size());
  const StandNeed need{18, false, "jets", "gate", "TST"};
  std::vector<Visit> visits;
  for (int i = 0; i < 20000; ++i) {
    Visit visit;
    visit.from = std::uniform_int_distribution<int64_t>(0, kDaySeconds - 1)(random);
    visit.until = visit.from + std::uniform_int_distribution<int64_t>(600, 3 * 3600)(random);
    visit.need = need;
    visits.push_back(visit);
  }
  const StandResult result = AssignStands(&ground, visits);
  // Never two at once on one stand: each stand's visits, by arrival, each
  // leave before the next comes (the one over midnight checked against all).
  std::vector<std::vector<std::size_t>> onStand(ground.stands.size());
  for (std::size_t v = 0; v < visits.size(); ++v) {
    ASSERT_GE(result.standOfVisit[v], 0);
    onStand[static_cast<std::size_t>(result.standOfVisit[v])].push_back(v);
  }
  for (std::vector<std::size_t>& held : onStand) {
    std::sort(held.begin(), held.end(),
              [&](std::size_t a, std::size_t b) { return ModDay(visits[a].from) < ModDay(visits[b].from); });
    for (std::size_t i = 1; i < held.size(); ++i) {
      EXPECT_FALSE(VisitsOverlap(visits[held[i - 1]], visits[held[i]])) << held[i - 1] << " " << held[i];
    }
    if (held.size() > 2) {
      EXPECT_FALSE(VisitsOverlap(visits[held.front()], visits[held.back()]));
    }
  }
  EXPECT_EQ(result.generated, static_cast<int>(ground.stands.size()) - 400);
  EXPECT_LE(result.peak, static_cast<int>(ground.stands.size()));
}

}  // namespace
