/*
 * Checks the geometry and lookups that prepare a slot's route: course and distance between two
 * points, the point reached by flying them, elevations, coordinates, and the aircraft's speed and
 * title. Angles are in radians and distances in nautical miles, 60 to a degree of arc. Courses lie
 * above 0 and up to 2 pi, so due north is 2 pi. CourseAndDistance and DestinationPoint are also
 * run one after the other, as each should undo the other. The last test feeds converted raw
 * coordinates to SetupRoute.
 */
#include "motion/route_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/coordinates.h"
#include "data/record_lookup.h"
#include "motion/traffic_slot.h"

using namespace wt;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

// Lets the case tables be written in degrees although the functions take radians.
LatLon Deg(double latDeg, double lonDeg) { return LatLon{latDeg * kDeg, lonDeg * kDeg}; }

struct CourseCase {
  const char* name;
  LatLon from;
  LatLon to;
  double distanceNm;
  double courseRad;
};

TEST(CourseAndDistance, CoursesAndDistancesOfKnownRoutes) {
  const CourseCase cases[] = {
      {"due north", Deg(10, 20), Deg(12, 20), 120.0, 2 * kPi},
      {"due south", Deg(12, 20), Deg(10, 20), 120.0, kPi},
      {"due east on the equator", Deg(0, 20), Deg(0, 22), 120.0, kPi / 2},
      {"due west on the equator", Deg(0, 22), Deg(0, 20), 120.0, 3 * kPi / 2},
      {"east across the 180-degree meridian", Deg(0, 179), Deg(0, -179), 120.0, kPi / 2},
      {"from the North Pole", Deg(90, 0), Deg(0, 40), 90 * 60.0, kPi},
      {"from the South Pole", Deg(-90, 0), Deg(0, 40), 90 * 60.0, 2 * kPi},
      // sin^2 + cos^2 comes out exactly 1 here: 0 / 0 clamps to -1, acos gives pi.
      {"coincident points", LatLon{0.7, 0.3}, LatLon{0.7, 0.3}, 0.0, kPi},
      // h is exactly 1 but the quotient is +infinity, which clamps to 1: the steps give 2 pi.
      {"a hair north, h exactly 1", LatLon{0.0, 0.0}, LatLon{1e-9, 0.0}, 0.0, 2 * kPi},
      // A quarter circle leaving the equator north-east.
      {"north-east quadrant", Deg(0, 0), Deg(45, 90), 90 * 60.0, kPi / 4},
  };
  for (const CourseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither -1 can be a correct result, so an output left unwritten fails even where 0 nm is
    // expected.
    double distance = -1.0;
    double course = -1.0;
    CourseAndDistance(c.from, c.to, &distance, &course);
    EXPECT_NEAR(distance, c.distanceNm, 1e-6);
    // acos near 1 leaves a residue of a few 1e-7 rad on meridians.
    EXPECT_NEAR(course, c.courseRad, 1e-6);
  }
}

TEST(CourseAndDistance, CourseAlwaysInZeroToTwoPi) {
  for (double lat = -80; lat <= 80; lat += 20) {
    // The first longitude, -170, is the meridian opposite the start at 10 E. With latitude 0 the
    // two points are exact antipodes, the longest distance possible.
    for (double bearingLon = -170; bearingLon <= 170; bearingLon += 35) {
      double distance = 0.0;
      double course = 0.0;
      CourseAndDistance(Deg(lat, 10), Deg(-lat / 2, bearingLon), &distance, &course);
      // Strictly above 0, since north is reported as 2 pi and not as 0.
      EXPECT_GT(course, 0.0);
      EXPECT_LE(course, 2 * kPi);
      EXPECT_GE(distance, 0.0);
      // Half a circle is 10800 nm; the small slack allows for rounding at the antipodes.
      EXPECT_LE(distance, 180 * 60.0 + 1e-9);
    }
  }
}

TEST(DestinationPoint, CrossesTheAntimeridianBothWays) {
  // Two degrees east of 179 is 181, which has to come back as -179, and the reverse going west.
  struct Case {
    const char* name;
    LatLon start;
    double distanceNm;
    double course;
    LatLon expected;
  } cases[] = {
      {"eastward", Deg(0, 179), 120.0, kPi / 2, Deg(0, -179)},
      {"westward", Deg(0, -179), 120.0, 3 * kPi / 2, Deg(0, 179)},
      {"northward stays put in longitude", Deg(10, 20), 120.0, 2 * kPi, Deg(12, 20)},
      {"zero distance", Deg(-33.9, 151.2), 0.0, 1.0, Deg(-33.9, 151.2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LatLon end = DestinationPoint(c.start, c.distanceNm, c.course);
    EXPECT_NEAR(end.latitude, c.expected.latitude, 1e-9);
    EXPECT_NEAR(end.longitude, c.expected.longitude, 1e-9);
    // Both ends are allowed because -pi and pi name the same meridian.
    EXPECT_GE(end.longitude, -kPi);
    EXPECT_LE(end.longitude, kPi);
  }
}

// Flying the computed course for the computed distance arrives at the target.
TEST(DestinationPoint, InvertsCourseAndDistance) {
  const LatLon pairs[][2] = {
      {Deg(51.47, -0.46), Deg(40.64, -73.78)},     // transatlantic, westbound
      {Deg(-33.95, 151.18), Deg(21.32, -157.92)},  // across the antimeridian
      {Deg(35.55, 139.78), Deg(-37.67, 144.84)},   // across the equator
      {Deg(64.0, 10.0), Deg(64.0, 40.0)},          // high latitude, same parallel
  };
  for (const auto& pair : pairs) {
    double distance = 0.0;
    double course = 0.0;
    CourseAndDistance(pair[0], pair[1], &distance, &course);
    // Uses the computed values unrounded, so an error in either the course or the distance moves
    // the end point.
    const LatLon end = DestinationPoint(pair[0], distance, course);
    EXPECT_NEAR(end.latitude, pair[1].latitude, 1e-9);
    EXPECT_NEAR(end.longitude, pair[1].longitude, 1e-9);
  }
}

AirportRecord Airport(int32_t elevationMetres) {
  AirportRecord airport{};
  airport.elevation = elevationMetres;
  return airport;
}

TEST(ElevationFeet, SubtractsAllowanceAndTruncatesTowardZero) {
  // The 4 m case fixes the order of the steps: 13.12 - 15 = -1.88 truncates to -1, while
  // truncating first would give 13 - 15 = -2. The two extremes, about 7 billion feet either way,
  // do not fit in 32 bits and are held at the limits.
  const struct {
    int32_t metres;
    int32_t feet;
  } cases[] = {
      {100, 313},  // 328.08 - 15
      {-10, -47},  // -32.81 - 15
      {0, -15},
      {5, 1},   // 1.40
      {4, -1},  // -1.88: toward zero, not down
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    EXPECT_EQ(ElevationFeet(Airport(c.metres)), c.feet);
  }
}

TEST(LatLonToRadians, DegreesAndMinutesWithTheirSigns) {
  // An integer has no negative zero, so -0 is plain 0 and the minutes alone must carry the sign
  // for places less than a degree west.
  const LatLon p = LatLonToRadians(51, 28.5f, -0, -27.5f);
  EXPECT_NEAR(p.latitude, (51 + 28.5 / 60) * kDeg, 1e-12);
  EXPECT_NEAR(p.longitude, -(27.5 / 60) * kDeg, 1e-12);
  AirportRecord airport{};
  airport.latDegrees = -33;
  // Degrees and minutes are both negative in the south; they add up to -33.95 degrees.
  airport.latMinutes = -57.0f;
  airport.lonDegrees = 151;
  airport.lonMinutes = 10.5f;
  const LatLon a = AirportLatLon(airport);
  EXPECT_NEAR(a.latitude, -(33 + 57.0 / 60) * kDeg, 1e-12);
  EXPECT_NEAR(a.longitude, (151 + 10.5 / 60) * kDeg, 1e-12);
}

// A small aircraft list in the order given, looked up as the database does.
struct AircraftList {
  std::vector<AircraftRecord> records;
  AircraftIndex index;
  // The two lists run in parallel, so there must be a title for each id.
  explicit AircraftList(std::vector<std::pair<uint16_t, uint16_t>> idAndKnots,
                        std::vector<std::string> titles) {
    records.resize(idAndKnots.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i] = AircraftRecord{};
      records[i].id = idAndKnots[i].first;
      records[i].cruiseSpeed = idAndKnots[i].second;
      // The record was zeroed above and the last byte is left alone, so a title that fills the
      // field still ends in a zero.
      std::strncpy(records[i].title, titles[i].c_str(), sizeof records[i].title - 1);
    }
    // Built only once the ids are filled in, and from the same records that Find passes again.
    index.Build(records);
  }
  const AircraftRecord* Find(uint32_t id) const { return index.Find(records, id); }
};

TEST(AircraftLookup, FirstMatchingIdOrNullAndZero) {
  const AircraftList list({{3, 450}, {7, 300}, {7, 999}}, {"Jet", "Prop", "Shadowed"});
  struct Case {
    uint32_t id;
    int result;
    uint32_t knots;
    const char* model;
  } cases[] = {
      {3, 0, 450, "Jet"},
      {7, 0, 300, "Prop"},  // the first of two records with id 7
      {8, 1, 0, "NULL"},
      {0x10007, 1, 0, "NULL"},  // ids compare at 32 bits, not truncated to 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A value no case expects, which shows that an unknown id writes 0 instead of leaving the
    // output as it was.
    uint32_t knots = 12345;
    // 0 means found and 1 means not found; FindModelName below answers the same way.
    EXPECT_EQ(FindCruiseSpeed(list.Find(c.id), &knots), c.result);
    EXPECT_EQ(knots, c.knots);
    char model[101];
    std::memset(model, 'x', sizeof model);
    EXPECT_EQ(FindModelName(list.Find(c.id), model, sizeof model), c.result);
    EXPECT_STREQ(model, c.model);
  }
}

TEST(AircraftLookup, SlotGetsSpeedInFeetPerSecondAndTitleCutToFit) {
  // Three characters more than the 100 that the slot's name is expected to keep.
  const std::string longTitle(103, 'T');
  const AircraftList list({{1, 360}, {2, 0}}, {longTitle, "Short"});
  TrafficSlot slot;
  slot.aircraftId = 1;
  // Filled with x so that the comparison below also proves a terminating zero was written after
  // the 100th character.
  std::memset(slot.modelName, 'x', sizeof slot.modelName);
  SetModelName(slot, list.Find(slot.aircraftId));
  SetCruiseSpeed(slot, list.Find(slot.aircraftId));
  EXPECT_EQ(std::string(slot.modelName), std::string(100, 'T'));
  EXPECT_FLOAT_EQ(slot.cruiseSpeed, 360.0f * 6077.0f / 3600.0f);  // 607.7 ft/s

  // The slot still holds the first aircraft's title and 607.7 ft/s; an unknown id must replace
  // both.
  slot.aircraftId = 9;  // unknown
  SetModelName(slot, list.Find(slot.aircraftId));
  SetCruiseSpeed(slot, list.Find(slot.aircraftId));
  EXPECT_STREQ(slot.modelName, "NULL");
  EXPECT_EQ(slot.cruiseSpeed, 0.0f);
}

}  // namespace

namespace {

// An airport beyond a pole is found by the index but not used for a route:
// the slot gets none and keeps what it had.
TEST(SetupRoute, AnAirportBeyondAPoleGivesNoRoute) {
  // The limit itself is still accepted and one unit more is refused. The lowest 32-bit value is
  // written as a subtraction because 2147483648 does not fit in an int.
  const struct {
    int32_t rawLatitude;
    bool routed;
  } cases[] = {{10001750, true}, {-10001750, true}, {10001751, false}, {-2147483647 - 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rawLatitude);
    const DegreesMinutes dm = ConvertCoordinates(c.rawLatitude, 0);
    AirportRecord airport{dm.latDegrees,          dm.latMinutes, dm.lonDegrees, dm.lonMinutes, 10,
                          {'Z', 'Z', 'Z', 'Z', 0}};
    // One record serves as both ends of the route, so a bad latitude affects departure and arrival
    // alike.
    AirportRecord* index[] = {&airport};
    TrafficSlot slot;
    // Five bytes, to copy the terminating zero along with the four letters.
    std::memcpy(slot.departIcao, "ZZZZ", 5);
    std::memcpy(slot.arriveIcao, "ZZZZ", 5);
    // A marker that a refused route must leave untouched.
    slot.routeCourse = 1.25;
    EXPECT_EQ(SetupRoute(slot, index, 1), c.routed);
    if (!c.routed) {
      EXPECT_EQ(slot.routeCourse, 1.25);
    }
  }
}

}  // namespace
