/*
 * Copies the host's function table and forwards each wrapper's call through the entry of its
 * number. Entry gives null before installation as well as for an entry the host left null, so each
 * wrapper tests the pointer once and otherwise does nothing or returns a neutral value. Messages
 * differ: those raised before installation are stored, and Install replays them.
 */
#include "host/host_services.h"

#include <algorithm>

namespace wt {

void HostServices::Install(const HostEntry* hostTable, int32_t referenceNumber) {
  // A null table still stores the reference number but leaves the services uninstalled, so held
  // messages keep waiting for a later call.
  if (hostTable != nullptr) {
    std::copy(hostTable, hostTable + kHostEntryCount, table_.begin());
  }
  referenceNumber_ = referenceNumber;
  // This must be set before the replay: while it is false Entry returns null, and HostShowMessage
  // would put each text back on the held list.
  installed_ = hostTable != nullptr;
  if (!installed_) return;
  std::vector<std::string> held;
  // Swapping into a local list empties the member first, so a later Install cannot show the same
  // texts again.
  held.swap(heldMessages_);
  for (const std::string& text : held) HostShowMessage(text.c_str(), kMessageArgument);
}

void* HostServices::HostCreateObject(const char* modelName) const {
  auto fn = Entry<HostCreateObjectFn>(host_entry::kCreateObject);
  return fn ? fn(modelName, referenceNumber_) : nullptr;
}

void HostServices::HostDestroyObject(void* block) const {
  if (auto fn = Entry<HostDestroyObjectFn>(host_entry::kDestroyObject)) fn(block);
}

void HostServices::HostGetUserObject(HostObjectRecord* record) const {
  if (auto fn = Entry<HostGetUserObjectFn>(host_entry::kGetUserObject)) fn(record);
}

void HostServices::HostGetPosition(ObjectRef object, GeoPosition* position) const {
  if (auto fn = Entry<HostGetPositionFn>(host_entry::kGetPosition)) fn(object, position);
}

void HostServices::HostSetPosition(ObjectRef object, const GeoPosition& position) const {
  if (auto fn = Entry<HostSetPositionFn>(host_entry::kSetPosition)) fn(object, &position);
}

void HostServices::HostGetOrientation(ObjectRef object, Orientation* orientation) const {
  if (auto fn = Entry<HostGetOrientationFn>(host_entry::kGetOrientation)) fn(object, orientation);
}

void HostServices::HostSetOrientation(ObjectRef object, const Orientation& orientation) const {
  if (auto fn = Entry<HostSetOrientationFn>(host_entry::kSetOrientation)) fn(object, &orientation);
}

void HostServices::HostSetSpeed(ObjectRef object, float feetPerSecond) const {
  // The host receives the address of this call's own parameter, which is valid only until the call
  // returns.
  if (auto fn = Entry<HostSetSpeedFn>(host_entry::kSetSpeed)) fn(object, &feetPerSecond);
}

void HostServices::HostShowPart(ObjectRef object, const char* partName) const {
  if (auto fn = Entry<HostPartFn>(host_entry::kShowPart)) fn(object, partName);
}

void HostServices::HostHidePart(ObjectRef object, const char* partName) const {
  if (auto fn = Entry<HostPartFn>(host_entry::kHidePart)) fn(object, partName);
}

void HostServices::HostSetObjectNames(ObjectRef object, const char* first, const char* second) const {
  if (auto fn = Entry<HostSetObjectNamesFn>(host_entry::kSetObjectNames)) fn(object, first, second);
}

void HostServices::HostActivateObject(ObjectRef object) const {
  if (auto fn = Entry<HostActivateObjectFn>(host_entry::kActivateObject)) fn(object);
}

GeoPosition HostServices::HostOffsetPosition(const GeoPosition& start, const OffsetVector& vector) const {
  auto fn = Entry<HostOffsetPositionFn>(host_entry::kOffsetPosition);
  // Without the entry the start comes back unchanged, as if the offset were zero.
  return fn ? fn(&start, &vector) : start;
}

Orientation HostServices::HostOrientationBetween(const GeoPosition& from, const GeoPosition& to) const {
  auto fn = Entry<HostOrientationBetweenFn>(host_entry::kOrientationBetween);
  return fn ? fn(&from, &to) : Orientation{};
}

HostClock HostServices::HostGetTimeOfDay() const {
  auto fn = Entry<HostGetTimeOfDayFn>(host_entry::kGetTimeOfDay);
  // The fallback clock is all zeros, which SecondsOfDay turns into 0, midnight.
  return fn ? fn() : HostClock{};
}

void HostServices::HostShowMessage(const char* text, int32_t argument) {
  auto fn = Entry<HostShowMessageFn>(host_entry::kShowMessage);
  if (fn) {
    fn(text, argument);
    return;
  }
  // Only the text is held; the argument is not, and the replay uses kMessageArgument. A null text
  // becomes an empty one because a std::string cannot be built from null.
  if (!installed_) heldMessages_.emplace_back(text != nullptr ? text : "");
}

}  // namespace wt
