#pragma once

// The simulator's service table as the simulated host lays it out: 547
// function pointers, each entry at its byte offset in the 32-bit host's
// table. Written from the simulator's published offsets, apart from the
// plug-in's own header, so that a plug-in calling an entry at a wrong offset
// reaches an entry it must not use (a fault) instead of the right one.
//
// The entries are addressed by their byte offset divided by 4 (the width of a
// 32-bit pointer), which on a 64-bit build names the same entries.

#include <cstddef>
#include <cstdint>

#include "host/calling_convention.h"
#include "host/host_types.h"

using namespace wt;

namespace sim {

inline constexpr std::size_t kServiceTableEntries = 547;
inline constexpr std::size_t kServiceEntryBytes = 4;  // a pointer in the 32-bit host

// Byte offsets of the entries the host answers, in the 32-bit table.
namespace service_offset {
inline constexpr std::size_t kCreateObject = 0x08;
inline constexpr std::size_t kDestroyObject = 0x10;
inline constexpr std::size_t kGetUserObject = 0x1CC;
inline constexpr std::size_t kGetPosition = 0x1D8;
inline constexpr std::size_t kSetPosition = 0x1DC;
inline constexpr std::size_t kGetOrientation = 0x1E0;
inline constexpr std::size_t kSetOrientation = 0x1E4;
inline constexpr std::size_t kSetSpeed = 0x204;
inline constexpr std::size_t kShowPart = 0x238;
inline constexpr std::size_t kHidePart = 0x23C;
inline constexpr std::size_t kSetObjectNames = 0x24C;
inline constexpr std::size_t kActivateObject = 0x2C4;
inline constexpr std::size_t kOffsetPosition = 0x34C;
inline constexpr std::size_t kOrientationBetween = 0x360;
inline constexpr std::size_t kShowMessage = 0x394;
inline constexpr std::size_t kGetTimeOfDay = 0x3D4;
}  // namespace service_offset

// The entry number of a byte offset.
constexpr std::size_t ServiceEntryAt(std::size_t byteOffset) { return byteOffset / kServiceEntryBytes; }

// An entry as the table holds it; each is called through its own signature.
using ServiceEntry = void(WT_CALL*)();

// The signatures the host offers. Records go by address; the three records
// returned by value come back as the function's result.
namespace service_signature {
using CreateObject = void*(WT_CALL*)(const char* modelName, int32_t referenceNumber);
using DestroyObject = void(WT_CALL*)(void* block);
using GetUserObject = void(WT_CALL*)(HostObjectRecord* record);
using GetPosition = void(WT_CALL*)(ObjectRef object, GeoPosition* position);
using SetPosition = void(WT_CALL*)(ObjectRef object, const GeoPosition* position);
using GetOrientation = void(WT_CALL*)(ObjectRef object, Orientation* orientation);
using SetOrientation = void(WT_CALL*)(ObjectRef object, const Orientation* orientation);
using SetSpeed = void(WT_CALL*)(ObjectRef object, const float* feetPerSecond);
using Part = void(WT_CALL*)(ObjectRef object, const char* partName);
using SetObjectNames = void(WT_CALL*)(ObjectRef object, const char* first, const char* second);
using ActivateObject = void(WT_CALL*)(ObjectRef object);
using OffsetPosition = GeoPosition(WT_CALL*)(const GeoPosition* start, const OffsetVector* vector);
using OrientationBetween = Orientation(WT_CALL*)(const GeoPosition* from, const GeoPosition* to);
using ShowMessage = void(WT_CALL*)(const char* text, int32_t argument);
using GetTimeOfDay = HostClock(WT_CALL*)();
}  // namespace service_signature

}  // namespace sim
