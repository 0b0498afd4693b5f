#pragma once

#include <cstdint>

#include "host/host_types.h"
#include "motion/lat_lon.h"

namespace wt {

// One active aircraft: one cell entry's flight plan during one window of its
// repeat period. All times are whole seconds within the slot's period.
// A new slot is value-initialised: everything zero or empty except the five
// flags that start at 1.
struct TrafficSlot {
  uint32_t planId = 0;
  uint32_t windowStart = 0;  // the entry's window start + 1
  uint32_t windowEnd = 0;    // may be below windowStart: runs across the period's end
  uint32_t aircraftId = 0;
  uint8_t percent = 0;
  uint8_t periodHours = 0;  // 1..168; 0 while no plan was found
  uint8_t planFlag = 0;
  char tailNumber[9] = {};   // up to 8 characters, always terminated
  char modelName[101] = {};  // up to 100 characters, always terminated
  uint32_t departTime = 0;   // current leg
  uint32_t arriveTime = 0;
  uint16_t flightLevel = 0;  // hundreds of feet
  uint16_t flightNumber = 0;
  uint8_t legFlag = 0;
  char departIcao[5] = {};  // NUL-padded four-character fields
  char arriveIcao[5] = {};
  char nextArriveIcao[5] = {};
  uint32_t nextDepartTime = 0;  // following leg
  uint16_t nextFlightLevel = 0;
  uint32_t nextArriveTime = 0;
  uint32_t nextFlightNumber = 0;
  uint8_t hostStale = 1;
  uint8_t arrivalArmed = 1;
  uint8_t advanceArmed = 1;
  uint8_t departureArmed = 1;
  uint8_t arrivalRunning = 0;
  uint8_t departureRunning = 0;
  uint8_t airborne = 1;
  float cruiseSpeed = 0.0f;  // feet per second
  GeoPosition position{};    // as sent to the host
  Orientation orientation{};
  LatLon departLatLon{};          // radians
  LatLon currentLatLon{};         // radians
  double routeCourse = 0.0;       // radians, clockwise from north, 0..2 pi
  double routeDistance = 0.0;     // nautical miles
  void* hostBlock = nullptr;      // from HostCreateObject; null while the slot has no object
  ObjectRef objectRef = nullptr;  // hostBlock + 8
};

}  // namespace wt
