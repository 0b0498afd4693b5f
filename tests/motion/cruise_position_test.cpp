/*
 * Checks where an aircraft is placed in cruise and how its object is created and destroyed in a
 * simulated host. RouteSlot describes the flight and Host fixes the clock; PeriodTime turns both
 * into the time that PlaceAtCruisePosition works from. Positions are expected in arc seconds, with
 * a full circle added to the longitude, while the slot's route stays in radians. The object tests
 * create, inspect and destroy, then call CheckUnload before reading the host's list of faults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "motion/route_geometry.h"
#include "motion/sphere_reference.h"
#include "motion/traffic_slot.h"
#include "sim/host/sim_host.h"
#include "traffic/period_time.h"

using namespace wt;

namespace {

using sphere_reference::kPi;

// A simulated host whose clock stands at secondsOfDay, installed as the plug-in holds it.
struct Host {
  explicit Host(int32_t secondsOfDay, double failCreateRate = 0.0)
      : sim(Config(secondsOfDay, failCreateRate)) {
    services.Install(sim.Table(), sim.ReferenceNumber());
  }
  // Static because it runs while sim is still being initialised, before the Host has any usable
  // members.
  static sim::SimConfig Config(int32_t secondsOfDay, double failCreateRate) {
    sim::SimConfig config;
    config.startSecondsOfDay = secondsOfDay;
    config.failCreateRate = failCreateRate;
    config.printFaults = false;
    return config;
  }
  // Declared before services so that it is built first and destroyed last; services is installed
  // from its table.
  sim::SimHost sim;
  HostServices services;
};

constexpr double kDeg = kPi / 180.0;

// A slot on a route from (lat, lon) degrees on the given course, 24-hour period.
TrafficSlot RouteSlot(double latDeg, double lonDeg, double courseRad, double distanceNm, uint32_t departTime,
                      float knots) {
  TrafficSlot slot;
  slot.periodHours = 24;
  slot.departLatLon = LatLon{latDeg * kDeg, lonDeg * kDeg};
  slot.routeCourse = courseRad;
  slot.routeDistance = distanceNm;
  slot.departTime = departTime;
  // Knots to feet per second, held as a float: 360 kt becomes 607.7 ft/s.
  slot.cruiseSpeed = knots * 6077.0f / 3600.0f;
  slot.flightLevel = 350;
  return slot;
}

TEST(PlaceAtCruisePosition, OnTheGreatCircleAfterTheGroundAllowanceOnly) {
  // Departure 10:00:00 from (0, 20E) due east at 360 kt (6 nm a minute), route 600 nm;
  // cases marked north fly due north from (10N, 20E) instead.
  const struct {
    // Outside the cruise window the expected place is the departure point: 5990 s at 0.1 nm a
    // second gives 599 nm, still on the route, while 6010 s gives 601 nm, past its 600. The clock
    // at 30000 reads as 116400, which is 79500 s of cruise, far past the end.
    const char* name;
    int32_t clock;
    float knots;
    bool north;
    double latDeg, lonDeg;  // expected
  } cases[] = {
      {"before departure + 900 s", 36000 + 600, 360, false, 0, 20},
      {"exactly departure + 900 s", 36000 + 900, 360, false, 0, 20},
      {"ten minutes into cruise", 36000 + 900 + 600, 360, false, 0, 21},  // 60 nm east
      {"cruise speed 0", 36000 + 900 + 600, 0, false, 0, 20},
      {"just inside the route", 36000 + 900 + 5990, 360, false, 0, 20 + 599 / 60.0},
      {"past the end of the route", 36000 + 900 + 6010, 360, false, 0, 20},
      {"northbound", 36000 + 900 + 1200, 360, true, 12, 20},  // 120 nm north
      {"before departure", 30000, 360, false, 0, 20},         // seen one period on: after the route
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host host(c.clock);
    TrafficSlot slot = c.north ? RouteSlot(10, 20, 2 * kPi, 600, 36000, c.knots)
                               : RouteSlot(0, 20, kPi / 2, 600, 36000, c.knots);
    PlaceAtCruisePosition(slot, PeriodTime(slot, host.services));
    EXPECT_NEAR(slot.position.latitude, c.latDeg * 3600.0, 1e-3);
    // Longitude 21 E is expected as 1296000 + 75600 = 1371600 arc seconds.
    EXPECT_NEAR(slot.position.longitude, 1296000.0 + c.lonDeg * 3600.0, 1e-3);
    EXPECT_EQ(slot.position.altitude, 35000.0);
    // The slot's own longitude is in radians, without the added circle.
    EXPECT_NEAR(slot.currentLatLon.longitude, c.lonDeg * kDeg, 1e-8);  // the speed is a float
  }
}

TEST(PlaceAtCruisePosition, TimesBeforeDepartureAreReadOnePeriodOn) {
  // Departs 23:00:00; at 00:30:00 the next day it has cruised 5400 - 900 s at 360 kt: 450 nm.
  Host host(1800);
  // 00:30 reads as 1800 + 86400 = 88200 s, which is 5400 s after the departure at 82800.
  TrafficSlot slot = RouteSlot(51.47, -0.46, 290 * kDeg, 3000, 82800, 360);
  PlaceAtCruisePosition(slot, PeriodTime(slot, host.services));
  const sphere_reference::Degrees expected = sphere_reference::OnCourse(51.47, -0.46, 290, 450);
  EXPECT_NEAR(slot.position.latitude, expected.lat * 3600.0, 1e-3);
  EXPECT_NEAR(slot.position.longitude, 1296000.0 + expected.lon * 3600.0, 1e-3);
}

TEST(PlaceAtCruisePosition, LongitudeIsSentAsAFullCirclePlusEast) {
  // -180 and 180 are the same meridian but are sent a full circle apart, so the value is not
  // normalised first.
  const struct {
    double lonDeg;
    double sent;
  } cases[] = {{-10, 1296000 - 36000}, {10, 1296000 + 36000}, {-180, 648000}, {180, 1296000 + 648000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lonDeg);
    // Midnight reads as 86400 s, long after this 100 nm route has ended, so the departure point
    // itself is sent and the course has no effect.
    Host host(0);
    TrafficSlot slot = RouteSlot(5, c.lonDeg, 1.0, 100, 40000, 300);
    PlaceAtCruisePosition(slot, PeriodTime(slot, host.services));
    EXPECT_NEAR(slot.position.longitude, c.sent, 1e-6);
    EXPECT_NEAR(slot.position.latitude, 5 * 3600.0, 1e-6);
  }
}

TEST(AircraftObject, CreatedNamedPlacedPointedAndSpedInTheHost) {
  Host host(0);
  TrafficSlot slot = RouteSlot(0, 20, kPi / 2, 600, 36000, 360);
  std::snprintf(slot.modelName, sizeof slot.modelName, "%s", "Boeing 737-800");
  std::snprintf(slot.tailNumber, sizeof slot.tailNumber, "%s", "ABCDEFGH");
  slot.position = GeoPosition{3600.0, 1296000.0 + 72000.0, 35000.0};
  slot.orientation = Orientation{0.0, kPi / 2, 0.0};
  CreateAircraftObject(slot, host.services);
  ASSERT_NE(slot.hostBlock, nullptr);
  // The object reference points 8 bytes into the host's block, not at its start.
  EXPECT_EQ(static_cast<unsigned char*>(slot.objectRef), static_cast<unsigned char*>(slot.hostBlock) + 8);
  EXPECT_EQ(slot.hostStale, 0);
  const sim::SimObject* object = host.sim.ObjectByNumber(1);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->model, "Boeing 737-800");
  EXPECT_EQ(object->names[0], "ABCDEFGH");
  EXPECT_EQ(object->names[1], "ABCDEFGH");
  EXPECT_TRUE(object->activated);
  EXPECT_NEAR(object->position.latitude, 3600.0, 1e-9);
  EXPECT_NEAR(object->position.longitude, 72000.0, 1e-6);  // the host reads it modulo a full circle
  EXPECT_EQ(object->orientation.heading, kPi / 2);
  // Exact equality: the speed reaches the host in feet per second, unconverted.
  EXPECT_EQ(object->speed, slot.cruiseSpeed);

  DestroyAircraftObject(slot, host.services);
  EXPECT_EQ(slot.hostBlock, nullptr);
  EXPECT_TRUE(host.sim.WasDestroyed(1));
  DestroyAircraftObject(slot, host.services);  // harmless the second time
  // Run before the faults are read, so that anything it records is included.
  host.sim.CheckUnload();
  EXPECT_TRUE(host.sim.Faults().empty());
}

TEST(AircraftObject, FailedCreationLeavesTheSlotInert) {
  // A failure rate of 1.0 makes the creation below fail.
  Host host(0, 1.0);
  TrafficSlot slot;
  std::snprintf(slot.modelName, sizeof slot.modelName, "%s", "NULL");
  CreateAircraftObject(slot, host.services);
  EXPECT_EQ(slot.hostBlock, nullptr);
  EXPECT_EQ(slot.objectRef, nullptr);
  EXPECT_EQ(slot.hostStale, 1);  // nothing was sent
  // Destroying a slot that never got a block must not count as a fault.
  DestroyAircraftObject(slot, host.services);
  host.sim.CheckUnload();
  EXPECT_TRUE(host.sim.Faults().empty());
  EXPECT_EQ(host.sim.Objects().size(), 1u);  // the user's aircraft only
}

}  // namespace
