/*
 * Checks how the simulated host moves objects over a spherical earth and how it answers the two
 * geometry calls. Positions are in arc-seconds, heights and distances in feet, headings and
 * pitches in radians. Expected values come from two sources: tables worked out by hand, and a
 * small vector model that turns a position into a unit vector with its local east and north,
 * carries it along a great circle and turns it back. Flights and offsets cross the longitude seam
 * on purpose, so their longitudes are compared by wrapped difference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim_test_util.h"

namespace {

using sim_test::Rig;

constexpr double kPi = 3.141592653589793;
// 6077 feet is one arc minute, so an arc-second is about 101.28 feet. The radius below follows
// from the same figure, about 20.89 million feet, so distances and angles agree.
constexpr double kFeetPerArcSecond = 6077.0 / 60.0;
constexpr double kRadiusFeet = 6077.0 * 60.0 * 180.0 / kPi;
constexpr double kArcSecondsPerRadian = 648000.0 / kPi;

ObjectRef RefOf(void* block) { return static_cast<unsigned char*>(block) + kObjectRefOffset; }

// Difference of two longitudes in arc-seconds, taken across the 0/1296000 seam.
double LongitudeDifference(double a, double b) {
  // fmod keeps the sign of a - b, so the remainder can lie nearly a full circle either way and is
  // folded to at most half. For 10 and 1295990 it is -1295980, which becomes 20.
  double d = std::fmod(a - b, 1296000.0);
  if (d > 648000.0) d -= 1296000.0;
  if (d < -648000.0) d += 1296000.0;
  return d;
}

// The sphere done with vectors, independently of the host's trigonometric formulas.
struct Vec {
  double x, y, z;
};
Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Scale(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(Vec a) { return std::sqrt(Dot(a, a)); }

struct Frame {
  // Unit vectors at right angles: the point itself, seen from the centre, and the directions of
  // east and north on the surface there.
  Vec point, east, north;
};
Frame LocalFrame(double latArcSeconds, double lonArcSeconds) {
  const double lat = latArcSeconds / kArcSecondsPerRadian;
  const double lon = lonArcSeconds / kArcSecondsPerRadian;
  return {{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)},
          {-std::sin(lon), std::cos(lon), 0.0},
          {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)}};
}
// The longitude comes out between -648000 and 648000, not in the host's 0 to 1296000, so it must
// not be compared with a host value directly.
void ToLatLon(Vec p, double* latArcSeconds, double* lonArcSeconds) {
  *latArcSeconds = std::atan2(p.z, std::hypot(p.x, p.y)) * kArcSecondsPerRadian;
  *lonArcSeconds = std::atan2(p.y, p.x) * kArcSecondsPerRadian;
}
GeoPosition Displaced(const GeoPosition& start, double east, double up, double north) {
  const Frame f = LocalFrame(start.latitude, start.longitude);
  const double distance = std::hypot(east, north);
  const double angle = distance / kRadiusFeet;
  // With no horizontal distance the division would be 0 / 0; any direction serves then, because
  // its factor sin(0) is 0.
  Vec direction =
      distance > 0 ? Scale(Add(Scale(f.east, east), Scale(f.north, north)), 1.0 / distance) : f.east;
  Vec p = Add(Scale(f.point, std::cos(angle)), Scale(direction, std::sin(angle)));
  GeoPosition result;
  ToLatLon(p, &result.latitude, &result.longitude);
  result.altitude = start.altitude + up;
  return result;
}

void ExpectSamePoint(const GeoPosition& actual, const GeoPosition& expected, double tolerance,
                     const char* name) {
  EXPECT_NEAR(actual.latitude, expected.latitude, tolerance) << name;
  EXPECT_NEAR(LongitudeDifference(actual.longitude, expected.longitude), 0.0, tolerance) << name;
  EXPECT_NEAR(actual.altitude, expected.altitude, 1e-6) << name;
}

TEST(SimHostMotion, ObjectsFlyAlongTheirOrientationOnTheSphere) {
  struct Case {
    const char* name;
    GeoPosition start;
    Orientation orientation;
    float speed;
    double seconds;
    GeoPosition expected;
  };
  const double d = 600.0 * 100.0 / kFeetPerArcSecond;  // arc-seconds flown in 100 s at 600 ft/s
  const Case cases[] = {
      {"due north", {0, 3600, 5000}, {0, 0, 0}, 600.0f, 100.0, {d, 3600, 5000}},
      {"due south across the equator", {100, 3600, 5000}, {0, kPi, 0}, 600.0f, 100.0, {100 - d, 3600, 5000}},
      {"due east on the equator", {0, 3600, 5000}, {0, kPi / 2, 0}, 600.0f, 100.0, {0, 3600 + d, 5000}},
      {"due west across longitude 0",
       {0, 30, 5000},
       {0, 3 * kPi / 2, 0},
       600.0f,
       100.0,
       {0, 1296000 + 30 - d, 5000}},
      {"due east across 180 degrees",
       {0, 648000 - 30, 0},
       {0, kPi / 2, 0},
       600.0f,
       100.0,
       {0, 648000 - 30 + d, 0}},
      // Nose down: falls speed x seconds x tan(pitch), the rate the approach's pitch constants are made for.
      {"descending north",
       {0, 3600, 5000},
       {std::atan(16.66666 / 168.805556), 0, 0},
       168.805556f,
       10.0,
       {168.805556f * 10.0 / kFeetPerArcSecond, 3600, 5000 - 168.805556f * 10.0 * 16.66666 / 168.805556}},
      {"climbing north",
       {0, 3600, 0},
       {-0.1949577, 0, 0},
       168.805556f,
       10.0,
       {168.805556f * 10.0 / kFeetPerArcSecond, 3600, 168.805556f * 10.0 * std::tan(0.1949577)}},
  };
  for (const Case& c : cases) {
    Rig rig;
    void* block = rig.services.HostCreateObject("Model A");
    rig.services.HostSetPosition(RefOf(block), c.start);
    rig.services.HostSetOrientation(RefOf(block), c.orientation);
    // Speed counts over the ground: the pitched cases cover the full 1688 feet in 10 seconds, and
    // the height changes on top of that, by 166.67 feet in the descent. The object is never
    // activated, and is expected to move all the same.
    rig.services.HostSetSpeed(RefOf(block), c.speed);
    // In ten steps, as frames would move it.
    for (int i = 0; i < 10; ++i) rig.host.Advance(c.seconds / 10);
    GeoPosition now;
    rig.services.HostGetPosition(RefOf(block), &now);
    // The wrapped difference below would accept a longitude a whole circle off, so the range is
    // checked by itself.
    EXPECT_GE(now.longitude, 0.0) << c.name;
    EXPECT_LT(now.longitude, 1296000.0) << c.name;
    EXPECT_NEAR(now.latitude, c.expected.latitude, 1e-6) << c.name;
    EXPECT_NEAR(LongitudeDifference(now.longitude, c.expected.longitude), 0.0, 1e-6) << c.name;
    EXPECT_NEAR(now.altitude, c.expected.altitude, 1e-6) << c.name;
  }
}

TEST(SimHostMotion, AFlyingUserMovesAndAStandingOneDoesNot) {
  sim::SimConfig config = Rig::Quiet();
  config.user = {0.0, 1.0, 3000.0, 90.0, 360.0};  // east at 360 knots: 6077 ft per 10 s
  Rig rig(config);
  HostObjectRecord user;
  rig.services.HostGetUserObject(&user);
  rig.host.Advance(10.0);
  GeoPosition position;
  rig.services.HostGetPosition(&user, &position);
  EXPECT_NEAR(position.longitude, 3600.0 + 60.0, 1e-4);  // the speed is a float: 1e-4 arc-seconds is 0.01 ft
  EXPECT_NEAR(position.latitude, 0.0, 1e-9);

  Rig standing;
  // The record is overwritten and now names the second host's aircraft. A standing aircraft must
  // keep its position exactly, hence the comparison without tolerance.
  standing.services.HostGetUserObject(&user);
  standing.host.Advance(10.0);
  standing.services.HostGetPosition(&user, &position);
  EXPECT_EQ(position.latitude, 0.0);
  EXPECT_EQ(position.longitude, 0.0);
}

TEST(SimHostMotion, LongitudesAreReadModuloAFullCircle) {
  const struct {
    double sent, kept;
  } cases[] = {{3600, 3600}, {1296000 + 3600, 3600}, {-3600, 1292400},
               {1296000, 0}, {648000, 648000},       {1296000 + 648000, 648000}};
  for (const auto& c : cases) {
    Rig rig;
    void* block = rig.services.HostCreateObject("Model A");
    // No time passes between writing and reading, so this tests the host's own reduction to the
    // range from 0 to below 1296000: -3600 comes back as 1292400, and 1296000 as 0.
    rig.services.HostSetPosition(RefOf(block), GeoPosition{10, c.sent, 0});
    GeoPosition back;
    rig.services.HostGetPosition(RefOf(block), &back);
    EXPECT_DOUBLE_EQ(back.longitude, c.kept) << c.sent;
  }
}

const GeoPosition kStarts[] = {
    {0, 0, 0},
    {51.5 * 3600, 1296000 - 0.5 * 3600, 250},
    {-33.95 * 3600, 151.18 * 3600, 20},
    {0.5 * 3600, 179.99 * 3600, 0},       // next to 180 degrees
    {60 * 3600, 1296000 + 10 * 3600, 0},  // sent as 1296000 plus the east longitude
};

TEST(SimHostSphere, OffsetPositionMatchesVectorGeometry) {
  // Components are east, up and north; {3000, 0, 4000} is 5000 feet on a course of about 36.9
  // degrees. The zero vector must give the starting point back.
  const OffsetVector vectors[] = {
      {1000, 0, 0}, {0, 50, -2000}, {3000, 0, 4000}, {-120000, -10, 90000}, {0, 0, 0}};
  for (const GeoPosition& start : kStarts) {
    for (const OffsetVector& v : vectors) {
      Rig rig;
      const GeoPosition result = rig.services.HostOffsetPosition(start, v);
      const std::string name = std::to_string(start.latitude) + "," + std::to_string(start.longitude) +
                               " by " + std::to_string(v.east) + "," + std::to_string(v.north);
      ExpectSamePoint(result, Displaced(start, v.east, v.up, v.north), 1e-6, name.c_str());
    }
  }
  // 6077 feet is one arc minute of a great circle.
  Rig rig;
  const GeoPosition north =
      rig.services.HostOffsetPosition(GeoPosition{0, 3600, 0}, OffsetVector{0, 0, 6077});
  EXPECT_NEAR(north.latitude, 60.0, 1e-9);
  EXPECT_NEAR(north.longitude, 3600.0, 1e-9);
}

TEST(SimHostSphere, OrientationBetweenGivesInitialCourseAndPitch) {
  Rig rig;
  // Headings lie from 0 to below 2 pi, and pitch is positive towards a lower point. Pitch is taken
  // over the ground distance: 1000 feet down over 60 arc-seconds gives atan2(1000, 6077).
  const struct {
    const char* name;
    GeoPosition from, to;
    double heading, pitch;
  } known[] = {
      {"north", {0, 0, 0}, {60, 0, 0}, 0.0, 0.0},
      {"east", {0, 0, 0}, {0, 60, 0}, kPi / 2, 0.0},
      {"south", {60, 0, 0}, {0, 0, 0}, kPi, 0.0},
      {"west across longitude 0", {0, 30, 0}, {0, 1296000 - 30, 0}, 3 * kPi / 2, 0.0},
      {"east across 180 degrees", {0, 647000, 0}, {0, 649000, 0}, kPi / 2, 0.0},
      {"north-east quarter circle", {0, 0, 0}, {45 * 3600, 90 * 3600, 0}, kPi / 4, 0.0},
      {"descending to a lower point", {0, 0, 1000}, {60, 0, 0}, 0.0, std::atan2(1000.0, 6077.0)},
      {"climbing to a higher point", {0, 0, 0}, {0, 60, 500}, kPi / 2, -std::atan2(500.0, 6077.0)},
  };
  for (const auto& c : known) {
    const Orientation o = rig.services.HostOrientationBetween(c.from, c.to);
    EXPECT_NEAR(o.heading, c.heading, 1e-9) << c.name;
    EXPECT_NEAR(o.pitch, c.pitch, 1e-9) << c.name;
    EXPECT_EQ(o.bank, 0.0) << c.name;
  }
  // Against the course of the vector geometry, for points in every direction.
  for (const GeoPosition& from : kStarts) {
    // Nine bearings from 0.1 to 5.7. None is close to north, where rounding could turn a heading
    // of 0 into nearly 2 pi and fail the plain comparison.
    for (double bearing = 0.1; bearing < 2 * kPi; bearing += 0.7) {
      const GeoPosition to = Displaced(from, 50000 * std::sin(bearing), 0, 50000 * std::cos(bearing));
      const Frame f = LocalFrame(from.latitude, from.longitude);
      const Frame g = LocalFrame(to.latitude, to.longitude);
      // Taking away the part of the target's vector that lies along the start's leaves the
      // direction at the start towards the target. Its length does not matter, since atan2 uses
      // only the ratio.
      const Vec towards = Add(g.point, Scale(f.point, -Dot(f.point, g.point)));
      double expected = std::atan2(Dot(towards, f.east), Dot(towards, f.north));
      // atan2 answers from -pi to pi: a bearing of 5.7 comes out as about -0.583.
      if (expected < 0) expected += 2 * kPi;
      const Orientation o = rig.services.HostOrientationBetween(from, to);
      EXPECT_NEAR(o.heading, expected, 1e-9) << bearing;
      EXPECT_NEAR(o.heading, bearing, 1e-9) << bearing;
      // Checks the test's own Displaced: the angle between the two points times the radius must be
      // the 50000 feet asked for. atan2 of the cross and dot products stays accurate at such small
      // angles, where acos would lose digits.
      EXPECT_NEAR(std::atan2(Norm(Cross(f.point, g.point)), Dot(f.point, g.point)) * kRadiusFeet, 50000.0,
                  1e-3);
    }
  }
}

}  // namespace
