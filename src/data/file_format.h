#pragma once

#include <cstdint>

namespace wt {

// The layout of the two data files, traffic.bgl and taxipark.bgl: the size of
// every fixed part and the bit fields of the packed words. All integers are
// little-endian and nothing is aligned. The readers, the writer and the tools
// take every number of the layout from here; the packed schedule time is in
// schedule_time.h, the raw airport coordinates in coordinates.h.

// --- Both files -------------------------------------------------------------

// A header that is not interpreted, then the section index.
inline constexpr uint32_t kFileHeaderBytes = 168;
inline constexpr uint32_t kSectionIndexBytes = 104;
inline constexpr uint32_t kSectionDescriptorBytes = 20;
// Where the first section may begin: right after the index.
inline constexpr uint32_t kFirstSectionOffset = kFileHeaderBytes + kSectionIndexBytes;
// The index: the data count (4 bytes), then five descriptors of 20 bytes
// (record count, record size, spare word, section id, header position).
inline constexpr uint32_t kSectionDescriptorCount = 5;

// Every position and size in a file is a 32-bit field: a file longer than
// they can address is refused by the readers and never made by the writer.
inline constexpr uint64_t kMaxDataFileBytes = 0xFFFFFFFFu;

// Text fields: NUL-padded, not terminated when full.
inline constexpr uint32_t kIcaoFieldBytes = 4;
inline constexpr uint32_t kTailNumberFieldBytes = 8;

// --- Traffic schedule file --------------------------------------------------

// A section header: 4 bytes not read, then the position of the first record.
inline constexpr uint32_t kTrafficSectionHeaderBytes = 8;
// Airport: code, raw latitude, raw longitude, elevation in metres.
inline constexpr uint32_t kAirportRecordBytes = 16;
// Aircraft: record size (low 16 bits used), file id (low 16 bits used),
// cruise knots; the title follows with its NUL.
inline constexpr uint32_t kAircraftHeadBytes = 10;
inline constexpr uint32_t kAircraftSizeMask = 0xFFFFu;
inline constexpr uint32_t kAircraftIdMask = 0xFFFFu;
// The longest title a record can hold: 103 characters and the NUL.
inline constexpr uint32_t kMaxTitleCharacters = 103;
// The reader keeps an aircraft's file id plus 1 in 16 bits, so the largest
// file id that stays distinct from every other is 65534.
inline constexpr uint32_t kMaxAircraftFileId = 65534;
// Flight plan: record size, plan id, aircraft file id, tail number, plan
// word; the legs follow.
inline constexpr uint32_t kFlightPlanHeadBytes = 22;
// Leg: departure and arrival (packed schedule times), destination, leg word.
inline constexpr uint32_t kFlightLegBytes = 12;
// Cell schedule: record size, column, row; the entries follow.
inline constexpr uint32_t kCellScheduleHeadBytes = 8;
// Cell entry: plan id, window start and end (packed schedule times).
inline constexpr uint32_t kCellEntryBytes = 8;

// The grid the cell schedules are filed under: columns eastward from 180
// degrees west, rows southward from the North Pole.
inline constexpr uint32_t kGridColumns = 384;
inline constexpr uint32_t kGridRows = 256;

// The plan word (16 bits): percent in bits 0-7, period code in bits 8-11,
// plan flag in bit 12; bits 13-15 are not read.
inline constexpr uint32_t kPlanPercentMask = 0xFFu;
inline constexpr uint32_t kPlanPeriodCodeShift = 8;
inline constexpr uint32_t kPlanPeriodCodeMask = 0xFu;
inline constexpr uint32_t kPlanFlagShift = 12;

struct PlanWord {
  uint8_t percent = 0;
  uint8_t periodCode = 0;  // 0..15; 8..15 name no period
  uint8_t planFlag = 0;    // 0 or 1
};

inline constexpr PlanWord DecodePlanWord(uint16_t word) {
  return PlanWord{static_cast<uint8_t>(word & kPlanPercentMask),
                  static_cast<uint8_t>((word >> kPlanPeriodCodeShift) & kPlanPeriodCodeMask),
                  static_cast<uint8_t>((word >> kPlanFlagShift) & 1u)};
}

inline constexpr uint16_t EncodePlanWord(const PlanWord& plan) {
  return static_cast<uint16_t>((plan.percent & kPlanPercentMask) |
                               ((plan.periodCode & kPlanPeriodCodeMask) << kPlanPeriodCodeShift) |
                               ((plan.planFlag & 1u) << kPlanFlagShift));
}

// The leg word (32 bits): flight level in bits 0-9, flight number in bits
// 10-23, leg flag in bit 24, a spare flag that nothing uses in bit 25; bits
// 26-31 are not read.
inline constexpr uint32_t kLegFlightLevelMask = 0x3FFu;
inline constexpr uint32_t kLegFlightNumberShift = 10;
inline constexpr uint32_t kLegFlightNumberMask = 0x3FFFu;
inline constexpr uint32_t kLegFlagShift = 24;
inline constexpr uint32_t kLegSpareFlagShift = 25;
inline constexpr uint32_t kMaxFlightLevel = kLegFlightLevelMask;    // hundreds of feet
inline constexpr uint32_t kMaxFlightNumber = kLegFlightNumberMask;  // 16383

struct LegWord {
  uint16_t flightLevel = 0;   // hundreds of feet, 0..1023
  uint16_t flightNumber = 0;  // 0..16383
  uint8_t legFlag = 0;        // 0 or 1
  uint8_t spareFlag = 0;      // 0 or 1; never read by the plug-in
};

inline constexpr LegWord DecodeLegWord(uint32_t word) {
  return LegWord{static_cast<uint16_t>(word & kLegFlightLevelMask),
                 static_cast<uint16_t>((word >> kLegFlightNumberShift) & kLegFlightNumberMask),
                 static_cast<uint8_t>((word >> kLegFlagShift) & 1u),
                 static_cast<uint8_t>((word >> kLegSpareFlagShift) & 1u)};
}

inline constexpr uint32_t EncodeLegWord(const LegWord& leg) {
  return (leg.flightLevel & kLegFlightLevelMask) |
         ((leg.flightNumber & kLegFlightNumberMask) << kLegFlightNumberShift) |
         ((leg.legFlag & 1u) << kLegFlagShift) | ((leg.spareFlag & 1u) << kLegSpareFlagShift);
}

// --- Taxi path file ---------------------------------------------------------

// A section header: 4 bytes not read, the position of the first record, 4
// bytes not read.
inline constexpr uint32_t kTaxiSectionHeaderBytes = 12;
// Taxi path: record size, airport code, path code, flight number, reference
// latitude and longitude (doubles, arc-seconds); the nodes follow.
inline constexpr uint32_t kTaxiPathHeadBytes = 27;
// Taxi node: kind, extra code, heading, length, latitude, longitude.
inline constexpr uint32_t kTaxiNodeBytes = 36;

}  // namespace wt
