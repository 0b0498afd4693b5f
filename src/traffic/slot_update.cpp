#include "traffic/slot_update.h"

#include <cstring>
#include <new>

#include "data/airport_index.h"
#include "data/icao_code.h"
#include "data/schedule_time.h"
#include "data/value_limits.h"
#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"
#include "motion/route_geometry.h"
#include "traffic/period_time.h"

namespace wt {

// The per-frame update: where each slot stands in its window, the phase
// events, the running sequences and the model's parts.
//
// All schedule arithmetic here is unsigned 32-bit and wraps, as do the
// comparisons: a time before the window start gives a window clock near 2^32,
// which counts as past the window's end.

namespace {

constexpr uint32_t kDepartureSeconds = 900;  // departure phase before the leg advance

constexpr const char* kWheelParts[] = {"gfront", "gleft", "gright"};
constexpr const char* kGearParts[] = {"gfront", "gleft", "gright", "gear_l", "gear_r", "gear_n"};
constexpr const char* kGroundParts[] = {"object1", "object2"};

// The copies of a slot's schedule that this frame works with, seconds within
// the slot's period.
struct FrameTimes {
  uint32_t now = 0;  // period time; a period later when counted from a start before the period's end
  uint32_t windowStart = 0;
  uint32_t windowEnd = 0;  // may lie a period on, for a window across the period's end
  uint32_t arrival = 0;    // scheduled arrival of the current leg
  uint32_t departure = 0;  // scheduled departure of the next leg
};

// The same times on the window clock, which starts at the window's start.
struct WindowClock {
  uint32_t now = 0;
  uint32_t arrival = 0;
  uint32_t departure = 0;
  uint32_t end = 0;
};

WindowClock WindowClockOf(const FrameTimes& f) {
  return WindowClock{f.now - f.windowStart, f.arrival - f.windowStart, f.departure - f.windowStart,
                     f.windowEnd - f.windowStart};
}

// The three cases that bring the copies onto one clock: a window running
// across the end of the period with the time after its end, the same with the
// time before its end on a plan that comes back to where it left, and the
// plain case.
//
// The first two count every copy from the window's real start before the
// period's end: what lies before that start in the period (the end, and an
// arrival or departure after the period's end) moves on by a period. In the
// second case the time itself lies after the period's end and moves on too,
// so that an aircraft that landed in the evening is found as long after its
// arrival as it really is (on its stand, or still taxiing in) after a rebuild
// past midnight, instead of flying its approach again.
FrameTimes AdjustedTimes(const TrafficSlot& slot, uint32_t periodTime) {
  FrameTimes f;
  f.now = periodTime;
  f.windowStart = slot.windowStart;
  f.windowEnd = slot.windowEnd;
  f.arrival = slot.arriveTime;
  f.departure = slot.nextDepartTime;
  const uint32_t period = PeriodSeconds(slot.periodHours);
  const bool acrossPeriodEnd = f.windowEnd < f.windowStart;
  const bool afterPeriodEndComingBack =
      acrossPeriodEnd && f.now < f.windowEnd &&
      std::strncmp(slot.nextArriveIcao, slot.departIcao, sizeof slot.departIcao) == 0;
  if ((acrossPeriodEnd && f.now > f.windowEnd) || afterPeriodEndComingBack) {
    if (afterPeriodEndComingBack) f.now += period;
    f.windowEnd += period;
    if (f.arrival < f.windowStart) f.arrival += period;
    if (f.departure < f.windowStart) f.departure += period;
  } else if (f.arrival > period) {
    f.arrival -= period;
  }
  return f;
}

// Asks the next tick for a rebuild. Wraps instead of overflowing; a wrapped
// value is just as far from the time of day.
void LowerBuiltTime(TrafficState& state) {
  state.builtTime = static_cast<int32_t>(static_cast<uint32_t>(state.builtTime) - kRebuildSeconds);
}

template <std::size_t N>
void HideParts(const HostServices& host, ObjectRef object, const char* const (&names)[N]) {
  for (const char* name : names) host.HostHidePart(object, name);
}

template <std::size_t N>
void ShowParts(const HostServices& host, ObjectRef object, const char* const (&names)[N]) {
  for (const char* name : names) host.HostShowPart(object, name);
}

// The flags each phase event writes; every event also clears both running
// flags (a start then sets its own from the sequence's result).
struct EventFlags {
  uint8_t hostStale;
  uint8_t arrivalArmed;
  uint8_t advanceArmed;
  uint8_t departureArmed;
};
constexpr EventFlags kArrivalStartFlags{0, 0, 1, 1};
constexpr EventFlags kLegAdvanceFlags{1, 1, 0, 1};
constexpr EventFlags kDepartureStartFlags{0, 1, 1, 0};

void SetEventFlags(TrafficSlot& slot, const EventFlags& flags) {
  slot.hostStale = flags.hostStale;
  slot.arrivalArmed = flags.arrivalArmed;
  slot.advanceArmed = flags.advanceArmed;
  slot.departureArmed = flags.departureArmed;
  slot.arrivalRunning = 0;
  slot.departureRunning = 0;
}

// Hands the slot to a ground sequence of the given kind started `lateness`
// seconds after its reference time.
void StartSequence(TrafficState& state, int32_t index, GroundSequence& record, SequenceKind kind,
                   uint32_t lateness) {
  record.startElapsed = lateness;
  record.flightNumber = state.slots[static_cast<std::size_t>(index)].flightNumber;
  record.sequenceKind = kind;
  StartGroundSequence(state, index);
}

// The slot flies on towards the airport after the one it has just left. When
// the new airports are not in the index the route cannot be set up: the slot
// keeps its codes, route, state and any running sequence, and the advance is
// not tried again.
void AdvanceLeg(TrafficState& state, TrafficSlot& slot) {
  char oldDepart[5];
  char oldArrive[5];
  std::memcpy(oldDepart, slot.departIcao, sizeof oldDepart);
  std::memcpy(oldArrive, slot.arriveIcao, sizeof oldArrive);
  CopyIcaoField(slot.departIcao, slot.arriveIcao);
  CopyIcaoField(slot.arriveIcao, slot.nextArriveIcao);
  if (!SetupRoute(slot, state.database.airportIndex, state.database.airportCount)) {
    std::memcpy(slot.departIcao, oldDepart, sizeof oldDepart);
    std::memcpy(slot.arriveIcao, oldArrive, sizeof oldArrive);
    slot.advanceArmed = 0;
    return;
  }
  SetEventFlags(slot, kLegAdvanceFlags);
}

// The phase events of a slot whose arrival lies inside its window, each
// tested on its own. A slot without a ground-sequence record (the table could
// not be allocated) starts no sequence: it flies on as placed until its leg
// advance.
void PhaseEvents(TrafficState& state, int32_t index, const WindowClock& clock, GroundSequence* record) {
  TrafficSlot& slot = state.slots[static_cast<std::size_t>(index)];
  const uint32_t advanceAt = clock.departure + kDepartureSeconds;

  if (clock.now > clock.end) {
    state.host.HostSetSpeed(slot.objectRef, 0.0f);
    LowerBuiltTime(state);
  }
  if (clock.now >= clock.arrival && clock.now < clock.departure && slot.arrivalArmed != 0 &&
      record != nullptr) {
    slot.airborne = 0;
    SetEventFlags(slot, kArrivalStartFlags);
    StartSequence(state, index, *record, SequenceKind::kArrival, clock.now - clock.arrival);
  }
  if (clock.now >= advanceAt && clock.now < clock.end && slot.advanceArmed != 0) {
    AdvanceLeg(state, slot);
  }
  if (clock.now >= clock.departure && clock.now < advanceAt && slot.departureArmed != 0 &&
      record != nullptr) {
    SetEventFlags(slot, kDepartureStartFlags);
    StartSequence(state, index, *record, SequenceKind::kDeparture, clock.now - clock.departure);
  }
}

void UpdateSlot(TrafficState& state, int32_t index) {
  TrafficSlot& slot = state.slots[static_cast<std::size_t>(index)];
  const HostServices& host = state.host;
  // A slot without a plan has no period to reduce the time of day by.
  if (slot.hostBlock == nullptr || slot.periodHours == 0) return;
  GroundSequence* record = static_cast<std::size_t>(index) < state.groundSequences.size()
                               ? &state.groundSequences[static_cast<std::size_t>(index)]
                               : nullptr;

  const FrameTimes f = AdjustedTimes(slot, PeriodTime(slot, host));
  // The window clock exists only for a slot whose arrival lies in its window.
  const bool inWindow = f.windowStart < f.arrival && f.arrival < f.windowEnd;
  const WindowClock clock = WindowClockOf(f);
  if (inWindow) {
    PhaseEvents(state, index, clock, record);
  } else {
    HideParts(host, slot.objectRef, kGroundParts);
    if (f.now > f.windowEnd) LowerBuiltTime(state);
  }

  if (slot.hostStale != 0) SendAircraftState(slot, host);
  if (slot.airborne != 0) {
    HideParts(host, slot.objectRef, kWheelParts);
  } else {
    ShowParts(host, slot.objectRef, kGearParts);
  }
  if (record == nullptr) return;
  if (record->speed != 0.0f) HideParts(host, slot.objectRef, kGroundParts);

  // On a frame without a window clock a running sequence waits: the host
  // carries the object on as it was last sent.
  if (!inWindow) return;
  if (slot.arrivalRunning != 0 && record->segmentKind == SegmentKind::kTaxi) {
    record->elapsed = clock.now - clock.arrival;
    slot.airborne = 0;
    StepArrival(*record, slot, slot.objectRef, host, record->elapsed);
  }
  if (slot.departureRunning != 0) {
    record->elapsed = clock.now - clock.departure;
    slot.airborne = 0;
    StepDeparture(*record, slot, slot.objectRef, host, record->elapsed);
  }
}

}  // namespace

void UpdateSlots(TrafficState& state) {
  const auto count = static_cast<int32_t>(state.slots.size());
  for (int32_t i = 0; i < count; ++i) {
    // Whatever goes wrong with one aircraft, the others still get their frame.
    try {
      UpdateSlot(state, i);
    } catch (...) {
    }
  }
}

void ResetGroundSequences(std::vector<GroundSequence>& groundSequences, std::size_t slotCount) {
  // Fresh records in the memory of the last rebuild's, where it is enough.
  try {
    groundSequences.assign(slotCount, GroundSequence{});
  } catch (const std::bad_alloc&) {
    // Traffic runs without ground sequences until the next rebuild.
    std::vector<GroundSequence>().swap(groundSequences);
  }
}

void StartGroundSequence(TrafficState& state, int32_t slotIndex) {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= state.slots.size()) return;
  const auto index = static_cast<std::size_t>(slotIndex);
  if (index >= state.groundSequences.size()) return;
  const TrafficDatabase& database = state.database;
  const HostServices& host = state.host;
  TrafficSlot& slot = state.slots[index];
  GroundSequence& record = state.groundSequences[index];
  GeoPosition position{};
  host.HostGetPosition(slot.objectRef, &position);
  if (record.sequenceKind == SequenceKind::kArrival) {
    slot.arrivalRunning = StartArrival(record, slot.objectRef, host, database.TaxiPaths(), slot.arriveIcao,
                                       position, ArrivalElevation(database, slot))
                              ? 1
                              : 0;
  } else if (record.sequenceKind == SequenceKind::kDeparture) {
    slot.departureRunning = StartDeparture(record, slot.objectRef, host, database.TaxiPaths(),
                                           slot.arriveIcao, position, ArrivalElevation(database, slot))
                                ? 1
                                : 0;
  }
}

float ArrivalElevation(const TrafficDatabase& database, const TrafficSlot& slot) {
  AirportRecord* airport = nullptr;
  if (FindAirport(slot.arriveIcao, database.airportIndex, database.airportCount, &airport) != kAirportFound ||
      airport == nullptr || !AirportUsable(*airport)) {
    // No airport to read: the sequences work at sea level.
    return 0.0f;
  }
  return static_cast<float>(ElevationFeet(*airport));
}

}  // namespace wt
