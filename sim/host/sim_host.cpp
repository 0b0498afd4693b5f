/*
 * Plays the simulator for a plug-in: it hands out a table of function pointers, answers calls made
 * through it and records what was called and what was done wrongly. A call arrives at a static
 * entry, which finds the host of its thread, resolves the object reference through the registry,
 * writes a trace line if a trace is open, reports faults and then changes or reads the object. The
 * driver outside sets the frame, moves the clock and the objects with Advance, and calls
 * CheckUnload at the end to report objects still alive. The public class only forwards to Impl,
 * which holds all the state.
 */
#include "sim/host/sim_host.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

#include "diag/clock_text.h"
#include "sim/host/object_registry.h"
#include "sim/host/sphere.h"
#include "sim/host/trace_writer.h"

using namespace wt;

namespace sim {

// The first remainder may be negative, so a day is added and the remainder taken again: -1 gives
// -1, then 86399, the last second of the day before, while 86400 gives 0.
std::string FormatClock(int32_t secondsOfDay) {
  const int32_t s = ((secondsOfDay % 86400) + 86400) % 86400;
  return ClockText(static_cast<uint32_t>(s));
}

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Building a std::string from a null pointer is undefined, and the plug-in may pass null for a
// text, so null becomes the empty string here.
std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

// The entries are plain static functions because a table of C function pointers has no room for a
// host pointer; they reach their host through current. Members are initialised in the order
// declared, so config must stay above random, whose seed is read from it.
struct SimHost::Impl {
  // One per thread: an entry called on a thread where no host was made finds null and returns a
  // null, zeroed or empty answer without recording anything.
  static thread_local Impl* current;

  using Lookup = ObjectRegistry::Lookup;

  // Lets SimHost::Current() get from the current Impl back to the public object.
  SimHost* owner = nullptr;
  SimConfig config;
  std::array<ServiceEntry, kServiceTableEntries> table{};
  double clock = 0.0;  // seconds of the day
  int frame = 0;
  ObjectRegistry registry;  // the user's aircraft and the live objects
  std::vector<std::string> messages;
  FaultLog faults;
  std::mt19937_64 random;
  TraceFile trace;
  // Set by the first CheckUnload, so that a second call does not report the same objects again.
  bool unloadChecked = false;
  // The two reasons for a refused creation are counted apart; a creation that fails for want of a
  // block counts in neither.
  int refusedUnknownModel = 0;
  int refusedInjected = 0;

  Impl(SimHost* host, SimConfig cfg) : owner(host), config(std::move(cfg)), random(config.seed) {
    // fmod keeps the sign of its first argument, so a negative start needs a day added: -3600
    // becomes 82800, which is 23:00.
    clock = std::fmod(static_cast<double>(config.startSecondsOfDay), kSecondsPerDay);
    if (clock < 0.0) clock += kSecondsPerDay;
    PlaceUser(config.user);
    FillTable();
  }

  // Turns the configuration's units into the host's: degrees into arc seconds (47.5 becomes
  // 171000), heading into radians, knots into feet per second. Pitch and bank keep the values they
  // had.
  void PlaceUser(const UserAircraft& place) {
    SimObject& user = registry.User();
    user.position.latitude = place.latitudeDeg * 3600.0;
    user.position.longitude = NormalizedLongitude(place.longitudeDeg * 3600.0);
    user.position.altitude = place.altitudeFt;
    user.orientation.heading = place.headingDeg * kPi / 180.0;
    // A knot is taken as one arc minute of the sphere an hour, so the feet in an arc minute
    // divided by 3600 seconds give feet per second.
    user.speed = static_cast<float>(place.speedKnots * kFeetPerArcMinute / 3600.0);
  }

  // --- the table ---------------------------------------------------------

  template <std::size_t N>
  static void WT_CALL Unused() {
    // The entry number is a template argument because the stub gets nothing else to tell it which
    // slot was called.
    if (current != nullptr) current->UnusedEntryCalled(N);
  }

  template <std::size_t... I>
  static std::array<ServiceEntry, sizeof...(I)> UnusedStubs(std::index_sequence<I...>) {
    // The pack expands to one instance of Unused for each index, in order, so slot i holds the
    // stub that reports i.
    return {&Unused<I>...};
  }

  // The parameter's type checks that each entry has the signature the host offers.
  template <typename Fn>
  void Set(std::size_t byteOffset, Fn function) {
    // A byte offset of 0x1CC is 460, so the function goes into slot 115. The cast drops the
    // signature; the caller has to cast the entry back to the same one before calling it.
    table[ServiceEntryAt(byteOffset)] = reinterpret_cast<ServiceEntry>(function);
  }

  void FillTable() {
    // The stubs go in first and the answered entries overwrite theirs; the other way round every
    // answer would be lost.
    table = UnusedStubs(std::make_index_sequence<kServiceTableEntries>{});
    namespace at = service_offset;
    namespace fn = service_signature;
    Set<fn::CreateObject>(at::kCreateObject, &CreateObject);
    Set<fn::DestroyObject>(at::kDestroyObject, &DestroyObject);
    Set<fn::GetUserObject>(at::kGetUserObject, &GetUserObject);
    Set<fn::GetPosition>(at::kGetPosition, &GetPosition);
    Set<fn::SetPosition>(at::kSetPosition, &SetPosition);
    Set<fn::GetOrientation>(at::kGetOrientation, &GetOrientation);
    Set<fn::SetOrientation>(at::kSetOrientation, &SetOrientation);
    Set<fn::SetSpeed>(at::kSetSpeed, &SetSpeed);
    Set<fn::Part>(at::kShowPart, &ShowPart);
    // Show and hide share one signature, so the type check in Set cannot notice if these two are
    // swapped.
    Set<fn::Part>(at::kHidePart, &HidePart);
    Set<fn::SetObjectNames>(at::kSetObjectNames, &SetObjectNames);
    Set<fn::ActivateObject>(at::kActivateObject, &ActivateObject);
    Set<fn::OffsetPosition>(at::kOffsetPosition, &OffsetPositionEntry);
    Set<fn::OrientationBetween>(at::kOrientationBetween, &OrientationBetweenEntry);
    Set<fn::ShowMessage>(at::kShowMessage, &ShowMessage);
    Set<fn::GetTimeOfDay>(at::kGetTimeOfDay, &GetTimeOfDay);
  }

  // --- trace and faults --------------------------------------------------

  int32_t WholeClock() const { return static_cast<int32_t>(std::floor(clock)); }

  // The start shared by call lines and fault lines: a reader can place either in time by its frame
  // and whole second.
  JsonLine Line() const {
    JsonLine line;
    line.Int("frame", frame).Int("clock", WholeClock());
    return line;
  }

  JsonLine CallLine(const char* call) const {
    JsonLine line = Line();
    line.Text("call", call);
    return line;
  }

  // Lines are made only when they go somewhere.
  bool Tracing() const { return trace.IsOpen(); }
  void Emit(const JsonLine& line) { trace.Write(line.Finish()); }

  JsonLine FaultLine(FaultKind kind) const {
    JsonLine line = Line();
    line.Text("fault", FaultName(kind));
    return line;
  }

  // The fault goes into the log whether or not a trace is open; only the trace line depends on it.
  // Both carry the same frame and clock as long as the line was made within the same call.
  void AddFault(FaultKind kind, const std::string& detail, const JsonLine& line) {
    faults.Add(kind, frame, WholeClock(), detail, config.printFaults);
    if (Tracing()) Emit(line);
  }

  void UnusedEntryCalled(std::size_t entry) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "entry %zu (byte offset 0x%zX) is not one the plug-in may call",
                  entry, entry * 4);
    // The detail gives the offset as the 32-bit table has it, on a 64-bit build too: entry 3 is
    // reported as 0xC.
    JsonLine line = FaultLine(FaultKind::kUnusedEntry);
    line.Int("entry", static_cast<int64_t>(entry));
    AddFault(FaultKind::kUnusedEntry, detail, line);
  }

  // Reports the fault of a lookup, after the call's own line.
  void ReportReference(const Lookup& lookup, const char* call) {
    // A live object's lookup carries no fault, so callers can pass every lookup here without
    // testing it first.
    if (!lookup.fault) return;
    JsonLine line = FaultLine(*lookup.fault);
    line.Text("in", call).Int("object", lookup.number);
    std::string detail = std::string(call) + " with ";
    // A number together with a fault means that the block is known but its object is gone; -1
    // means that the reference matched nothing.
    detail += lookup.number >= 0 ? "object " + std::to_string(lookup.number) + ", destroyed before"
                                 : std::string("a reference that names no object of this host");
    AddFault(*lookup.fault, detail, line);
  }

  // A simulator handed a position, attitude or speed that is not a number
  // moves the object nowhere sensible (or worse): each such call is a fault,
  // reported after the call's own line. object is -1 for calls without one.
  void CheckFinite(const char* call, int object, std::initializer_list<double> values) {
    for (const double value : values) {
      if (std::isfinite(value)) continue;
      JsonLine line = FaultLine(FaultKind::kNonFiniteValue);
      line.Text("in", call);
      if (object >= 0) line.Int("object", object);
      AddFault(FaultKind::kNonFiniteValue,
               std::string(call) + " with a value that is not a finite number" +
                   (object >= 0 ? " for object " + std::to_string(object) : std::string()),
               line);
      // One fault a call is enough: a position with three NaNs is reported once, not three times.
      return;
    }
  }

  void CheckFinitePositions(const char* call, const GeoPosition* a, const GeoPosition* b) {
    // With either pointer null the entry computed nothing, so there are no values to check.
    if (a != nullptr && b != nullptr) {
      CheckFinite(call, -1, {a->latitude, a->longitude, a->altitude, b->latitude, b->longitude, b->altitude});
    }
  }
  void CheckFinitePositions(const char* call, const GeoPosition* start, const OffsetVector* vector) {
    if (start != nullptr && vector != nullptr) {
      CheckFinite(
          call, -1,
          {start->latitude, start->longitude, start->altitude, vector->east, vector->up, vector->north});
    }
  }

  // --- objects -----------------------------------------------------------

  Lookup Resolve(ObjectRef reference) const { return registry.Resolve(reference); }

  // Decides whether this creation is to fail on purpose. A rate of zero or less takes no number
  // from the generator; a rate of 1 fails every time, because the draw stays below 1.
  bool DrawCreationFailure() {
    if (config.failCreateRate <= 0.0) return false;
    // 53 random bits as a double in [0, 1): the same sequence on every platform.
    const double draw = static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0);
    return draw < config.failCreateRate;
  }

  // Refuses an unlisted model or an injected failure, otherwise has the registry make the object.
  // Every outcome leaves one trace line when tracing, with a null result for a failure.
  void* Create(const char* modelName, int32_t reference) {
    const std::string model = TextOrEmpty(modelName);
    const auto emit = [&](std::optional<int> result) {
      if (!Tracing()) return;
      JsonLine line = CallLine("HostCreateObject");
      line.Text("model", modelName).Int("reference", reference);
      if (result) {
        line.Int("result", *result);
      } else {
        line.Null("result");
      }
      Emit(line);
    };
    // Without a list of known models every title is accepted; with one, the title must match
    // exactly, and a null name counts as the empty title.
    const bool known = !config.knownModels || config.knownModels->count(model) > 0;
    // An unknown model is settled before the draw, so it uses up no random number and does not
    // shift which later creations fail.
    const bool injected = known && DrawCreationFailure();
    if (!known || injected) {
      if (!known) ++refusedUnknownModel;
      if (injected) ++refusedInjected;
      emit(std::nullopt);
      return nullptr;
    }
    // The registry gives out a number only on success, so refusals leave no gaps: after a refused
    // call the next object still follows the last one made.
    const SimObject* object = registry.Create(model);
    if (object == nullptr) {
      // No address space left for a block: the creation fails as a refused one does.
      emit(std::nullopt);
      return nullptr;
    }
    emit(object->number);
    // The plug-in gets the start of the block, which is also what HostDestroyObject takes; the
    // other object calls take the reference inside it, at kObjectRefOffset.
    return object->block;
  }

  // Checks and frees an object handed back by its block. An unknown block or a second destroy of
  // the same one is reported as a fault and changes nothing.
  void Destroy(void* block) {
    const Lookup lookup = registry.ResolveBlock(block);
    if (Tracing()) {
      JsonLine line = CallLine("HostDestroyObject");
      line.Int("object", lookup.number);
      Emit(line);
    }
    ReportReference(lookup, "HostDestroyObject");
    SimObject* object = lookup.object;
    if (object == nullptr) return;
    uint32_t firstWord = 0;
    std::memcpy(&firstWord, object->block, sizeof firstWord);
    // Create put a nonzero mark in this word and the plug-in has to clear it first. The word must
    // be read before registry.Destroy releases the block. A mark left standing is a fault, but the
    // object is destroyed all the same.
    if (firstWord != 0) {
      JsonLine fault = FaultLine(FaultKind::kDestroyWithoutZeroedWord);
      fault.Int("object", object->number).Int("word", firstWord);
      AddFault(
          FaultKind::kDestroyWithoutZeroedWord,
          "object " + std::to_string(object->number) + " handed back with the block's first word not zeroed",
          fault);
    }
    registry.Destroy(*object);
  }

  // Reports each created object that still lives, without freeing it, then flushes the trace so
  // that these last lines are written out.
  void CheckUnload() {
    if (unloadChecked) return;
    unloadChecked = true;
    for (const auto& [number, object] : registry.Live()) {
      // Number 0 is the user's aircraft, which the plug-in did not create and need not destroy.
      if (number == 0) continue;
      JsonLine line = FaultLine(FaultKind::kAliveAtUnload);
      line.Int("object", object->number).Text("model", object->model);
      AddFault(FaultKind::kAliveAtUnload,
               "object " + std::to_string(object->number) + " (" + object->model + ") never destroyed", line);
    }
    trace.Flush();
  }

  // Moves each object, the user's aircraft included, along its own orientation at its own speed
  // for the step, then sets the clock on by the same step.
  void Advance(double step) {
    for (const auto& [number, object] : registry.Live()) {
      if (object->speed == 0.0f) continue;
      object->position = MoveAlongOrientation(object->position, object->orientation, object->speed, step);
    }
    // SetClock wraps at midnight: 86399.5 and a step of 1 give 0.5.
    SetClock(clock + step);
  }

  void SetClock(double seconds) {
    double wrapped = std::fmod(seconds, kSecondsPerDay);
    if (wrapped < 0.0) wrapped += kSecondsPerDay;
    // Adding a day to a tiny negative remainder such as -1e-20 rounds to exactly 86400, which
    // would read as hour 24.
    if (wrapped >= kSecondsPerDay) wrapped = 0.0;
    clock = wrapped;
  }

  // --- the entries -------------------------------------------------------

  static void* WT_CALL CreateObject(const char* modelName, int32_t reference) {
    return current != nullptr ? current->Create(modelName, reference) : nullptr;
  }

  static void WT_CALL DestroyObject(void* block) {
    if (current != nullptr) current->Destroy(block);
  }

  static void WT_CALL GetUserObject(HostObjectRecord* record) {
    if (current == nullptr) return;
    // The user's record is known by its bytes and not by its address, so the plug-in may copy it
    // or keep it anywhere and Resolve still finds the aircraft.
    if (record != nullptr) std::memcpy(record->bytes, ObjectRegistry::UserRecord(), sizeof record->bytes);
    if (!current->Tracing()) return;
    JsonLine line = current->CallLine("HostGetUserObject");
    line.Int("object", 0);
    current->Emit(line);
  }

  static void WT_CALL GetPosition(ObjectRef reference, GeoPosition* position) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    // When the object is not alive or the pointer is null, the plug-in's record is left as it was
    // and the trace shows a null result.
    const bool answered = lookup.object != nullptr && position != nullptr;
    if (answered) *position = lookup.object->position;
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostGetPosition");
      line.Int("object", lookup.number);
      if (answered) {
        const double values[3] = {position->latitude, position->longitude, position->altitude};
        line.Array("result", values, 3);
      } else {
        line.Null("result");
      }
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostGetPosition");
  }

  static void WT_CALL SetPosition(ObjectRef reference, const GeoPosition* position) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostSetPosition");
      line.Int("object", lookup.number);
      if (position != nullptr) {
        // The trace shows the position as the plug-in passed it, before the longitude is
        // normalised below.
        const double values[3] = {position->latitude, position->longitude, position->altitude};
        line.Array("position", values, 3);
      } else {
        line.Null("position");
      }
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostSetPosition");
    if (position != nullptr) {
      // For a reference that matched nothing the number is -1 and the fault line leaves the object
      // out. One call can thus give two faults, one for the reference and one for the value.
      current->CheckFinite("HostSetPosition", lookup.number,
                           {position->latitude, position->longitude, position->altitude});
    }
    if (lookup.object != nullptr && position != nullptr) {
      lookup.object->position = *position;
      lookup.object->position.longitude = NormalizedLongitude(position->longitude);
    }
  }

  static void WT_CALL GetOrientation(ObjectRef reference, Orientation* orientation) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    const bool answered = lookup.object != nullptr && orientation != nullptr;
    if (answered) *orientation = lookup.object->orientation;
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostGetOrientation");
      line.Int("object", lookup.number);
      if (answered) {
        const double values[3] = {orientation->pitch, orientation->heading, orientation->bank};
        line.Array("result", values, 3);
      } else {
        line.Null("result");
      }
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostGetOrientation");
  }

  static void WT_CALL SetOrientation(ObjectRef reference, const Orientation* orientation) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostSetOrientation");
      line.Int("object", lookup.number);
      if (orientation != nullptr) {
        const double values[3] = {orientation->pitch, orientation->heading, orientation->bank};
        line.Array("orientation", values, 3);
      } else {
        line.Null("orientation");
      }
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostSetOrientation");
    // CheckFinite only reports. A non-finite attitude is still stored, and HostGetOrientation
    // hands it back later.
    if (orientation != nullptr) {
      current->CheckFinite("HostSetOrientation", lookup.number,
                           {orientation->pitch, orientation->heading, orientation->bank});
    }
    if (lookup.object != nullptr && orientation != nullptr) lookup.object->orientation = *orientation;
  }

  static void WT_CALL SetSpeed(ObjectRef reference, const float* feetPerSecond) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostSetSpeed");
      line.Int("object", lookup.number);
      if (feetPerSecond != nullptr) {
        line.Number("speed", static_cast<double>(*feetPerSecond));
      } else {
        line.Null("speed");
      }
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostSetSpeed");
    if (feetPerSecond != nullptr) {
      current->CheckFinite("HostSetSpeed", lookup.number, {static_cast<double>(*feetPerSecond)});
    }
    // The speed takes effect at the next Advance; the call itself moves nothing.
    if (lookup.object != nullptr && feetPerSecond != nullptr) lookup.object->speed = *feetPerSecond;
  }

  // The common body of HostShowPart and HostHidePart, told apart by the call name and the flag. A
  // null part name is traced but changes no part.
  void Part(const char* call, ObjectRef reference, const char* partName, bool shown) {
    const Lookup lookup = Resolve(reference);
    if (Tracing()) {
      JsonLine line = CallLine(call);
      line.Int("object", lookup.number).Text("part", partName);
      Emit(line);
    }
    ReportReference(lookup, call);
    if (lookup.object != nullptr && partName != nullptr) lookup.object->parts.Set(partName, shown);
  }

  static void WT_CALL ShowPart(ObjectRef reference, const char* partName) {
    if (current != nullptr) current->Part("HostShowPart", reference, partName, true);
  }

  static void WT_CALL HidePart(ObjectRef reference, const char* partName) {
    if (current != nullptr) current->Part("HostHidePart", reference, partName, false);
  }

  static void WT_CALL SetObjectNames(ObjectRef reference, const char* first, const char* second) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostSetObjectNames");
      line.Int("object", lookup.number).TextPair("names", first, second);
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostSetObjectNames");
    // Both names are replaced together, and a null one clears the name it stands for.
    if (lookup.object != nullptr) {
      lookup.object->names[0] = TextOrEmpty(first);
      lookup.object->names[1] = TextOrEmpty(second);
    }
  }

  static void WT_CALL ActivateObject(ObjectRef reference) {
    if (current == nullptr) return;
    const Lookup lookup = current->Resolve(reference);
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostActivateObject");
      line.Int("object", lookup.number);
      current->Emit(line);
    }
    current->ReportReference(lookup, "HostActivateObject");
    if (lookup.object != nullptr) lookup.object->activated = true;
  }

  // Pure arithmetic on the two records, touching no object. With a null argument the result is a
  // zeroed position.
  static GeoPosition WT_CALL OffsetPositionEntry(const GeoPosition* start, const OffsetVector* vector) {
    if (current == nullptr) return GeoPosition{};
    GeoPosition result{};
    if (start != nullptr && vector != nullptr) result = OffsetPosition(*start, *vector);
    // The finite check stands in both branches because its fault line must follow the call's own
    // line, which is only made when tracing.
    if (!current->Tracing()) {
      current->CheckFinitePositions("HostOffsetPosition", start, vector);
      return result;
    }
    JsonLine line = current->CallLine("HostOffsetPosition");
    if (start != nullptr && vector != nullptr) {
      const double from[3] = {start->latitude, start->longitude, start->altitude};
      const double by[3] = {vector->east, vector->up, vector->north};
      const double to[3] = {result.latitude, result.longitude, result.altitude};
      line.Array("position", from, 3).Array("vector", by, 3).Array("result", to, 3);
    } else {
      line.Null("position").Null("vector").Null("result");
    }
    current->Emit(line);
    current->CheckFinitePositions("HostOffsetPosition", start, vector);
    return result;
  }

  // Follows the same steps as OffsetPositionEntry: compute, trace the call, then check the inputs.
  // A null argument gives a zeroed orientation.
  static Orientation WT_CALL OrientationBetweenEntry(const GeoPosition* from, const GeoPosition* to) {
    if (current == nullptr) return Orientation{};
    Orientation result{};
    if (from != nullptr && to != nullptr) result = OrientationBetween(*from, *to);
    if (!current->Tracing()) {
      current->CheckFinitePositions("HostOrientationBetween", from, to);
      return result;
    }
    JsonLine line = current->CallLine("HostOrientationBetween");
    if (from != nullptr && to != nullptr) {
      const double a[3] = {from->latitude, from->longitude, from->altitude};
      const double b[3] = {to->latitude, to->longitude, to->altitude};
      const double r[3] = {result.pitch, result.heading, result.bank};
      line.Array("from", a, 3).Array("to", b, 3).Array("result", r, 3);
    } else {
      line.Null("from").Null("to").Null("result");
    }
    current->Emit(line);
    current->CheckFinitePositions("HostOrientationBetween", from, to);
    return result;
  }

  static void WT_CALL ShowMessage(const char* text, int32_t argument) {
    if (current == nullptr) return;
    if (current->Tracing()) {
      JsonLine line = current->CallLine("HostShowMessage");
      line.Text("text", text).Int("argument", argument);
      current->Emit(line);
    }
    // A null text is kept as an empty message, so Messages() has one entry for each call; the
    // argument appears only in the trace.
    current->messages.push_back(TextOrEmpty(text));
  }

  static HostClock WT_CALL GetTimeOfDay() {
    if (current == nullptr) return HostClock{};
    const int32_t seconds = current->WholeClock();
    HostClock result;
    // Splits the whole second: 45296 gives 12 hours, 754 % 60 = 34 minutes and 56 seconds.
    result.hours = seconds / 3600;
    result.minutes = seconds / 60 % 60;
    result.seconds = seconds % 60;
    result.fourth = 0;
    if (!current->Tracing()) return result;
    JsonLine line = current->CallLine("HostGetTimeOfDay");
    const int32_t values[4] = {result.hours, result.minutes, result.seconds, result.fourth};
    line.Array("result", values, 4);
    current->Emit(line);
    return result;
  }
};

thread_local SimHost::Impl* SimHost::Impl::current = nullptr;

SimHost::SimHost(SimConfig config) : impl_(std::make_unique<Impl>(this, std::move(config))) {
  // A trace file that cannot be opened is reported on stderr, and the host is still made.
  if (!impl_->config.tracePath.empty() && !impl_->trace.Open(impl_->config.tracePath)) {
    std::fprintf(stderr, "wendrel-sim: cannot write the trace file %s\n", impl_->config.tracePath.c_str());
  }
  // The newest host made on a thread takes over its calls, even from an older one that still
  // exists.
  Impl::current = impl_.get();
}

SimHost::~SimHost() {
  impl_->trace.Flush();
  // Only the current host clears the pointer, so destroying an older one does not cut off a newer.
  // An older host is not put back when the newer one goes.
  if (Impl::current == impl_.get()) Impl::current = nullptr;
}

SimHost* SimHost::Current() { return Impl::current != nullptr ? Impl::current->owner : nullptr; }

// The table lives inside Impl, so the pointer is good only as long as this host.
const ServiceEntry* SimHost::Table() const { return impl_->table.data(); }
int32_t SimHost::ReferenceNumber() const { return impl_->config.referenceNumber; }
void SimHost::BeginFrame(int frame) { impl_->frame = frame; }
void SimHost::Advance(double stepSeconds) { impl_->Advance(stepSeconds); }
void SimHost::SetClock(double secondsOfDay) { impl_->SetClock(secondsOfDay); }
void SimHost::PlaceUser(const UserAircraft& place) { impl_->PlaceUser(place); }
int SimHost::Frame() const { return impl_->frame; }
int32_t SimHost::ClockSeconds() const { return impl_->WholeClock(); }
void SimHost::CheckUnload() { impl_->CheckUnload(); }

// Ordered by number, the user's aircraft first. The registry keeps ownership, so a pointer is dead
// once its object is destroyed.
const std::vector<SimObject*> SimHost::Objects() const {
  std::vector<SimObject*> result;
  result.reserve(impl_->registry.Live().size());
  for (const auto& [number, object] : impl_->registry.Live()) result.push_back(object.get());
  return result;
}

// Null both for a destroyed object and for a number never given out; WasDestroyed tells the two
// apart.
const SimObject* SimHost::ObjectByNumber(int number) const {
  const auto found = impl_->registry.Live().find(number);
  return found != impl_->registry.Live().end() ? found->second.get() : nullptr;
}

int SimHost::CreatedCount() const { return impl_->registry.Created(); }
// The user's aircraft is among the live objects but not among the created ones, so it is taken
// off. With five created and a map of four entries, three are alive and two destroyed.
int SimHost::LiveCount() const { return static_cast<int>(impl_->registry.Live().size()) - 1; }
int SimHost::DestroyedCount() const { return CreatedCount() - LiveCount(); }
bool SimHost::WasDestroyed(int number) const {
  // The range keeps out number 0 and numbers not yet given out, which would otherwise look
  // destroyed just because they are not found.
  return number >= 1 && number <= impl_->registry.Created() && ObjectByNumber(number) == nullptr;
}
std::size_t SimHost::BlockBytesHeld() const { return impl_->registry.BlockBytesHeld(); }

const std::vector<std::string>& SimHost::Messages() const { return impl_->messages; }
const std::vector<Fault>& SimHost::Faults() const { return impl_->faults.Faults(); }
int SimHost::FaultCount(FaultKind kind) const { return impl_->faults.Count(kind); }

int SimHost::FaultCount(const std::string& what) const { return impl_->faults.Count(what); }

int SimHost::RefusedUnknownModel() const { return impl_->refusedUnknownModel; }
int SimHost::RefusedInjected() const { return impl_->refusedInjected; }
void SimHost::FlushTrace() { impl_->trace.Flush(); }

}  // namespace sim
