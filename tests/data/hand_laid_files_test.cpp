// One small file of each format laid out byte by byte from the record tables,
// with every field where the tables put it. The readers must find each field
// there, and the writer, given the same values, must lay out the same bytes:
// a misreading shared by the readers and the writer shows up here and
// nowhere else.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/data_fixtures.h"
#include "data/load_report.h"
#include "data/load_status.h"
#include "data/section_index.h"
#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

namespace {

using fixture::Length;
using fixture::Nth;

// Little-endian bytes, put one field at a time. Each section begins at an
// offset worked out by hand; At() checks that the bytes before it add up.
class HandBytes {
 public:
  HandBytes& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  HandBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  HandBytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  HandBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  HandBytes& F64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  // Exactly these characters, no terminator unless written.
  HandBytes& Chars(const char* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) U8(static_cast<uint8_t>(text[i]));
    return *this;
  }
  HandBytes& Zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  void At(std::size_t offset) const { ASSERT_EQ(bytes_.size(), offset) << "the hand layout is off"; }
  const bgl::Bytes& Bytes() const { return bytes_; }

 private:
  bgl::Bytes bytes_;
};

void ExpectSameBytes(const bgl::Bytes& written, const bgl::Bytes& hand) {
  ASSERT_EQ(written.size(), hand.size());
  for (std::size_t i = 0; i < hand.size(); ++i) {
    ASSERT_EQ(written[i], hand[i]) << "first difference at byte " << i;
  }
}

// --- traffic.bgl --------------------------------------------------------------
//
//   0  file header, 168 bytes
// 168  section index, 104 bytes
// 272  airports: section header (8), two records of 16        -> 312
// 312  aircraft: section header (8), "Jet" (14), "Prop Twin" (20) -> 354
// 354  flight plans: section header (8), two legs (46), one leg (34) -> 442
// 442  cell schedules: section header (8), two entries (24), one entry (16) -> 490

bgl::Bytes HandLaidTrafficFile() {
  HandBytes b;
  b.Zeros(168);  // the file header: not interpreted
  b.At(168);
  // Section index.
  b.U32(3);  // data count
  // Descriptors: record count, record size, spare word, section id, header position.
  b.U32(2).U32(16).U32(0).U32(0x0A).U32(272);  // airports
  b.U32(2).U32(20).U32(0).U32(0x0B).U32(312);  // aircraft
  b.U32(2).U32(46).U32(0).U32(0x0C).U32(354);  // flight plans
  b.U32(2).U32(24).U32(0).U32(0x0D).U32(442);  // cell schedules
  b.Zeros(20);                                 // taxi paths: none in this file
  b.At(272);

  // Airports. Section header: a word not read (the writer puts the section id
  // there), then the position of the first record.
  b.U32(0x0A).U32(280);
  // In the file out of code order: the reader sorts them.
  b.Chars("LFPG", 4);   // code
  b.I32(-2000350);      // latitude: 18 degrees south (10001750 / 5)
  b.I32(134217728);     // longitude: 2^27, 11.25 degrees east
  b.I32(119);           // elevation, metres
  b.Chars("EDD\0", 4);  // a three-letter code ends with NUL
  b.I32(5000875);       // latitude: 45 degrees north
  b.I32(-536870912);    // longitude: -2^29, 45 degrees west
  b.I32(-3);            // elevation, metres
  b.At(312);

  // Aircraft: size (only its low 16 bits count), id (only its low 16 bits
  // count), cruise speed in knots, title with its NUL.
  b.U32(0x0B).U32(320);
  b.U32(0x0002000E).U32(0).U16(450).Chars("Jet\0", 4);          // size 14 with high bits set
  b.U32(20).U32(0x00010005).U16(280).Chars("Prop Twin\0", 10);  // id 5 with high bits set
  b.At(354);

  // Flight plans: size, plan id, aircraft id, tail number (8 bytes, an
  // 8-character one without terminator), packed word (bits 0-7 percent, 8-11
  // period code, 12 plan flag).
  b.U32(0x0C).U32(362);
  b.U32(46).U32(1001).U32(0).Chars("D-ABCDEF", 8).U16(0x1650);  // 80 %, code 6 (24 h), flag 1
  // Legs: departure and arrival (packed times, bits 13-15 the period code,
  // 0-12 the fraction of 8192), airport code, packed word (bits 0-9 flight
  // level, 10-23 flight number, 24 leg flag, 25 the second flag).
  b.U16(0xC800).U16(0xCA00).Chars("EDDF", 4).U32(0x0113495E);  // 06:00 -> 07:30, FL350, flight 1234, flag
  b.U16(0xD000).U16(0xDFFF).Chars("LFPG", 4).U32(0x0000015E);  // 12:00 -> 8191/8192 of a day, FL350
  b.U32(34).U32(1002).U32(5).Chars("N1\0\0\0\0\0\0", 8).U16(0x0664);  // 100 %, code 6, no flag
  b.U16(0xC001).U16(0xC800).Chars("EDD\0", 4).U32(0x02013478);  // 1/8192 of a day -> 06:00, FL120, 77, bit 25
  b.At(442);

  // Cell schedules: size, column, row, then entries: plan id, window start,
  // window end (packed times).
  b.U32(0x0D).U32(450);
  b.U32(24).U16(191).U16(54);
  b.U32(0x01020304).U16(0xC800).U16(0xCA00);  // 06:00 to 07:30
  b.U32(7).U16(0xDFFF).U16(0xC001);           // across the end of the day
  b.U32(16).U16(10).U16(250);
  b.U32(9).U16(0x1000).U16(0x1FFF);  // a 1-hour period: half an hour to the whole hour
  b.At(490);
  return b.Bytes();
}

// The same file in the writer's values.
bgl::TrafficFile TrafficFileValues() {
  bgl::TrafficFile f;
  f.dataCount = 3;
  f.airportSection = {std::nullopt, std::nullopt, 16, 0x0A};
  f.aircraftSection = {std::nullopt, std::nullopt, 20, 0x0B};
  f.planSection = {std::nullopt, std::nullopt, 46, 0x0C};
  f.cellSection = {std::nullopt, std::nullopt, 24, 0x0D};
  f.airports = {{"LFPG", -2000350, 134217728, 119}, {"EDD", 5000875, -536870912, -3}};
  f.aircraft = {{0, 450, "Jet", 0x0002000E}, {0x00010005, 280, "Prop Twin", std::nullopt}};
  bgl::FlightPlan first;
  first.planId = 1001;
  first.aircraftId = 0;
  first.tailNumber = "D-ABCDEF";
  first.percent = 80;
  first.periodCode = 6;
  first.planFlag = true;
  first.legs = {{0xC800, 0xCA00, "EDDF", 350, 1234, true, false},
                {0xD000, 0xDFFF, "LFPG", 350, 0, false, false}};
  bgl::FlightPlan second;
  second.planId = 1002;
  second.aircraftId = 5;
  second.tailNumber = "N1";
  second.percent = 100;
  second.periodCode = 6;
  second.legs = {{0xC001, 0xC800, "EDD", 120, 77, false, true}};
  f.flightPlans = {first, second};
  f.cellSchedules = {{191, 54, {{0x01020304, 0xC800, 0xCA00}, {7, 0xDFFF, 0xC001}}, std::nullopt},
                     {10, 250, {{9, 0x1000, 0x1FFF}}, std::nullopt}};
  return f;
}

TEST(HandLaidTrafficFile, TheReadersFindEveryFieldWhereTheTablesPutIt) {
  TrafficLists lists;
  LoadReport report;
  ASSERT_EQ(fixture::ReadTraffic(HandLaidTrafficFile(), lists, &report), kLoadOk);

  ASSERT_TRUE(report.indexRead);
  const SectionIndex& index = report.index;
  EXPECT_EQ(index.dataCount, 3u);
  const SectionDescriptor* descriptors[] = {&index.airports, &index.aircraft, &index.flightPlans,
                                            &index.cellSchedules};
  const uint32_t sizes[] = {16, 20, 46, 24}, ids[] = {0x0A, 0x0B, 0x0C, 0x0D}, at[] = {272, 312, 354, 442};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(descriptors[i]->recordCount, 2u);
    EXPECT_EQ(descriptors[i]->recordSize, sizes[i]);
    EXPECT_EQ(descriptors[i]->spare, 0u);
    EXPECT_EQ(descriptors[i]->sectionId, ids[i]);
    EXPECT_EQ(descriptors[i]->headerPosition, at[i]);
  }
  EXPECT_EQ(index.taxiPaths.recordCount, 0u);

  // Airports in code order: EDD before LFPG.
  ASSERT_EQ(Length(lists.airports), 2);
  const AirportRecord& edd = *Nth(lists.airports, 0);
  EXPECT_EQ(std::memcmp(edd.icao, "EDD\0\0", 5), 0);
  EXPECT_EQ(edd.latDegrees, 45);
  EXPECT_EQ(edd.latMinutes, 0.0f);
  EXPECT_EQ(edd.lonDegrees, -45);
  EXPECT_EQ(edd.lonMinutes, 0.0f);
  EXPECT_EQ(edd.elevation, -3);
  const AirportRecord& lfpg = *Nth(lists.airports, 1);
  EXPECT_STREQ(lfpg.icao, "LFPG");
  EXPECT_EQ(lfpg.latDegrees, -18);
  EXPECT_EQ(lfpg.latMinutes, 0.0f);
  EXPECT_EQ(lfpg.lonDegrees, 11);
  EXPECT_EQ(lfpg.lonMinutes, 15.0f);
  EXPECT_EQ(lfpg.elevation, 119);

  ASSERT_EQ(Length(lists.aircraft), 2);
  EXPECT_EQ(Nth(lists.aircraft, 0)->id, 1);  // file id 0, plus 1
  EXPECT_EQ(Nth(lists.aircraft, 0)->cruiseSpeed, 450);
  EXPECT_STREQ(Nth(lists.aircraft, 0)->title, "Jet");
  EXPECT_EQ(Nth(lists.aircraft, 1)->id, 6);  // low 16 bits of 0x00010005, plus 1
  EXPECT_EQ(Nth(lists.aircraft, 1)->cruiseSpeed, 280);
  EXPECT_STREQ(Nth(lists.aircraft, 1)->title, "Prop Twin");

  ASSERT_EQ(Length(lists.flightPlans), 2);
  const FlightPlan& first = *Nth(lists.flightPlans, 0);
  EXPECT_EQ(first.planId, 1001u);
  EXPECT_EQ(first.aircraftId, 1u);
  EXPECT_EQ(std::memcmp(first.tailNumber, "D-ABCDEF", 8), 0);
  EXPECT_EQ(first.percent, 80);
  EXPECT_EQ(first.periodCode, 6);
  EXPECT_EQ(first.planFlag, 1);
  ASSERT_EQ(first.legCount, 2u);
  EXPECT_EQ(first.legs[0].departTime, 21600u);  // 2048 / 8192 of a day
  EXPECT_EQ(first.legs[0].arriveTime, 27000u);  // 2560 / 8192
  EXPECT_STREQ(first.legs[0].arriveIcao, "EDDF");
  EXPECT_EQ(first.legs[0].flightLevel, 350);
  EXPECT_EQ(first.legs[0].flightNumber, 1234);
  EXPECT_EQ(first.legs[0].legFlag, 1);
  EXPECT_EQ(first.legs[1].departTime, 43200u);
  EXPECT_EQ(first.legs[1].arriveTime, 86389u);  // (8191 x 86400 + 4096) / 8192, truncated
  EXPECT_STREQ(first.legs[1].arriveIcao, "LFPG");
  EXPECT_EQ(first.legs[1].flightNumber, 0);
  EXPECT_EQ(first.legs[1].legFlag, 0);
  const FlightPlan& second = *Nth(lists.flightPlans, 1);
  EXPECT_EQ(second.planId, 1002u);
  EXPECT_EQ(second.aircraftId, 6u);
  EXPECT_EQ(std::memcmp(second.tailNumber, "N1\0\0\0\0\0\0", 8), 0);
  EXPECT_EQ(second.percent, 100);
  EXPECT_EQ(second.planFlag, 0);
  ASSERT_EQ(second.legCount, 1u);
  EXPECT_EQ(second.legs[0].departTime, 11u);  // 10.55 s rounded to the nearest second
  EXPECT_EQ(second.legs[0].arriveTime, 21600u);
  EXPECT_EQ(std::memcmp(second.legs[0].arriveIcao, "EDD\0\0", 5), 0);
  EXPECT_EQ(second.legs[0].flightLevel, 120);
  EXPECT_EQ(second.legs[0].flightNumber, 77);
  EXPECT_EQ(second.legs[0].legFlag, 0);  // bit 25 is not the leg flag

  ASSERT_EQ(Length(lists.cellSchedules), 2);
  const CellSchedule& cell = *Nth(lists.cellSchedules, 0);
  EXPECT_EQ(cell.cellColumn, 191);
  EXPECT_EQ(cell.cellRow, 54);
  ASSERT_EQ(cell.entryCount, 2u);
  EXPECT_EQ(cell.entries[0].planId, 0x01020304u);
  EXPECT_EQ(cell.entries[0].WindowStart(), 21600u);
  EXPECT_EQ(cell.entries[0].WindowEnd(), 27000u);
  EXPECT_EQ(cell.entries[1].planId, 7u);
  EXPECT_EQ(cell.entries[1].WindowStart(), 86389u);
  EXPECT_EQ(cell.entries[1].WindowEnd(), 11u);
  const CellSchedule& hourly = *Nth(lists.cellSchedules, 1);
  EXPECT_EQ(hourly.cellColumn, 10);
  EXPECT_EQ(hourly.cellRow, 250);
  ASSERT_EQ(hourly.entryCount, 1u);
  EXPECT_EQ(hourly.entries[0].planId, 9u);
  EXPECT_EQ(hourly.entries[0].WindowStart(), 1800u);
  EXPECT_EQ(hourly.entries[0].WindowEnd(), 3600u);
}

TEST(HandLaidTrafficFile, TheWriterLaysOutTheSameBytes) {
  ExpectSameBytes(bgl::WriteTrafficFile(TrafficFileValues()), HandLaidTrafficFile());
}

// --- taxipark.bgl -------------------------------------------------------------
//
//   0  file header, 168 bytes
// 168  section index, 104 bytes (only the taxi path descriptor, at index offset 84)
// 272  taxi paths: section header (12), a path of two nodes (99), one without (27) -> 410

bgl::Bytes HandLaidTaxiFile() {
  HandBytes b;
  b.Zeros(168);                                // the file header
  b.U32(0);                                    // data count
  b.Zeros(80);                                 // the four descriptors of the traffic file's sections
  b.U32(2).U32(99).U32(0).U32(0x0E).U32(272);  // taxi paths: count, size, spare, id, header position
  b.At(272);
  // Section header of this file: 12 bytes, the second word the first record's position.
  b.U32(0x0E).U32(284).U32(0);
  b.At(284);
  // Taxi path: size (27 + 36 per node), airport code, path code, flight number,
  // reference point (latitude, longitude: doubles at unaligned offsets).
  b.U32(99).Chars("EDDF", 4).U8('A').U16(4711).F64(180000.25).F64(30600.5);
  // Nodes: kind, extra code, heading (radians), length (feet), end point.
  b.U16(1).U16(7).F64(1.25).F64(4000.5).F64(180010.75).F64(30650.125);
  b.U16(30).U16(0).F64(-0.5).F64(600.0).F64(180011.0).F64(-30660.0);
  b.At(383);
  b.U32(27).Chars("LFP\0", 4).U8('d').U16(65535).F64(-64800.0).F64(1295999.5);
  b.At(410);
  return b.Bytes();
}

bgl::TaxiFile TaxiFileValues() {
  bgl::TaxiFile f;
  f.pathSection = {std::nullopt, std::nullopt, 99, 0x0E};
  f.paths = {{"EDDF",
              'A',
              4711,
              180000.25,
              30600.5,
              {{1, 7, 1.25, 4000.5, 180010.75, 30650.125}, {30, 0, -0.5, 600.0, 180011.0, -30660.0}},
              std::nullopt},
             {"LFP", 'd', 65535, -64800.0, 1295999.5, {}, std::nullopt}};
  return f;
}

TEST(HandLaidTaxiFile, TheReaderFindsEveryFieldWhereTheTablesPutIt) {
  TrafficLists lists;
  LoadReport report;
  ASSERT_EQ(fixture::ReadTaxi(HandLaidTaxiFile(), lists, &report), kLoadOk);
  ASSERT_TRUE(report.indexRead);
  EXPECT_EQ(report.index.taxiPaths.recordCount, 2u);
  EXPECT_EQ(report.index.taxiPaths.recordSize, 99u);
  EXPECT_EQ(report.index.taxiPaths.spare, 0u);
  EXPECT_EQ(report.index.taxiPaths.sectionId, 0x0Eu);
  EXPECT_EQ(report.index.taxiPaths.headerPosition, 272u);

  ASSERT_EQ(Length(lists.taxiPaths), 2);
  const TaxiPath& eddf = *Nth(lists.taxiPaths, 0);
  EXPECT_EQ(std::memcmp(eddf.icao, "EDDF", 4), 0);
  EXPECT_EQ(eddf.pathCode, 'A');
  EXPECT_EQ(eddf.flightNumber, 4711);
  EXPECT_EQ(eddf.latitude, 180000.25);
  EXPECT_EQ(eddf.longitude, 30600.5);
  ASSERT_EQ(eddf.nodeCount, 2u);
  const TaxiNode& first = eddf.nodes[0];
  EXPECT_EQ(first.kind, 1);
  EXPECT_EQ(first.extraCode, 7);
  EXPECT_EQ(first.heading, 1.25);
  EXPECT_EQ(first.length, 4000.5);
  EXPECT_EQ(first.latitude, 180010.75);
  EXPECT_EQ(first.longitude, 30650.125);
  const TaxiNode& second = eddf.nodes[1];
  EXPECT_EQ(second.kind, 30);
  EXPECT_EQ(second.extraCode, 0);
  EXPECT_EQ(second.heading, -0.5);
  EXPECT_EQ(second.length, 600.0);
  EXPECT_EQ(second.latitude, 180011.0);
  EXPECT_EQ(second.longitude, -30660.0);

  const TaxiPath& lfp = *Nth(lists.taxiPaths, 1);
  EXPECT_EQ(std::memcmp(lfp.icao, "LFP\0", 4), 0);
  EXPECT_EQ(lfp.pathCode, 'd');
  EXPECT_EQ(lfp.flightNumber, 65535);
  EXPECT_EQ(lfp.latitude, -64800.0);
  EXPECT_EQ(lfp.longitude, 1295999.5);
  EXPECT_EQ(lfp.nodeCount, 0u);
}

TEST(HandLaidTaxiFile, TheWriterLaysOutTheSameBytes) {
  ExpectSameBytes(bgl::WriteTaxiFile(TaxiFileValues()), HandLaidTaxiFile());
}

}  // namespace
