/*
 * Finds where a rebuild puts the aircraft at each second by running the plug-in's own start
 * routine with that second as the elapsed time and reading the object's position afterwards.
 */
#include "tools/walk/rebuild_placement.h"

#include <cstring>
#include <span>

#include "data/record_lookup.h"
#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"

namespace walk {

std::vector<GeoPosition> RebuildPlacements(const WalkHost& host, const TaxiPath& path, SequenceKind kind,
                                           uint32_t lastSecond) {
  // Second 0 is the touchdown for an arrival, so its elapsed time begins at that offset.
  const uint32_t ground = kind == SequenceKind::kArrival ? arrival::kTouchdownSeconds : 0;
  // A set of this one path leaves the lookup no other record to choose.
  const TaxiPathSet paths{std::span<const TaxiPath>(&path, 1)};
  // The spare zero byte ends a code that fills its field.
  char icao[5] = {};
  std::memcpy(icao, path.icao, sizeof path.icao);
  WalkObject object(host);
  std::vector<GeoPosition> placements;
  placements.reserve(std::size_t{lastSecond} + 1);
  for (uint32_t second = 0; second <= lastSecond; ++second) {
    // A new record each time, so no state carries over from the previous second's start.
    GroundSequence record;
    record.flightNumber = path.flightNumber;
    record.sequenceKind = kind;
    record.startElapsed = ground + second;
    const GeoPosition current = host.PositionOf(object.Ref());
    if (kind == SequenceKind::kArrival) {
      StartArrival(record, object.Ref(), host.Services(), paths, icao, current, 0.0f);
    } else {
      StartDeparture(record, object.Ref(), host.Services(), paths, icao, current, 0.0f);
    }
    placements.push_back(host.PositionOf(object.Ref()));
  }
  return placements;
}

}  // namespace walk
