/*
 * Answers the host entries with small functions that keep their data in one process-wide State.
 * The BareHost constructor puts them into a table, through which HostServices reaches them. Every
 * entry but Unused first passes its arguments to Note, which stores them while a recording vector
 * is set, and then answers from State or with constants. Replay walks such a recording and makes
 * its calls again. Since the state is shared, the clock, reported position, counts and free blocks
 * outlive a BareHost; its destructor clears the recording pointer alone.
 */
#include "bench/bare_host.h"

#include <cstring>
#include <memory>

namespace bench {
namespace {

// A block has room for a HostObjectRecord that starts kObjectRefOffset bytes in.
constexpr std::size_t kBlockBytes = kObjectRefOffset + sizeof(HostObjectRecord);

// The one host of the process: the entries are plain functions.
struct State {
  int32_t clock = 0;
  // Owns the memory of all blocks and never shrinks. Each block is its own allocation, so the
  // addresses handed out stay valid when the vector grows.
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  // Blocks ready for reuse, not owned here; the last one returned is handed out first.
  std::vector<unsigned char*> free;
  std::size_t live = 0;
  std::uint64_t created = 0;
  GeoPosition reported{-82260.0, 433692.0, 3000.0};
  // Belongs to the caller and must stay alive until recording is stopped or the host is destroyed.
  std::vector<RecordedCall>* recording = nullptr;
};
State state;

// Keeps text arguments as bare pointers, so the strings must outlive the recording.
void Note(const RecordedCall& call) {
  if (state.recording != nullptr) state.recording->push_back(call);
}

void* WT_CALL Create(const char* model, int32_t) {
  Note({host_entry::kCreateObject, nullptr, model});
  // A new block goes through the free list too, so the pop below has something to take. A new
  // block is zeroed, a reused one keeps its old bytes. Create, destroy, create returns the same
  // address twice and leaves one block, live 1 and created 2.
  if (state.free.empty()) {
    state.blocks.push_back(std::make_unique<unsigned char[]>(kBlockBytes));
    state.free.push_back(state.blocks.back().get());
  }
  unsigned char* block = state.free.back();
  state.free.pop_back();
  ++state.live;
  ++state.created;
  return block;
}
void WT_CALL Destroy(void* block) {
  // Records the address kObjectRefOffset bytes into the block, not the block's start that Create
  // returned.
  Note({host_entry::kDestroyObject, static_cast<unsigned char*>(block) + kObjectRefOffset});
  state.free.push_back(static_cast<unsigned char*>(block));
  --state.live;
}
void WT_CALL UserObject(HostObjectRecord* record) {
  Note({host_entry::kGetUserObject});
  *record = HostObjectRecord{};
}
void WT_CALL GetPosition(ObjectRef object, GeoPosition* position) {
  Note({host_entry::kGetPosition, object});
  *position = state.reported;
}
void WT_CALL SetPosition(ObjectRef object, const GeoPosition* position) {
  Note({host_entry::kSetPosition, object, nullptr, nullptr, *position});
}
void WT_CALL GetOrientation(ObjectRef object, Orientation* orientation) {
  Note({host_entry::kGetOrientation, object});
  *orientation = Orientation{0.0, 1.0, 0.0};
}
void WT_CALL SetOrientation(ObjectRef object, const Orientation* o) {
  // The orientation travels in the vector's three fields, which Replay reads back as east, up and
  // north.
  Note({host_entry::kSetOrientation, object, nullptr, nullptr, {}, {o->pitch, o->heading, o->bank}});
}
void WT_CALL SetSpeed(ObjectRef object, const float* speed) {
  Note({host_entry::kSetSpeed, object, nullptr, nullptr, {}, {}, *speed});
}
void WT_CALL ShowPart(ObjectRef object, const char* part) { Note({host_entry::kShowPart, object, part}); }
void WT_CALL HidePart(ObjectRef object, const char* part) { Note({host_entry::kHidePart, object, part}); }
void WT_CALL Names(ObjectRef object, const char* first, const char* second) {
  Note({host_entry::kSetObjectNames, object, first, second});
}
void WT_CALL Activate(ObjectRef object) { Note({host_entry::kActivateObject, object}); }
GeoPosition WT_CALL Offset(const GeoPosition* start, const OffsetVector* v) {
  Note({host_entry::kOffsetPosition, nullptr, nullptr, nullptr, *start, *v});
  // A plain linear shift: 1010 north adds 10 to the latitude, 650 east adds 10 to the longitude,
  // and the altitude is passed through.
  return GeoPosition{start->latitude + v->north / 101.0, start->longitude + v->east / 65.0, start->altitude};
}
Orientation WT_CALL Between(const GeoPosition* from, const GeoPosition* to) {
  // The second position has no field of its own in RecordedCall, so it is stored in the vector.
  Note({host_entry::kOrientationBetween,
        nullptr,
        nullptr,
        nullptr,
        *from,
        {to->latitude, to->longitude, to->altitude}});
  return Orientation{0.01, 1.0, 0.0};
}
void WT_CALL Message(const char* text, int32_t) { Note({host_entry::kShowMessage, nullptr, text}); }
HostClock WT_CALL TimeOfDay() {
  Note({host_entry::kGetTimeOfDay});
  // 45296 seconds give 12 hours, 754 % 60 = 34 minutes and 56 seconds.
  return HostClock{state.clock / 3600, state.clock / 60 % 60, state.clock % 60, 0};
}
void WT_CALL Unused() {}

}  // namespace

// Filling the table with Unused first means that no entry is left null.
BareHost::BareHost() : table_(kHostEntryCount, &Unused) {
  // The static_cast at each use makes the compiler check the function against the entry's own
  // type; the reinterpret_cast here then erases that type.
  auto set = [this](std::size_t index, auto fn) { table_[index] = reinterpret_cast<HostEntry>(fn); };
  set(host_entry::kCreateObject, static_cast<HostCreateObjectFn>(&Create));
  set(host_entry::kDestroyObject, static_cast<HostDestroyObjectFn>(&Destroy));
  set(host_entry::kGetUserObject, static_cast<HostGetUserObjectFn>(&UserObject));
  set(host_entry::kGetPosition, static_cast<HostGetPositionFn>(&GetPosition));
  set(host_entry::kSetPosition, static_cast<HostSetPositionFn>(&SetPosition));
  set(host_entry::kGetOrientation, static_cast<HostGetOrientationFn>(&GetOrientation));
  set(host_entry::kSetOrientation, static_cast<HostSetOrientationFn>(&SetOrientation));
  set(host_entry::kSetSpeed, static_cast<HostSetSpeedFn>(&SetSpeed));
  set(host_entry::kShowPart, static_cast<HostPartFn>(&ShowPart));
  set(host_entry::kHidePart, static_cast<HostPartFn>(&HidePart));
  set(host_entry::kSetObjectNames, static_cast<HostSetObjectNamesFn>(&Names));
  set(host_entry::kActivateObject, static_cast<HostActivateObjectFn>(&Activate));
  set(host_entry::kOffsetPosition, static_cast<HostOffsetPositionFn>(&Offset));
  set(host_entry::kOrientationBetween, static_cast<HostOrientationBetweenFn>(&Between));
  set(host_entry::kShowMessage, static_cast<HostShowMessageFn>(&Message));
  set(host_entry::kGetTimeOfDay, static_cast<HostGetTimeOfDayFn>(&TimeOfDay));
}

// Later calls must not be appended to a vector that may be gone by then.
BareHost::~BareHost() { state.recording = nullptr; }

void BareHost::SetClock(int32_t secondsOfDay) { state.clock = secondsOfDay; }
void BareHost::Record(std::vector<RecordedCall>* calls) { state.recording = calls; }
std::size_t BareHost::LiveObjects() const { return state.live; }
// The count runs on across the hosts of a process, so RunAtHub subtracts the value it read at its
// start.
std::uint64_t BareHost::CreatedObjects() const { return state.created; }
void BareHost::SetReportedPosition(const GeoPosition& position) { state.reported = position; }

// Answers are thrown away. Stop recording into calls before replaying it through this host, or the
// entries would append to the vector that the loop is walking.
void BareHost::Replay(const std::vector<RecordedCall>& calls, const HostServices& host) {
  for (const RecordedCall& c : calls) {
    switch (c.entry) {
      case host_entry::kGetUserObject: {
        HostObjectRecord record;
        host.HostGetUserObject(&record);
        break;
      }
      case host_entry::kGetPosition: {
        GeoPosition position;
        host.HostGetPosition(c.object, &position);
        break;
      }
      case host_entry::kGetOrientation: {
        Orientation orientation;
        host.HostGetOrientation(c.object, &orientation);
        break;
      }
      case host_entry::kSetPosition:
        host.HostSetPosition(c.object, c.position);
        break;
      case host_entry::kSetOrientation:
        host.HostSetOrientation(c.object, Orientation{c.vector.east, c.vector.up, c.vector.north});
        break;
      case host_entry::kSetSpeed:
        host.HostSetSpeed(c.object, c.speed);
        break;
      case host_entry::kShowPart:
        host.HostShowPart(c.object, c.text);
        break;
      case host_entry::kHidePart:
        host.HostHidePart(c.object, c.text);
        break;
      case host_entry::kSetObjectNames:
        host.HostSetObjectNames(c.object, c.text, c.text2);
        break;
      case host_entry::kActivateObject:
        host.HostActivateObject(c.object);
        break;
      case host_entry::kOffsetPosition:
        host.HostOffsetPosition(c.position, c.vector);
        break;
      case host_entry::kOrientationBetween:
        host.HostOrientationBetween(c.position, GeoPosition{c.vector.east, c.vector.up, c.vector.north});
        break;
      case host_entry::kGetTimeOfDay:
        host.HostGetTimeOfDay();
        break;
      default:
        // Creation, destruction and messages do not occur in a frame's update.
        break;
    }
  }
}

}  // namespace bench
