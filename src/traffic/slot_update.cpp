#include <cstring>
#include <new>

#include "data/airport_index.h"
#include "data/icao_code.h"
#include "data/value_limits.h"
#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"
#include "motion/route_geometry.h"
#include "plugin/traffic_manager.h"
#include "traffic/period_time.h"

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

// The copies of a slot's schedule that this frame works with.
struct FrameTimes {
  uint32_t t = 0;    // period time; a period later when counted from a start before the period's end
  uint32_t ws = 0;   // window start
  uint32_t we = 0;   // window end
  uint32_t arr = 0;  // scheduled arrival of the current leg
  uint32_t dep = 0;  // scheduled departure of the next leg
};

// The three cases that bring the copies onto one clock: a window running
// across the end of the period with t after its end, the same with t before
// its end on a plan that comes back to where it left, and the plain case.
//
// The first two count every copy from the window's real start before the
// period's end: what lies before that start in the period (the end, and an
// arrival or departure after the period's end) moves on by a period. In the
// second case t itself lies after the period's end and moves on too, so that
// an aircraft that landed in the evening is found as long after its arrival
// as it really is (on its stand, or still taxiing in) after a rebuild past
// midnight, instead of flying its approach again.
FrameTimes AdjustedTimes(const TrafficSlot& slot, uint32_t t) {
  FrameTimes f;
  f.t = t;
  f.ws = slot.windowStart;
  f.we = slot.windowEnd;
  f.arr = slot.arriveTime;
  f.dep = slot.nextDepartTime;
  const uint32_t period = static_cast<uint32_t>(slot.periodHours) * 3600u;
  const bool acrossPeriodEnd = f.we < f.ws;
  const bool afterPeriodEndComingBack =
      acrossPeriodEnd && f.t < f.we &&
      std::strncmp(slot.nextArriveIcao, slot.departIcao, sizeof slot.departIcao) == 0;
  if ((acrossPeriodEnd && f.t > f.we) || afterPeriodEndComingBack) {
    if (afterPeriodEndComingBack) f.t += period;
    f.we += period;
    if (f.arr < f.ws) f.arr += period;
    if (f.dep < f.ws) f.dep += period;
  } else if (f.arr > period) {
    f.arr -= period;
  }
  return f;
}

// Asks the next tick for a rebuild. Wraps instead of overflowing; a wrapped
// value is just as far from the time of day.
void LowerBuiltTime(TrafficManager& manager) {
  manager.builtTime = static_cast<int32_t>(static_cast<uint32_t>(manager.builtTime) -
                                           static_cast<uint32_t>(TrafficManager::kRebuildSeconds));
}

void HideParts(const HostServices& host, ObjectRef object, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) host.HostHidePart(object, names[i]);
}

void ShowParts(const HostServices& host, ObjectRef object, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) host.HostShowPart(object, names[i]);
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

// Hands the slot to a ground sequence of the given kind (1 arrival, 2
// departure) started `lateness` seconds after its reference time.
void StartSequence(TrafficManager& manager, int32_t index, GroundSequence& record, int32_t kind,
                   uint32_t lateness) {
  record.startElapsed = lateness;
  record.flightNumber = manager.slots[static_cast<std::size_t>(index)].flightNumber;
  record.sequenceKind = kind;
  manager.StartGroundSequence(index);
}

// The slot flies on towards the airport after the one it has just left. When
// the new airports are not in the index the route cannot be set up: the slot
// keeps its codes, route, state and any running sequence, and the advance is
// not tried again.
void AdvanceLeg(TrafficManager& manager, TrafficSlot& slot) {
  char oldDepart[5];
  char oldArrive[5];
  std::memcpy(oldDepart, slot.departIcao, sizeof oldDepart);
  std::memcpy(oldArrive, slot.arriveIcao, sizeof oldArrive);
  CopyIcaoField(slot.departIcao, slot.arriveIcao);
  CopyIcaoField(slot.arriveIcao, slot.nextArriveIcao);
  if (!SetupRoute(slot, manager.airportIndex, manager.airportCount)) {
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
void PhaseEvents(TrafficManager& manager, int32_t index, const FrameTimes& f, GroundSequence* record) {
  TrafficSlot& slot = manager.slots[static_cast<std::size_t>(index)];
  const uint32_t e = f.t - f.ws;
  const uint32_t b = f.arr - f.ws;
  const uint32_t a = f.we - f.ws;
  const uint32_t d = f.dep - f.ws;

  if (e > a) {
    manager.host.HostSetSpeed(slot.objectRef, 0.0f);
    LowerBuiltTime(manager);
  }
  if (e >= b && e < d && slot.arrivalArmed != 0 && record != nullptr) {
    slot.airborne = 0;
    SetEventFlags(slot, kArrivalStartFlags);
    StartSequence(manager, index, *record, 1, e - b);
  }
  if (e >= d + kDepartureSeconds && e < a && slot.advanceArmed != 0) {
    AdvanceLeg(manager, slot);
  }
  if (e >= d && e < d + kDepartureSeconds && slot.departureArmed != 0 && record != nullptr) {
    SetEventFlags(slot, kDepartureStartFlags);
    StartSequence(manager, index, *record, 2, e - d);
  }
}

void UpdateSlot(TrafficManager& manager, int32_t index) {
  TrafficSlot& slot = manager.slots[static_cast<std::size_t>(index)];
  const HostServices& host = manager.host;
  // A slot without a plan has no period to reduce the time of day by.
  if (slot.hostBlock == nullptr || slot.periodHours == 0) return;
  GroundSequence* record = static_cast<std::size_t>(index) < manager.groundSequences.size()
                               ? &manager.groundSequences[static_cast<std::size_t>(index)]
                               : nullptr;

  const FrameTimes f = AdjustedTimes(slot, PeriodTime(slot, host));
  // The window clock exists only for a slot whose arrival lies in its window.
  const bool inWindow = f.ws < f.arr && f.arr < f.we;
  if (inWindow) {
    PhaseEvents(manager, index, f, record);
  } else {
    HideParts(host, slot.objectRef, kGroundParts, 2);
    if (f.t > f.we) LowerBuiltTime(manager);
  }

  if (slot.hostStale != 0) SendAircraftState(slot, host);
  if (slot.airborne != 0) {
    HideParts(host, slot.objectRef, kWheelParts, 3);
  } else {
    ShowParts(host, slot.objectRef, kGearParts, 6);
  }
  if (record == nullptr) return;
  if (record->speed != 0.0f) HideParts(host, slot.objectRef, kGroundParts, 2);

  // On a frame without a window clock a running sequence waits: the host
  // carries the object on as it was last sent.
  if (!inWindow) return;
  const uint32_t e = f.t - f.ws;
  if (slot.arrivalRunning != 0 && record->segmentKind == 0) {
    record->elapsed = e - (f.arr - f.ws);
    slot.airborne = 0;
    StepArrival(*record, slot, slot.objectRef, host, record->elapsed);
  }
  if (slot.departureRunning != 0) {
    record->elapsed = e - (f.dep - f.ws);
    slot.airborne = 0;
    StepDeparture(*record, slot, slot.objectRef, host, record->elapsed);
  }
}

}  // namespace

void TrafficManager::UpdateSlots() {
  const int32_t count = SlotCount();
  for (int32_t i = 0; i < count; ++i) {
    // Whatever goes wrong with one aircraft, the others still get their frame.
    try {
      UpdateSlot(*this, i);
    } catch (...) {
    }
  }
}

void TrafficManager::ResetGroundSequences() {
  std::vector<GroundSequence>().swap(groundSequences);
  try {
    groundSequences.resize(slots.size());
  } catch (const std::bad_alloc&) {
    // Traffic runs without ground sequences until the next rebuild.
    std::vector<GroundSequence>().swap(groundSequences);
  }
}

void TrafficManager::StartGroundSequence(int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= SlotCount()) return;
  const auto index = static_cast<std::size_t>(slotIndex);
  if (index >= groundSequences.size()) return;
  TrafficSlot& slot = slots[index];
  GroundSequence& record = groundSequences[index];
  GeoPosition position{};
  host.HostGetPosition(slot.objectRef, &position);
  if (record.sequenceKind == 1) {
    slot.arrivalRunning = StartArrival(record, slot.objectRef, host, TaxiPaths(), slot.arriveIcao, position,
                                       ArrivalElevation(slot))
                              ? 1
                              : 0;
  } else if (record.sequenceKind == 2) {
    slot.departureRunning = StartDeparture(record, slot.objectRef, host, TaxiPaths(), slot.arriveIcao,
                                           position, ArrivalElevation(slot))
                                ? 1
                                : 0;
  }
}

float TrafficManager::ArrivalElevation(const TrafficSlot& slot) const {
  AirportRecord* airport = nullptr;
  if (FindAirport(slot.arriveIcao, airportIndex, airportCount, &airport) != kAirportFound ||
      airport == nullptr || !AirportUsable(*airport)) {
    // No airport to read: the sequences work at sea level.
    return 0.0f;
  }
  return static_cast<float>(ElevationFeet(*airport));
}
