/*
 * Checks that data read from a file through a window of a given size yields the same records and
 * report as the same bytes in memory. FromMemory and FromFile each run a ReadFn over a ByteSource
 * and hand the lists and report to Describe, so a test only compares two strings. Whole files, cut
 * files and a file shorter than its stated size go this way. The last test calls ByteSource
 * directly.
 */
#include "data/byte_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "data/data_fixtures.h"
#include "data/taxi_file.h"
#include "data/traffic_sections.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace {

// Every field of every record, and what the report says, as one text.
std::string Describe(const TrafficLists& l, const LoadReport& r) {
  std::ostringstream out;
  // Status and the failed flag come first, so a test can check them by the start of the text.
  out << r.status << " " << r.failed << " " << static_cast<int>(r.failure.section) << " " << r.failure.record
      << " " << r.failure.subRecord << " " << r.failure.offset << " " << r.failure.reason << "\n";
  for (const AirportRecord& a : l.airports) {
    out << a.icao << " " << a.latDegrees << " " << a.latMinutes << " " << a.lonDegrees << " " << a.lonMinutes
        << " " << a.elevation << "\n";
  }
  for (const AircraftRecord& a : l.aircraft) out << a.id << " " << a.cruiseSpeed << " " << a.title << "\n";
  for (const FlightPlan& p : l.flightPlans) {
    // The tail number is printed at its full eight bytes, so bytes after an early NUL are compared
    // too.
    out << p.planId << " " << p.aircraftId << " " << std::string(p.tailNumber, 8) << " " << int{p.percent}
        << " " << int{p.periodCode} << " " << int{p.planFlag} << "\n";
    for (const FlightLeg& leg : p.Legs()) {
      out << "  " << leg.departTime << " " << leg.arriveTime << " " << leg.arriveIcao << " "
          << leg.flightLevel << " " << leg.flightNumber << " " << int{leg.legFlag} << "\n";
    }
  }
  for (const CellSchedule& c : l.cellSchedules) {
    out << c.cellColumn << "," << c.cellRow << " " << c.entryCount << "\n";
    for (const CellEntry& e : c.Entries())
      out << "  " << e.planId << " " << e.WindowStart() << " " << e.WindowEnd() << "\n";
  }
  for (const TaxiPath& p : l.taxiPaths) {
    out << std::string(p.icao, 4) << " " << p.pathCode << " " << p.flightNumber << " " << p.latitude << " "
        << p.longitude << "\n";
    for (const TaxiNode& n : p.Nodes()) {
      out << "  " << n.kind << " " << n.extraCode << " " << n.heading << " " << n.length << " " << n.latitude
          << " " << n.longitude << "\n";
    }
  }
  return out.str();
}

using ReadFn = LoadStatus (*)(ByteSource&, TrafficLists&, LoadReport*);
// These two wrappers give the readers one signature, so that either fits ReadFn; ReadTaxiData
// takes a fourth argument, passed here as null.
LoadStatus ReadTrafficSource(ByteSource& source, TrafficLists& lists, LoadReport* report) {
  return ReadTrafficData(source, lists, report);
}
LoadStatus ReadTaxiSource(ByteSource& source, TrafficLists& lists, LoadReport* report) {
  return ReadTaxiData(source, lists, report, nullptr);
}

// The records and report of reading bytes from memory.
std::string FromMemory(const bgl::Bytes& bytes, ReadFn read) {
  TrafficLists lists;
  LoadReport report;
  ByteSource source(bytes.data(), bytes.size());
  read(source, lists, &report);
  return Describe(lists, report);
}

// The same bytes saved and read back through a window of windowBytes; the
// file may claim to be longer than it is.
std::string FromFile(const std::string& path, const bgl::Bytes& bytes, std::size_t windowBytes, ReadFn read,
                     uint64_t claimedExtra = 0) {
  bgl::SaveFile(path, bytes);
  // The file is declared before the source that reads from it, so it is closed only after the
  // source is gone.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  EXPECT_TRUE(file);
  TrafficLists lists;
  LoadReport report;
  // claimedExtra raises only the size the source is told. Reads beyond the real end then come up
  // short although the source still expects bytes.
  ByteSource source(file.get(), bytes.size() + claimedExtra, windowBytes);
  read(source, lists, &report);
  return Describe(lists, report);
}

// A traffic file of many plans and cells, so that records straddle windows.
bgl::TrafficFile LargerTraffic() {
  bgl::TrafficFile f = fixture::SmallTraffic();
  // Adds plans 100 to 159 as copies of the first three in turn, clear of the existing ids 10 to
  // 12. With the originals that makes 63 plans and 62 cells.
  for (uint32_t p = 0; p < 60; ++p) {
    bgl::FlightPlan plan = f.flightPlans[p % 3];
    plan.planId = 100 + p;
    f.flightPlans.push_back(plan);
    f.cellSchedules.push_back(f.cellSchedules[p % 2]);
  }
  // At 103 characters the title is longer than the test's windows of up to 64 bytes.
  f.aircraft[1].title = std::string(103, 't');
  return f;
}

TEST(ByteSource, AFileReadThroughAnyWindowGivesWhatMemoryGives) {
  const std::string dir = ScratchDir("window");
  struct Case {
    const char* name;
    bgl::Bytes bytes;
    ReadFn read;
  };
  const bgl::Bytes traffic = bgl::WriteTrafficFile(LargerTraffic());
  const bgl::Bytes taxi = bgl::WriteTaxiFile(fixture::SmallTaxi(40));
  const Case cases[] = {
      {"traffic", traffic, ReadTrafficSource},
      {"traffic cut in a cell entry", bgl::Bytes(traffic.begin(), traffic.end() - 13), ReadTrafficSource},
      {"traffic cut in a plan",
       bgl::Bytes(traffic.begin(), traffic.begin() + static_cast<std::ptrdiff_t>(traffic.size() / 2)),
       ReadTrafficSource},
      {"taxi", taxi, ReadTaxiSource},
      {"taxi cut in a node", bgl::Bytes(taxi.begin(), taxi.end() - 50), ReadTaxiSource},
  };
  // Windows smaller than a record head, the size of one, and larger than the file.
  for (const Case& c : cases) {
    // For cut data the expected text holds the failure as well, so section, record, offset and
    // reason must not depend on the window size.
    const std::string expected = FromMemory(c.bytes, c.read);
    for (std::size_t window : {1u, 7u, 12u, 27u, 64u, 1000u, 4096u, 1u << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", window " << window);
      EXPECT_EQ(FromFile(dir + "/data.bgl", c.bytes, window, c.read), expected);
    }
  }
}

TEST(ByteSource, AFileShorterThanItsSizeEndsInAShortRead) {
  const std::string dir = ScratchDir("shrunk");
  const bgl::Bytes traffic = bgl::WriteTrafficFile(LargerTraffic());
  // Keeps the first three quarters. The missing quarter is passed as claimedExtra, so the stated
  // size is that of the full file.
  const bgl::Bytes cut(traffic.begin(),
                       traffic.begin() + static_cast<std::ptrdiff_t>(traffic.size() * 3 / 4));
  for (std::size_t window : {16u, 1u << 20}) {
    SCOPED_TRACE(window);
    const std::string text =
        FromFile(dir + "/data.bgl", cut, window, ReadTrafficSource, traffic.size() - cut.size());
    // rfind at position 0 tests only the start of the text: status 5 with the failed flag set.
    EXPECT_EQ(text.rfind("5 1 ", 0), 0u) << text.substr(0, 120);
    EXPECT_NE(text.find("short read"), std::string::npos);
  }
}

TEST(ByteSource, ReadsFailPastTheEndAndSeeksAreNeverRefused) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  ByteSource source(bytes, sizeof bytes);
  auto first = source.Take(2);
  ASSERT_TRUE(first);
  // The low byte comes first: 1, 2 reads as 0x0201.
  EXPECT_EQ(first->ReadU16(), 0x0201);
  // Three bytes are left, so asking for four fails as a whole.
  EXPECT_FALSE(source.Take(4));
  EXPECT_EQ(source.Position(), 5u);  // a failed read moves to the end, as a short read of a stream would
  source.Seek(1000);
  // Beyond the end the remainder is 0; 5 - 1000 must not wrap to a huge unsigned count.
  EXPECT_EQ(source.Remaining(), 0u);
  EXPECT_FALSE(source.Skip(1));
  // A failed read does not stick: after seeking back, the one byte left can be skipped, and then
  // nothing remains.
  source.Seek(4);
  EXPECT_TRUE(source.Skip(1));
  EXPECT_FALSE(source.Take(1));
}

}  // namespace
