#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_entries.h"
#include "host/host_types.h"

namespace wt {

// The plug-in's copy of the host service table, the host's ReferenceNumber and
// one typed wrapper per operation the plug-in uses.
//
// Until Install() has run the table is empty and no wrapper reaches the host:
// getters leave their outputs zeroed, HostCreateObject returns null and
// HostShowMessage holds the message back. Install() delivers the held messages
// in the order they were raised. An entry the host left null is treated the
// same way, so nothing ever calls through a null pointer.
class HostServices {
 public:
  // Copies kHostEntryCount entries from the host's table (which is not kept)
  // and stores its reference number; then shows the messages held so far.
  void Install(const HostEntry* hostTable, int32_t referenceNumber);

  bool Installed() const { return installed_; }
  int32_t ReferenceNumber() const { return referenceNumber_; }
  const std::vector<std::string>& HeldMessages() const { return heldMessages_; }

  void* HostCreateObject(const char* modelName) const;
  void HostDestroyObject(void* block) const;
  void HostGetUserObject(HostObjectRecord* record) const;
  void HostGetPosition(ObjectRef object, GeoPosition* position) const;
  void HostSetPosition(ObjectRef object, const GeoPosition& position) const;
  void HostGetOrientation(ObjectRef object, Orientation* orientation) const;
  void HostSetOrientation(ObjectRef object, const Orientation& orientation) const;
  void HostSetSpeed(ObjectRef object, float feetPerSecond) const;
  void HostShowPart(ObjectRef object, const char* partName) const;
  void HostHidePart(ObjectRef object, const char* partName) const;
  void HostSetObjectNames(ObjectRef object, const char* first, const char* second) const;
  void HostActivateObject(ObjectRef object) const;
  GeoPosition HostOffsetPosition(const GeoPosition& start, const OffsetVector& vector) const;
  Orientation HostOrientationBetween(const GeoPosition& from, const GeoPosition& to) const;
  HostClock HostGetTimeOfDay() const;
  // Shown at once when the table is present, otherwise held until Install().
  void HostShowMessage(const char* text, int32_t argument);

  // The argument every message of the plug-in is shown with.
  static constexpr int32_t kMessageArgument = 35;

 private:
  template <typename Fn>
  Fn Entry(std::size_t index) const {
    return installed_ ? reinterpret_cast<Fn>(table_[index]) : nullptr;
  }

  std::array<HostEntry, kHostEntryCount> table_{};
  int32_t referenceNumber_ = 0;
  bool installed_ = false;
  std::vector<std::string> heldMessages_;  // raised before Install(), oldest first
};

}  // namespace wt
