/*
 * Damaged traffic and taxi files are loaded here, and the tests check that a load ends in one of
 * the expected statuses, reports where it stopped and keeps the records linked before that. Damage
 * enters by two routes: tables of cases alter the writer's values before the file is laid out,
 * while the loops cut, flip or overwrite finished bytes. A third group leaves the bytes intact and
 * limits the record storage instead. The loops take the loading function, and where needed a
 * counting function, as parameters, so both formats pass through the same checks, each on fresh
 * lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "data/taxi_file.h"
#include "data/traffic_file.h"
#include "host/host_services.h"

using namespace wt;

namespace {

using fixture::Length;
using fixture::Nth;

// Records in memory are a bounded multiple of the bytes they were read from
// (at most 4x for the smallest records, and each of the five sections may
// read the whole file once), so no file can make a load allocate without limit.
void ExpectBoundedMemory(const TrafficLists& lists, std::size_t fileBytes, const std::string& what) {
  // The 20 is 4x for each of five sections; the constant 4096 is what remains for tiny input, so
  // the cut to zero bytes may still use 4096 bytes.
  EXPECT_LE(lists.storage.BytesInUse(), 20 * fileBytes + 4096) << what;
}

// One way to spoil the small traffic file, with the failure the report must name and the list
// lengths that must remain after it.
struct TrafficCase {
  const char* name;
  std::function<void(bgl::TrafficFile&)> change;
  DataSection section;
  // Zero-based index of the failing record, or -1 when the failure belongs to no single record.
  // The airport table fails that way too: it is wanted as one block, 4294967295 x 16 = 68719476720
  // bytes.
  int64_t record;
  const char* reason;  // start of the failure reason
  int aircraft;        // aircraft linked
  int plans;           // flight plans linked
  int cells;           // cell schedules linked: one whose head was read stays
};

// The expected counts follow the load order: airports, aircraft, flight plans, cell schedules. A
// failure in one section leaves the later ones empty. A size below the head stops a record before
// it is linked, so bad plan 1 leaves one plan; a size of 4 GB fails only after the head, so bad
// plan 0 is itself linked and also leaves one.
TEST(MalformedTrafficFile, BadSizesAndCountsAreReadErrors) {
  // One character more than the longest title kept. The case captures it by reference, so it must
  // outlive the loop over the cases.
  const std::string longTitle(104, 'T');
  const TrafficCase cases[] = {
      {"aircraft size below head", [](bgl::TrafficFile& f) { f.aircraft[1].recordSize = 9; },
       DataSection::kAircraft, 1, "record size 9 is below the 10-byte head", 1, 0, 0},
      {"aircraft size whose low 16 bits are below the head",
       [](bgl::TrafficFile& f) { f.aircraft[0].recordSize = 0x10005; }, DataSection::kAircraft, 0,
       "record size 5 is below", 0, 0, 0},
      {"title of 104 characters", [&](bgl::TrafficFile& f) { f.aircraft[1].title = longTitle; },
       DataSection::kAircraft, 1, "title longer than 103 characters", 1, 0, 0},
      {"title without NUL in its record",
       [](bgl::TrafficFile& f) { f.aircraft[0].recordSize = 10 + 14; },  // "Boeing 737-800" without its NUL
       DataSection::kAircraft, 0, "title has no NUL within its record", 0, 0, 0},
      {"title size beyond the file", [](bgl::TrafficFile& f) { f.aircraft[1].recordSize = 0xFFFF; },
       DataSection::kAircraft, 1, "short read", 1, 0, 0},
      {"plan size below head", [](bgl::TrafficFile& f) { f.flightPlans[1].recordSize = 21; },
       DataSection::kFlightPlans, 1, "record size 21 is below the 22-byte head", 2, 1, 0},
      {"plan size of 4 GB", [](bgl::TrafficFile& f) { f.flightPlans[0].recordSize = 0xFFFFFFFF; },
       DataSection::kFlightPlans, 0, "short read", 2, 1, 0},
      {"cell size below head", [](bgl::TrafficFile& f) { f.cellSchedules[0].recordSize = 7; },
       DataSection::kCellSchedules, 0, "record size 7 is below the 8-byte head", 2, 3, 0},
      {"cell size of 4 GB", [](bgl::TrafficFile& f) { f.cellSchedules[1].recordSize = 0xFFFFFFFF; },
       DataSection::kCellSchedules, 1, "short read", 2, 3, 2},
      {"airport count of 4 G", [](bgl::TrafficFile& f) { f.airportSection.recordCount = 0xFFFFFFFF; },
       DataSection::kAirports, -1, "short read: 68719476720 bytes wanted", 0, 0, 0},
      {"aircraft count of 4 G", [](bgl::TrafficFile& f) { f.aircraftSection.recordCount = 0xFFFFFFFF; },
       DataSection::kAircraft, 2, "", 2, 0, 0},
      {"plan count of 4 G", [](bgl::TrafficFile& f) { f.planSection.recordCount = 0xFFFFFFFF; },
       DataSection::kFlightPlans, 3, "", 2, 3, 0},
      {"section header past the end", [](bgl::TrafficFile& f) { f.planSection.headerPosition = 0xFFFFFFF0; },
       DataSection::kFlightPlans, -1, "short read: 8 bytes wanted, 0 left", 2, 0, 0},
  };
  // Each case starts from a new fixture, so one change cannot leak into the next.
  for (const TrafficCase& c : cases) {
    bgl::TrafficFile f = fixture::SmallTraffic();
    c.change(f);
    const bgl::Bytes bytes = bgl::WriteTrafficFile(f);
    TrafficLists lists;
    LoadReport report;
    EXPECT_EQ(fixture::ReadTraffic(bytes, lists, &report), kLoadReadError) << c.name;
    EXPECT_EQ(report.failure.section, c.section) << c.name;
    EXPECT_EQ(report.failure.record, c.record) << c.name;
    // rfind with position 0 is a prefix test: it gives 0 only if the reason starts with the
    // expected text. An empty expected text matches any reason, so those cases pin just the
    // section, the record and the counts.
    EXPECT_EQ(report.failure.reason.rfind(c.reason, 0), 0u) << c.name << ": " << report.failure.reason;
    EXPECT_EQ(Length(lists.aircraft), c.aircraft) << c.name;
    EXPECT_EQ(Length(lists.flightPlans), c.plans) << c.name;
    EXPECT_EQ(Length(lists.cellSchedules), c.cells) << c.name;
    ExpectBoundedMemory(lists, bytes.size(), c.name);
    // Titles linked before the failure must still end in NUL at the last byte of their array, or
    // reading them as C strings could run past it.
    for (const AircraftRecord& a : lists.aircraft) EXPECT_EQ(a.title[sizeof(a.title) - 1], '\0') << c.name;
  }
}

// The accepted side of the limit that the 104-character case tests. Comparing through a C string
// also shows that the terminator is still there.
TEST(MalformedTrafficFile, TitleOfExactly103CharactersIsKept) {
  bgl::TrafficFile f = fixture::SmallTraffic();
  f.aircraft[0].title = std::string(103, 'x');
  TrafficLists lists;
  ASSERT_EQ(fixture::ReadTraffic(bgl::WriteTrafficFile(f), lists), kLoadOk);
  EXPECT_EQ(std::string(Nth(lists.aircraft, 0)->title), std::string(103, 'x'));
}

// As with flight plans, a path is linked once its head is read: a size of 26 at path 1 leaves one
// path, but a size of 4 GB at path 2 leaves three. With the huge count, the three real paths load
// and index 3 fails.
TEST(MalformedTaxiFile, BadSizesAndCountsAreReadErrors) {
  struct Case {
    const char* name;
    std::function<void(bgl::TaxiFile&)> change;
    int64_t record;
    const char* reason;
    int paths;
  };
  const Case cases[] = {
      {"path size below head", [](bgl::TaxiFile& f) { f.paths[1].recordSize = 26; }, 1,
       "record size 26 is below the 27-byte head", 1},
      {"path size of 4 GB", [](bgl::TaxiFile& f) { f.paths[2].recordSize = 0xFFFFFFFF; }, 2, "short read", 3},
      {"count of 4 G", [](bgl::TaxiFile& f) { f.pathSection.recordCount = 0xFFFFFFFF; }, 3, "short read", 3},
      {"section header past the end", [](bgl::TaxiFile& f) { f.pathSection.headerPosition = 0x7FFFFFFF; }, -1,
       "short read: 12 bytes wanted, 0 left", 0},
  };
  for (const Case& c : cases) {
    bgl::TaxiFile f = fixture::SmallTaxi(3);
    c.change(f);
    const bgl::Bytes bytes = bgl::WriteTaxiFile(f);
    TrafficLists lists;
    LoadReport report;
    EXPECT_EQ(fixture::ReadTaxi(bytes, lists, &report), kLoadReadError) << c.name;
    EXPECT_EQ(report.failure.section, DataSection::kTaxiPaths) << c.name;
    EXPECT_EQ(report.failure.record, c.record) << c.name;
    EXPECT_EQ(report.failure.reason.rfind(c.reason, 0), 0u) << c.name << ": " << report.failure.reason;
    EXPECT_EQ(Length(lists.taxiPaths), c.paths) << c.name;
    ExpectBoundedMemory(lists, bytes.size(), c.name);
  }
}

// Every truncation of a complete file is a read error that keeps a prefix of
// the records: the longer the cut, the more records.
template <typename Read, typename Count>
void TruncateAtEveryByte(const bgl::Bytes& full, Read read, Count count) {
  int previous = 0;
  // The loop stops one byte short of the full file, which is loaded separately below because it
  // must succeed.
  for (std::size_t keep = 0; keep < full.size(); ++keep) {
    const bgl::Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(keep));
    TrafficLists lists;
    LoadReport report;
    ASSERT_EQ(read(cut, lists, &report), kLoadReadError) << keep;
    ASSERT_TRUE(report.failed) << keep;
    // The failure may lie exactly at the cut, where the next read would have begun, but not beyond
    // it.
    ASSERT_LE(report.failure.offset, keep) << keep;
    const int records = count(lists);
    ASSERT_GE(records, previous) << keep;
    previous = records;
    ExpectBoundedMemory(lists, cut.size(), std::to_string(keep));
  }
  TrafficLists lists;
  ASSERT_EQ(read(full, lists, nullptr), kLoadOk);
  EXPECT_GE(count(lists), previous);
}

// Legs and entries count as well as records, so a plan cut between its legs still shows progress.
// The complete small file gives 3 airports + 2 aircraft + 3 x (1 + 2) for plans + 2 x (1 + 2) for
// cells = 20.
int CountTraffic(const TrafficLists& l) {
  int n = Length(l.airports) + Length(l.aircraft) + Length(l.cellSchedules);
  for (const FlightPlan& p : l.flightPlans) n += 1 + Length(p.Legs());
  for (const CellSchedule& c : l.cellSchedules) n += Length(c.Entries());
  return n;
}

// Nodes count too: four paths of two nodes give 4 x (1 + 2) = 12.
int CountTaxi(const TrafficLists& l) {
  int n = 0;
  for (const TaxiPath& p : l.taxiPaths) n += 1 + Length(p.Nodes());
  return n;
}

// The readers are passed as plain functions, which lose their default arguments, so the helpers
// must hand over the report argument themselves, even when it is null.
TEST(FuzzLoop, TruncationsAtEveryByte) {
  TruncateAtEveryByte(bgl::WriteTrafficFile(fixture::SmallTraffic()), fixture::ReadTraffic, CountTraffic);
  TruncateAtEveryByte(bgl::WriteTaxiFile(fixture::SmallTaxi(4)), fixture::ReadTaxi, CountTaxi);
}

// Flips every single bit of a fixture, then a few thousand random multi-byte
// corruptions: each load ends with 0 or 5, inside its buffers and with bounded memory.
template <typename Read>
void Corrupt(const bgl::Bytes& full, Read read) {
  for (std::size_t bit = 0; bit < full.size() * 8; ++bit) {
    bgl::Bytes bytes = full;
    // Bit 13, for example, is mask 0x20 in byte 1. The copy is fresh each time, so exactly one bit
    // differs from the good file.
    bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    TrafficLists lists;
    LoadReport report;
    const LoadStatus status = read(bytes, lists, &report);
    // Success is allowed because some bits change only a value, or lie in the file header, which
    // is not interpreted.
    ASSERT_TRUE(status == kLoadOk || status == kLoadReadError) << bit;
    ASSERT_EQ(status == kLoadReadError, report.failed) << bit;
    ExpectBoundedMemory(lists, bytes.size(), "bit " + std::to_string(bit));
  }
  // The fixed seed makes a failing round repeatable. Plain remainders keep the sequence the same
  // across standard libraries, which the standard distributions do not promise.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    bgl::Bytes bytes = full;
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      // The input must not be empty, or this remainder would divide by zero. Positions may repeat,
      // so a round can change fewer bytes than it draws.
      const std::size_t at = random() % bytes.size();
      // Bytes that make sizes and positions extreme or small.
      const uint8_t values[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, static_cast<uint8_t>(random())};
      bytes[at] = values[random() % 6];
    }
    // About one round in four also loses its tail; the new length runs from 0 to one less than the
    // old.
    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
    TrafficLists lists;
    const LoadStatus status = read(bytes, lists, nullptr);
    ASSERT_TRUE(status == kLoadOk || status == kLoadReadError) << round;
    ExpectBoundedMemory(lists, bytes.size(), "round " + std::to_string(round));
  }
}

TEST(FuzzLoop, BitFlipsAndRandomCorruption) {
  Corrupt(bgl::WriteTrafficFile(fixture::SmallTraffic()), fixture::ReadTraffic);
  Corrupt(bgl::WriteTaxiFile(fixture::SmallTaxi(4)), fixture::ReadTaxi);
}

}  // namespace

namespace {

// Memory running out at any record ends the load like a read error and keeps
// everything linked before; the failure message is shown once.
template <typename Load, typename Count>
void ExhaustAtEveryRecord(const bgl::Bytes& full, Load load, Count count, const std::string& message) {
  TrafficLists whole;
  ASSERT_EQ(load(full, whole, nullptr, nullptr), kLoadOk);
  // What a complete load uses is taken as the least limit that lets it finish, so every smaller
  // limit tried below must fail.
  const std::size_t needed = whole.storage.BytesInUse();
  int previous = 0;
  for (std::size_t limit = 0; limit < needed; limit += 16) {
    TrafficLists lists;
    // The limit has to be in place before the load, on lists that have stored nothing yet.
    lists.storage.LimitBytes(limit);
    HostServices host;
    LoadReport report;
    ASSERT_EQ(load(full, lists, &host, &report), kLoadReadError) << limit;
    EXPECT_EQ(report.failure.reason, "out of memory") << limit;
    // Comparing the whole list catches a missing message as well as a repeated one.
    EXPECT_EQ(host.HeldMessages(), std::vector<std::string>{message}) << limit;
    const int records = count(lists);
    EXPECT_GE(records, previous) << limit;
    EXPECT_LT(records, count(whole)) << limit;
    previous = records;
  }
}

// Goes through a saved file and the host, unlike the fixture's reader, because the message shown
// is part of the test. Without a host from the caller, a local one takes any messages.
LoadStatus LoadTrafficBytes(const bgl::Bytes& bytes, TrafficLists& lists, HostServices* host,
                            LoadReport* report) {
  HostServices unused;
  return LoadTrafficFile(fixture::Save("exhaust_traffic.bgl", bytes), lists, host ? *host : unused, report);
}

LoadStatus LoadTaxiBytes(const bgl::Bytes& bytes, TrafficLists& lists, HostServices* host,
                         LoadReport* report) {
  HostServices unused;
  ::testing::internal::CaptureStdout();
  // The status is held in a variable so that the capture of standard output ends before the
  // return. GoogleTest allows one such capture at a time, and this function runs once per limit.
  const LoadStatus status =
      LoadTaxiFile(fixture::Save("exhaust_taxi.bgl", bytes), lists, host ? *host : unused, ".", report);
  ::testing::internal::GetCapturedStdout();
  return status;
}

// The messages name the standard files, not the ones saved here: a failed load of
// exhaust_traffic.bgl still reports traffic.bgl.
TEST(MemoryExhaustion, EndsTheLoadLikeAReadError) {
  ExhaustAtEveryRecord(bgl::WriteTrafficFile(fixture::SmallTraffic()), LoadTrafficBytes, CountTraffic,
                       "ERR_UNABLE_TO_OPEN_FILE : traffic.bgl");
  ExhaustAtEveryRecord(bgl::WriteTaxiFile(fixture::SmallTaxi(4)), LoadTaxiBytes, CountTaxi,
                       "ERR_UNABLE_TO_OPEN_FILE : TaxiPath.bgl");
}

}  // namespace
