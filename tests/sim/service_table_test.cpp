// Both sides of the service table against the simulator's published layout:
// 547 entries of which the plug-in calls these 16, each at its byte offset in
// the 32-bit table. The plug-in's numbers (host/host_entries.h) and the
// simulated host's (sim/host/service_table.h) are written separately; the
// offsets below are a third copy, from the published table, and a plug-in
// that calls one entry at a wrong offset fails here and under every test that
// runs it against the simulated host.
#include "sim/host/service_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>

#include "host/host_entries.h"
#include "sim_test_util.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace {

struct Published {
  const char* name;
  std::size_t byteOffset;  // in the 32-bit table
  std::size_t pluginEntry;
  std::size_t hostByteOffset;
};

const Published kPublished[] = {
    {"HostCreateObject", 0x08, host_entry::kCreateObject, sim::service_offset::kCreateObject},
    {"HostDestroyObject", 0x10, host_entry::kDestroyObject, sim::service_offset::kDestroyObject},
    {"HostGetUserObject", 0x1CC, host_entry::kGetUserObject, sim::service_offset::kGetUserObject},
    {"HostGetPosition", 0x1D8, host_entry::kGetPosition, sim::service_offset::kGetPosition},
    {"HostSetPosition", 0x1DC, host_entry::kSetPosition, sim::service_offset::kSetPosition},
    {"HostGetOrientation", 0x1E0, host_entry::kGetOrientation, sim::service_offset::kGetOrientation},
    {"HostSetOrientation", 0x1E4, host_entry::kSetOrientation, sim::service_offset::kSetOrientation},
    {"HostSetSpeed", 0x204, host_entry::kSetSpeed, sim::service_offset::kSetSpeed},
    {"HostShowPart", 0x238, host_entry::kShowPart, sim::service_offset::kShowPart},
    {"HostHidePart", 0x23C, host_entry::kHidePart, sim::service_offset::kHidePart},
    {"HostSetObjectNames", 0x24C, host_entry::kSetObjectNames, sim::service_offset::kSetObjectNames},
    {"HostActivateObject", 0x2C4, host_entry::kActivateObject, sim::service_offset::kActivateObject},
    {"HostOffsetPosition", 0x34C, host_entry::kOffsetPosition, sim::service_offset::kOffsetPosition},
    {"HostOrientationBetween", 0x360, host_entry::kOrientationBetween,
     sim::service_offset::kOrientationBetween},
    {"HostShowMessage", 0x394, host_entry::kShowMessage, sim::service_offset::kShowMessage},
    {"HostGetTimeOfDay", 0x3D4, host_entry::kGetTimeOfDay, sim::service_offset::kGetTimeOfDay},
};

TEST(ServiceTable, BothSidesHoldThePublishedOffsetsAndSize) {
  EXPECT_EQ(kHostEntryCount, 547u);
  EXPECT_EQ(sim::kServiceTableEntries, 547u);
  EXPECT_EQ(kHostEntryCount * 4, 2188u);  // the bytes DLLInitPrivate copies from a 32-bit host
  std::set<std::size_t> offsets;
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.pluginEntry * 4, p.byteOffset);
    EXPECT_EQ(p.hostByteOffset, p.byteOffset);
    EXPECT_EQ(sim::ServiceEntryAt(p.hostByteOffset), p.byteOffset / 4);
    EXPECT_LT(p.byteOffset / 4, 547u);
    offsets.insert(p.byteOffset);
  }
  EXPECT_EQ(offsets.size(), 16u);
}

// The plug-in calls each entry with the signature the host gives it.
static_assert(std::is_same_v<HostCreateObjectFn, sim::service_signature::CreateObject>);
static_assert(std::is_same_v<HostDestroyObjectFn, sim::service_signature::DestroyObject>);
static_assert(std::is_same_v<HostGetUserObjectFn, sim::service_signature::GetUserObject>);
static_assert(std::is_same_v<HostGetPositionFn, sim::service_signature::GetPosition>);
static_assert(std::is_same_v<HostSetPositionFn, sim::service_signature::SetPosition>);
static_assert(std::is_same_v<HostGetOrientationFn, sim::service_signature::GetOrientation>);
static_assert(std::is_same_v<HostSetOrientationFn, sim::service_signature::SetOrientation>);
static_assert(std::is_same_v<HostSetSpeedFn, sim::service_signature::SetSpeed>);
static_assert(std::is_same_v<HostPartFn, sim::service_signature::Part>);
static_assert(std::is_same_v<HostSetObjectNamesFn, sim::service_signature::SetObjectNames>);
static_assert(std::is_same_v<HostActivateObjectFn, sim::service_signature::ActivateObject>);
static_assert(std::is_same_v<HostOffsetPositionFn, sim::service_signature::OffsetPosition>);
static_assert(std::is_same_v<HostOrientationBetweenFn, sim::service_signature::OrientationBetween>);
static_assert(std::is_same_v<HostShowMessageFn, sim::service_signature::ShowMessage>);
static_assert(std::is_same_v<HostGetTimeOfDayFn, sim::service_signature::GetTimeOfDay>);
static_assert(std::is_same_v<HostEntry, sim::ServiceEntry>);

// Every wrapper of the plug-in reaches the simulated host's entry of the same
// operation: the host answers each one under its own name, and none of them
// lands on an entry the plug-in must not use.
TEST(ServiceTable, EveryWrapperReachesTheHostsEntryOfItsOperation) {
  const std::string path = ScratchDir("service_table") + "/trace.jsonl";
  {
    sim::SimConfig config = sim_test::Rig::Quiet();
    config.tracePath = path;
    sim_test::Rig rig(config);
    HostServices& host = rig.services;
    void* block = host.HostCreateObject("Model");
    ASSERT_NE(block, nullptr);
    const ObjectRef object = static_cast<unsigned char*>(block) + kObjectRefOffset;
    HostObjectRecord user;
    GeoPosition position;
    Orientation orientation;
    host.HostGetUserObject(&user);
    host.HostGetPosition(object, &position);
    host.HostSetPosition(object, position);
    host.HostGetOrientation(object, &orientation);
    host.HostSetOrientation(object, orientation);
    host.HostSetSpeed(object, 1.0f);
    host.HostShowPart(object, "gfront");
    host.HostHidePart(object, "gfront");
    host.HostSetObjectNames(object, "N1", "N1");
    host.HostActivateObject(object);
    host.HostOffsetPosition(position, OffsetVector{1.0, 0.0, 1.0});
    host.HostOrientationBetween(position, position);
    host.HostShowMessage("text", 35);
    host.HostGetTimeOfDay();
    std::memset(block, 0, 4);
    host.HostDestroyObject(block);
    EXPECT_TRUE(rig.host.Faults().empty()) << rig.host.Faults().front().detail;
  }
  std::vector<std::string> calls;
  for (const nlohmann::json& line : sim_test::ReadTrace(path)) calls.push_back(line.value("call", "fault"));
  const std::vector<std::string> expected = {
      "HostCreateObject",       "HostGetUserObject",  "HostGetPosition",    "HostSetPosition",
      "HostGetOrientation",     "HostSetOrientation", "HostSetSpeed",       "HostShowPart",
      "HostHidePart",           "HostSetObjectNames", "HostActivateObject", "HostOffsetPosition",
      "HostOrientationBetween", "HostShowMessage",    "HostGetTimeOfDay",   "HostDestroyObject"};
  EXPECT_EQ(calls, expected);
}

}  // namespace
