#pragma once

#include <cstddef>
#include <cstdint>

#include "host/calling_convention.h"
#include "host/host_types.h"

namespace wt {

// The host service table: 547 function pointers handed over by DLLInitPrivate.
// Entries are numbered by their byte offset in the 32-bit host's table divided
// by 4, so a 64-bit build addresses the same entries by the same numbers.

using HostEntry = void(WT_CALL*)();

inline constexpr std::size_t kHostEntryCount = 547;
// Bytes in the 32-bit host's table: one 4-byte pointer an entry.
inline constexpr std::size_t kHostTableBytes = 2188;
static_assert(kHostEntryCount * 4 == kHostTableBytes);
#if defined(_WIN32) && !defined(_WIN64)
// The 32-bit build reads the host's table as it lies.
static_assert(sizeof(HostEntry) == 4 && sizeof(HostEntry[kHostEntryCount]) == kHostTableBytes);
#endif

namespace host_entry {
inline constexpr std::size_t kCreateObject = 0x08 / 4;
inline constexpr std::size_t kDestroyObject = 0x10 / 4;
inline constexpr std::size_t kGetUserObject = 0x1CC / 4;
inline constexpr std::size_t kGetPosition = 0x1D8 / 4;
inline constexpr std::size_t kSetPosition = 0x1DC / 4;
inline constexpr std::size_t kGetOrientation = 0x1E0 / 4;
inline constexpr std::size_t kSetOrientation = 0x1E4 / 4;
inline constexpr std::size_t kSetSpeed = 0x204 / 4;
inline constexpr std::size_t kShowPart = 0x238 / 4;
inline constexpr std::size_t kHidePart = 0x23C / 4;
inline constexpr std::size_t kSetObjectNames = 0x24C / 4;
inline constexpr std::size_t kActivateObject = 0x2C4 / 4;
inline constexpr std::size_t kOffsetPosition = 0x34C / 4;
inline constexpr std::size_t kOrientationBetween = 0x360 / 4;
inline constexpr std::size_t kShowMessage = 0x394 / 4;
inline constexpr std::size_t kGetTimeOfDay = 0x3D4 / 4;

// Every entry the plug-in calls lies inside the table.
inline constexpr std::size_t kUsedEntries[] = {
    kCreateObject,   kDestroyObject, kGetUserObject, kGetPosition,       kSetPosition,    kGetOrientation,
    kSetOrientation, kSetSpeed,      kShowPart,      kHidePart,          kSetObjectNames, kActivateObject,
    kOffsetPosition, kGetTimeOfDay,  kShowMessage,   kOrientationBetween};
constexpr bool AllInsideTable() {
  for (std::size_t entry : kUsedEntries) {
    if (entry >= kHostEntryCount) return false;
  }
  return true;
}
static_assert(AllInsideTable());
}  // namespace host_entry

// Signatures of the entries the plug-in calls. Records go by address; the
// three records returned by value come back as the function's result.
using HostCreateObjectFn = void*(WT_CALL*)(const char* modelName, int32_t referenceNumber);
using HostDestroyObjectFn = void(WT_CALL*)(void* block);
using HostGetUserObjectFn = void(WT_CALL*)(HostObjectRecord* record);
using HostGetPositionFn = void(WT_CALL*)(ObjectRef object, GeoPosition* position);
using HostSetPositionFn = void(WT_CALL*)(ObjectRef object, const GeoPosition* position);
using HostGetOrientationFn = void(WT_CALL*)(ObjectRef object, Orientation* orientation);
using HostSetOrientationFn = void(WT_CALL*)(ObjectRef object, const Orientation* orientation);
using HostSetSpeedFn = void(WT_CALL*)(ObjectRef object, const float* feetPerSecond);
using HostPartFn = void(WT_CALL*)(ObjectRef object, const char* partName);
using HostSetObjectNamesFn = void(WT_CALL*)(ObjectRef object, const char* first, const char* second);
using HostActivateObjectFn = void(WT_CALL*)(ObjectRef object);
using HostOffsetPositionFn = GeoPosition(WT_CALL*)(const GeoPosition* start, const OffsetVector* vector);
using HostOrientationBetweenFn = Orientation(WT_CALL*)(const GeoPosition* from, const GeoPosition* to);
using HostShowMessageFn = void(WT_CALL*)(const char* text, int32_t argument);
using HostGetTimeOfDayFn = HostClock(WT_CALL*)();

}  // namespace wt
