/*
 * Exercises the simulated host through its service calls and then looks at what the host recorded:
 * faults, objects, messages, clock and refused creations. An object's life runs from creation,
 * which returns a block, through calls on the reference inside that block, to zeroing the block's
 * first word and destroying it; several fault cases break one step of this at a time. The last
 * test runs one fixed script with and without a trace file and compares what the host answered and
 * kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim_test_util.h"
#include "test_support/scratch_dir.h"

namespace {

using sim::SimConfig;
using sim_test::Rig;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Must come before HostDestroyObject: the host reports a fault for a block whose first four bytes
// have not been zeroed.
void ZeroFirstWord(void* block) { std::memset(block, 0, 4); }
// Destruction takes the block itself, while the other object calls take this address inside it;
// passing them the block is a fault.
ObjectRef RefOf(void* block) { return static_cast<unsigned char*>(block) + kObjectRefOffset; }

TEST(SimHostFaults, CorrectUseReportsNothing) {
  Rig rig;
  void* block = rig.services.HostCreateObject("Model A");
  ASSERT_NE(block, nullptr);
  rig.services.HostActivateObject(RefOf(block));
  rig.services.HostSetSpeed(RefOf(block), 100.0f);
  HostObjectRecord user;
  rig.services.HostGetUserObject(&user);
  GeoPosition position;
  // The user's record has no block around it: its own address is the reference.
  rig.services.HostGetPosition(&user, &position);
  ZeroFirstWord(block);
  rig.services.HostDestroyObject(block);
  // Reports objects still alive, so it belongs after the last destruction.
  rig.host.CheckUnload();
  EXPECT_TRUE(rig.host.Faults().empty());
}

TEST(SimHostFaults, EachWrongCallIsSeen) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this pointer type, so a case works only with the
    // services and the host it is given, which are new for each case.
    void (*provoke)(HostServices& services, sim::SimHost& host);
    const char* fault;
  };
  const Case cases[] = {
      {"reference the host never made",
       [](HostServices& s, sim::SimHost&) {
         HostObjectRecord stranger;  // zeroed: neither a block nor the user's record
         s.HostSetPosition(&stranger, GeoPosition{});
       },
       sim::kFaultUnknownReference},
      {"null reference", [](HostServices& s, sim::SimHost&) { s.HostSetSpeed(nullptr, 1.0f); },
       sim::kFaultUnknownReference},
      {"block pointer instead of its reference",
       [](HostServices& s, sim::SimHost&) {
         void* block = s.HostCreateObject("Model A");
         s.HostActivateObject(block);
         // The block is then destroyed properly, so the wrong reference remains the only fault.
         ZeroFirstWord(block);
         s.HostDestroyObject(block);
       },
       sim::kFaultUnknownReference},
      {"reference used after destruction",
       [](HostServices& s, sim::SimHost&) {
         void* block = s.HostCreateObject("Model A");
         ZeroFirstWord(block);
         s.HostDestroyObject(block);
         // RefOf only does pointer arithmetic, so the old reference can still be formed after the
         // destruction.
         s.HostShowPart(RefOf(block), "gfront");
       },
       sim::kFaultDestroyedReference},
      {"destroyed twice",
       [](HostServices& s, sim::SimHost&) {
         void* block = s.HostCreateObject("Model A");
         ZeroFirstWord(block);
         s.HostDestroyObject(block);
         s.HostDestroyObject(block);
       },
       sim::kFaultDestroyedReference},
      {"destroyed without the first word zeroed",
       [](HostServices& s, sim::SimHost&) { s.HostDestroyObject(s.HostCreateObject("Model A")); },
       sim::kFaultDestroyWithoutZeroedWord},
      {"entry the plug-in must not use", [](HostServices&, sim::SimHost& h) { h.Table()[1](); },
       sim::kFaultUnusedEntry},
      {"object alive at unload",
       [](HostServices& s, sim::SimHost& h) {
         s.HostCreateObject("Model A");
         h.CheckUnload();
       },
       sim::kFaultAliveAtUnload},
      {"position not a number",
       [](HostServices& s, sim::SimHost&) {
         // The object stays alive, but CheckUnload is not called, so only the bad value is
         // reported.
         s.HostSetPosition(RefOf(s.HostCreateObject("Model A")), GeoPosition{0, kNaN, 0});
       },
       sim::kFaultNonFiniteValue},
      {"heading infinite",
       [](HostServices& s, sim::SimHost&) {
         s.HostSetOrientation(RefOf(s.HostCreateObject("Model A")), Orientation{0, kInf, 0});
       },
       sim::kFaultNonFiniteValue},
      {"speed not a number",
       [](HostServices& s, sim::SimHost&) {
         s.HostSetSpeed(RefOf(s.HostCreateObject("Model A")), static_cast<float>(kNaN));
       },
       sim::kFaultNonFiniteValue},
      {"offset by a vector not a number",
       [](HostServices& s, sim::SimHost&) {
         s.HostOffsetPosition(GeoPosition{}, OffsetVector{kNaN, 0, 0});
       },
       sim::kFaultNonFiniteValue},
      {"orientation towards an infinite altitude",
       [](HostServices& s, sim::SimHost&) {
         s.HostOrientationBetween(GeoPosition{}, GeoPosition{0, 0, -kInf});
       },
       sim::kFaultNonFiniteValue},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.provoke(rig.services, rig.host);
    // Exactly one fault: a wrong call must neither go unseen nor set off further reports. The
    // check also makes index 0 valid.
    ASSERT_EQ(rig.host.Faults().size(), 1u) << c.name;
    EXPECT_EQ(rig.host.Faults()[0].what, c.fault) << c.name;
    EXPECT_EQ(rig.host.FaultCount(c.fault), 1) << c.name;
    // An unlisted name would give 1, so 10 or more shows that the name is known.
    EXPECT_GE(sim::FaultExitCode(c.fault), 10) << c.name;
  }
}

TEST(SimHostFaults, FaultKindsHaveExitCodesOfTheirOwn) {
  const char* kinds[] = {
      sim::kFaultUnknownReference, sim::kFaultDestroyedReference, sim::kFaultDestroyWithoutZeroedWord,
      sim::kFaultUnusedEntry,      sim::kFaultAliveAtUnload,      sim::kFaultNonFiniteValue};
  std::set<int> codes;
  for (const char* kind : kinds) codes.insert(sim::FaultExitCode(kind));
  // A set drops duplicates, so equal sizes mean distinct codes. 0 is ruled out because a process
  // exiting with it counts as successful.
  EXPECT_EQ(codes.size(), std::size(kinds));
  EXPECT_EQ(codes.count(0), 0u);
}

TEST(SimHostFaults, EveryOtherEntryReportsItsOwnNumber) {
  namespace at = sim::service_offset;
  std::set<std::size_t> used;
  for (std::size_t offset :
       {at::kCreateObject, at::kDestroyObject, at::kGetUserObject, at::kGetPosition, at::kSetPosition,
        at::kGetOrientation, at::kSetOrientation, at::kSetSpeed, at::kShowPart, at::kHidePart,
        at::kSetObjectNames, at::kActivateObject, at::kOffsetPosition, at::kOrientationBetween,
        at::kShowMessage, at::kGetTimeOfDay}) {
    // Turns a byte offset of the 32-bit table into an index at four bytes an entry: 0x08 is entry
    // 2.
    used.insert(sim::ServiceEntryAt(offset));
  }
  ASSERT_EQ(used.size(), 16u);
  Rig rig;
  std::size_t called = 0;
  for (std::size_t entry = 0; entry < sim::kServiceTableEntries; ++entry) {
    // Entries outside the used set are filled too, so a stray call is reported instead of jumping
    // through null.
    ASSERT_NE(rig.host.Table()[entry], nullptr) << entry;
    if (used.count(entry) > 0) continue;
    rig.host.Table()[entry]();
    ++called;
    ASSERT_EQ(rig.host.Faults().size(), called);
    // The trailing space keeps entry 5 from matching a report about entry 53.
    EXPECT_NE(rig.host.Faults().back().detail.find("entry " + std::to_string(entry) + " "), std::string::npos)
        << rig.host.Faults().back().detail;
  }
  // 547 entries less the 16 in use.
  EXPECT_EQ(called, 531u);
}

TEST(SimHostObjects, KnowsObjectsByCreationOrderAndKeepsTheirState) {
  Rig rig;
  void* first = rig.services.HostCreateObject("Model A");
  void* second = rig.services.HostCreateObject("Model B");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  rig.services.HostSetObjectNames(RefOf(second), "N123", "N123X");
  rig.services.HostShowPart(RefOf(second), "gfront");
  rig.services.HostHidePart(RefOf(second), "object1");
  rig.services.HostSetSpeed(RefOf(second), 168.805556f);
  rig.services.HostSetOrientation(RefOf(second), Orientation{0.1, 1.2, 0.0});
  rig.services.HostActivateObject(RefOf(second));

  // Numbers start at 1 in creation order and 0 is the user's aircraft, so the second creation is
  // 2.
  const sim::SimObject* object = rig.host.ObjectByNumber(2);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->model, "Model B");
  EXPECT_EQ(object->block, second);
  EXPECT_EQ(object->names[0], "N123");
  EXPECT_EQ(object->names[1], "N123X");
  EXPECT_EQ(object->parts.Shown("gfront"), true);
  EXPECT_EQ(object->parts.Shown("object1"), false);
  // A part neither shown nor hidden has no state, which is distinct from hidden.
  EXPECT_EQ(object->parts.Shown("gleft"), std::nullopt);
  EXPECT_EQ(object->speed, 168.805556f);
  EXPECT_EQ(object->orientation.heading, 1.2);
  EXPECT_TRUE(object->activated);
  EXPECT_FALSE(rig.host.ObjectByNumber(1)->activated);
  ASSERT_EQ(rig.host.Objects().size(), 3u);
  EXPECT_EQ(rig.host.Objects()[0]->number, 0);
  EXPECT_TRUE(rig.host.Faults().empty());
}

TEST(SimHostObjects, UserAircraftIsReadThroughItsRecord) {
  SimConfig config = Rig::Quiet();
  // The configuration takes degrees, while the services answer in arc-seconds and radians:
  // longitude -0.5 becomes 1294200, and a heading of 90 becomes pi / 2.
  config.user = {51.5, -0.5, 1200.0, 90.0, 0.0};
  Rig rig(config);
  HostObjectRecord user;
  rig.services.HostGetUserObject(&user);
  GeoPosition position;
  Orientation orientation;
  rig.services.HostGetPosition(&user, &position);
  rig.services.HostGetOrientation(&user, &orientation);
  EXPECT_DOUBLE_EQ(position.latitude, 51.5 * 3600);
  EXPECT_DOUBLE_EQ(position.longitude, 1296000 - 0.5 * 3600);
  EXPECT_DOUBLE_EQ(position.altitude, 1200.0);
  EXPECT_DOUBLE_EQ(orientation.heading, 3.141592653589793 / 2);
  // A copy of the record names the same aircraft.
  HostObjectRecord copy = user;
  // The record is recognised by its content, not by its address, so it may be copied.
  rig.services.HostGetPosition(&copy, &position);
  EXPECT_TRUE(rig.host.Faults().empty());
}

TEST(SimHostObjects, MessagesAreKeptInOrder) {
  Rig rig;
  rig.services.HostShowMessage("first", 35);
  rig.services.HostShowMessage("second", 35);
  EXPECT_EQ(rig.host.Messages(), (std::vector<std::string>{"first", "second"}));
}

// A destroyed object is freed, and the memory of its block goes once its
// page's blocks are all gone; its reference is still known as destroyed,
// however many objects came after it, and never names a later object.
TEST(SimHostObjects, DestroyedObjectsAreFreedAndTheirReferencesStayKnown) {
  Rig rig;
  void* first = rig.services.HostCreateObject("Model A");
  ZeroFirstWord(first);
  rig.services.HostDestroyObject(first);
  std::size_t held = 0;
  for (int round = 0; round < 50; ++round) {
    // All 400 blocks are alive together before the first is destroyed, so a round needs far more
    // memory at its peak than at its end.
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(rig.services.HostCreateObject("Model B"));
    for (void* block : blocks) {
      // The first address must not be handed out again; otherwise the old reference would come to
      // name a new object.
      ASSERT_NE(block, first);
      ZeroFirstWord(block);
      rig.services.HostDestroyObject(block);
    }
    // The first round sets the limit: 49 further rounds must not leave more memory held than one
    // did.
    if (round == 0) held = rig.host.BlockBytesHeld();
  }
  EXPECT_EQ(rig.host.CreatedCount(), 1 + 50 * 400);
  EXPECT_EQ(rig.host.LiveCount(), 0);
  EXPECT_EQ(rig.host.Objects().size(), 1u);  // the user's aircraft
  EXPECT_LE(rig.host.BlockBytesHeld(), held);
  EXPECT_LE(rig.host.BlockBytesHeld(), std::size_t{2} * 4096);
  EXPECT_TRUE(rig.host.WasDestroyed(1));
  EXPECT_EQ(rig.host.ObjectByNumber(1), nullptr);
  EXPECT_TRUE(rig.host.Faults().empty());

  rig.services.HostSetSpeed(RefOf(first), 1.0f);
  ASSERT_EQ(rig.host.Faults().size(), 1u);
  EXPECT_EQ(rig.host.Faults()[0].what, sim::kFaultDestroyedReference);
  // The comma keeps this from matching object 10 or another number that begins with 1.
  EXPECT_NE(rig.host.Faults()[0].detail.find("object 1,"), std::string::npos) << rig.host.Faults()[0].detail;
  // An address inside a block is no reference at all.
  rig.services.HostSetSpeed(static_cast<unsigned char*>(first) + 9, 1.0f);
  EXPECT_EQ(rig.host.Faults().back().what, sim::kFaultUnknownReference);
}

TEST(SimHostCreation, UnknownModelsAndInjectedFailuresReturnNull) {
  SimConfig config = Rig::Quiet();
  // Once this is set, a model outside the list is refused; the tests that leave it unset create
  // models without listing them.
  config.knownModels = std::set<std::string>{"Known"};
  Rig known(config);
  EXPECT_NE(known.services.HostCreateObject("Known"), nullptr);
  EXPECT_EQ(known.services.HostCreateObject("Stranger"), nullptr);
  EXPECT_EQ(known.host.RefusedUnknownModel(), 1);

  config = Rig::Quiet();
  config.failCreateRate = 1.0;
  Rig always(config);
  // The configuration was reset, so the model list is gone and the refusal comes from the rate of
  // 1.0 alone.
  EXPECT_EQ(always.services.HostCreateObject("Known"), nullptr);
  EXPECT_EQ(always.host.RefusedInjected(), 1);
  // Refused creations take no object number.
  EXPECT_EQ(always.host.Objects().size(), 1u);
}

TEST(SimHostCreation, FailureRateFollowsTheSeed) {
  auto pattern = [](uint64_t seed) {
    SimConfig config = Rig::Quiet();
    config.failCreateRate = 0.5;
    config.seed = seed;
    Rig rig(config);
    std::string made;
    // One character a creation: the string records which of the 200 calls failed, not just how
    // many.
    for (int i = 0; i < 200; ++i) made += rig.services.HostCreateObject("M") != nullptr ? '1' : '0';
    return made;
  };
  const std::string a = pattern(7);
  EXPECT_EQ(a, pattern(7));
  EXPECT_NE(a, pattern(8));
  const auto failures = std::count(a.begin(), a.end(), '0');
  // At a rate of 0.5 about 100 failures are expected with a standard deviation near 7, so these
  // bounds are wide. The seed is fixed, so the outcome does not vary between runs.
  EXPECT_GT(failures, 50);
  EXPECT_LT(failures, 150);
}

TEST(SimHostClock, ReportsWholeSecondsAndWrapsAtMidnight) {
  struct Case {
    int32_t start;
    double advance;
    HostClock expected;
  };
  // Fractions are dropped: 61.5 seconds after 12:00:00 reads 12:01:01. 90 seconds after 23:59:30
  // passes midnight and reads 00:01:00.
  const Case cases[] = {
      {12 * 3600, 0.0, {12, 0, 0, 0}},
      {12 * 3600, 61.5, {12, 1, 1, 0}},
      {23 * 3600 + 59 * 60 + 59, 1.0, {0, 0, 0, 0}},
      {23 * 3600 + 59 * 60 + 30, 90.0, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SimConfig config = Rig::Quiet();
    config.startSecondsOfDay = c.start;
    Rig rig(config);
    rig.host.Advance(c.advance);
    const HostClock clock = rig.services.HostGetTimeOfDay();
    EXPECT_EQ(clock.hours, c.expected.hours) << c.start << " + " << c.advance;
    EXPECT_EQ(clock.minutes, c.expected.minutes) << c.start << " + " << c.advance;
    EXPECT_EQ(clock.seconds, c.expected.seconds) << c.start << " + " << c.advance;
    EXPECT_EQ(clock.fourth, 0);
  }
  Rig rig;
  // Negative settings wrap as well: -900 is a quarter of an hour before midnight, 85500.
  rig.host.SetClock(-900.0);
  EXPECT_EQ(rig.host.ClockSeconds(), 86400 - 900);
}

}  // namespace

namespace {

// The same calls, answered with and without a trace file: every answer and
// everything the host keeps is the same; only the trace differs.
std::string RunScript(const std::string& tracePath) {
  SimConfig config = Rig::Quiet();
  config.tracePath = tracePath;
  Rig rig(config);
  std::ostringstream out;
  HostObjectRecord user;
  rig.services.HostGetUserObject(&user);
  void* a = rig.services.HostCreateObject("Model A");
  void* b = rig.services.HostCreateObject("Model B");
  rig.services.HostSetPosition(RefOf(a), GeoPosition{180000.0, 36000.0, 5000.0});
  rig.services.HostSetOrientation(RefOf(a), Orientation{0.05, 1.0, 0.0});
  rig.services.HostSetSpeed(RefOf(a), 200.0f);
  rig.services.HostSetObjectNames(RefOf(b), "N1", "N1X");
  rig.services.HostHidePart(RefOf(a), "gfront");
  rig.services.HostShowPart(RefOf(a), "a part of its own");
  rig.services.HostShowMessage("hello", 35);
  const GeoPosition moved =
      rig.services.HostOffsetPosition(GeoPosition{1.0, 2.0, 3.0}, OffsetVector{100, 0, 50});
  const Orientation between = rig.services.HostOrientationBetween(GeoPosition{0, 0, 0}, moved);
  // Object a has a speed by now, so the position read below depends on the motion too.
  rig.host.Advance(10.0);
  GeoPosition position{};
  Orientation orientation{};
  rig.services.HostGetPosition(RefOf(a), &position);
  rig.services.HostGetOrientation(&user, &orientation);
  const HostClock clock = rig.services.HostGetTimeOfDay();
  ZeroFirstWord(b);
  rig.services.HostDestroyObject(b);
  rig.services.HostSetSpeed(RefOf(b), 1.0f);  // a destroyed object: a fault
  HostObjectRecord stranger{};
  rig.services.HostSetSpeed(&stranger, 1.0f);  // a record the host never made: a fault
  // 17 significant digits tell any two different doubles apart, so equal text means equal values.
  out.precision(17);
  out << moved.latitude << " " << moved.longitude << " " << between.heading << " " << position.latitude << " "
      << position.altitude << " " << orientation.heading << " " << clock.hours << ":" << clock.seconds
      << "\n";
  for (const sim::SimObject* object : rig.host.Objects()) {
    // The fallbacks are the opposite of what the script set on object a, gfront hidden and the
    // other part shown, so a lost call changes the output.
    out << object->number << " " << object->model << " " << object->names[0] << " " << object->alive << " "
        << object->speed << " " << object->parts.Shown("gfront").value_or(true) << " "
        << object->parts.Shown("a part of its own").value_or(false) << "\n";
  }
  for (const sim::Fault& fault : rig.host.Faults()) out << fault.what << " " << fault.detail << "\n";
  for (const std::string& message : rig.host.Messages()) out << message << "\n";
  return out.str();
}

TEST(SimHostTrace, WithoutATraceFileEverythingButTheTraceIsTheSame) {
  const std::string traced = RunScript(ScratchDir("script") + "/trace.jsonl");
  EXPECT_EQ(RunScript(""), traced);
  // Both faults must be in the text, or the equality above could hold for runs that never reached
  // them.
  EXPECT_NE(traced.find("destroyed-reference"), std::string::npos);
  EXPECT_NE(traced.find("unknown-reference"), std::string::npos);
}

}  // namespace
