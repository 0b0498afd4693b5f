/*
 * Writes the slot table, the taxi paths and the section index as text files, and formats seconds
 * as clock text. Each dump opens its file, returns quietly if that fails, writes its lines through
 * a helper and closes the file again. Slot and taxi path dumps append, so repeated calls pile up
 * in one file, while the index dump starts afresh.
 */
#include "diag/dumps.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "data/records.h"
#include "data/section_index.h"
#include "data/traffic_database.h"
#include "motion/traffic_slot.h"

namespace wt {

namespace {

// Opens a dump file under outputDir; null when it cannot be opened.
std::FILE* OpenDumpFile(const std::string& outputDir, const char* windowsPath, const char* mode) {
  const std::string path = DataFilePath(outputDir, windowsPath);
  return std::fopen(path.c_str(), mode);
}

// The unsigned 32-bit fields print through "%d" as the signed value of the
// same bits, as the dump format has always shown them.
int AsPrinted(uint32_t value) { return static_cast<int>(static_cast<int32_t>(value)); }

void WriteSlotLine(std::FILE* out, const TrafficSlot& slot, int index) {
  // The precision in %.8s and %.4s stops the read after that many characters, so a text that fills
  // its field needs no terminator.
  std::fprintf(out, "%d %d %d ++ ", AsPrinted(slot.planId), AsPrinted(slot.windowStart),
               AsPrinted(slot.windowEnd));
  std::fprintf(out, "AC#%d,%.8s,%d%%,%d,%d", AsPrinted(slot.aircraftId), slot.tailNumber, slot.percent,
               slot.periodHours, slot.planFlag);
  std::fprintf(out, ",%u,%u,%03d,%c,%04d,%.4s,%.4s -->(%.4s [%d]) %d\n", slot.departTime, slot.arriveTime,
               slot.flightLevel, slot.legFlag != 0 ? 'F' : 'R', slot.flightNumber, slot.departIcao,
               slot.arriveIcao, slot.nextArriveIcao, AsPrinted(slot.nextDepartTime), index);
}

void WriteTaxiPathLine(std::FILE* out, const TaxiPath& path) {
  // The airport code is padded and cut to exactly four characters to keep the columns aligned. The
  // width of seven counts the sign: -12345 prints as -012345.
  std::fprintf(out, "%-4.4s,%c,%02d,%07d,%07d", path.icao, path.pathCode, path.flightNumber,
               WholeArcSeconds(path.latitude), WholeArcSeconds(path.longitude));
  for (const TaxiNode& node : path.Nodes()) {
    std::fprintf(out, ",%02d,%02d,%07d,%07d", node.kind, node.extraCode, WholeArcSeconds(node.latitude),
                 WholeArcSeconds(node.longitude));
  }
  // The line ends only here, so a path and all its nodes share one line whatever their number.
  std::fputs("\n", out);
}

// lastBreak follows the final line: a newline leaves a blank line before the next block, an empty
// text adds nothing after the last one.
void WriteDescriptor(std::FILE* out, const char* idLabel, const SectionDescriptor& descriptor,
                     const char* lastBreak) {
  std::fprintf(out, "%s %d\n", idLabel, AsPrinted(descriptor.sectionId));
  std::fprintf(out, "RecSize %d\n", AsPrinted(descriptor.recordSize));
  // The position appears twice, in signed decimal and in hexadecimal, so 256 prints as "256
  // 0x100".
  std::fprintf(out, "Index file pos %d %#x\n", AsPrinted(descriptor.headerPosition),
               descriptor.headerPosition);
  std::fprintf(out, "Index length %d\n%s", AsPrinted(descriptor.recordCount), lastBreak);
}

}  // namespace

int32_t WholeArcSeconds(double arcSeconds) {
  // NaN would fail both limit tests below and reach the cast, whose result is then undefined.
  if (std::isnan(arcSeconds)) return 0;
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  // The limits come before the cast because converting a double outside the int32_t range is
  // undefined. 3e9 becomes 2147483647, and -12.9 passes through to give -12.
  if (arcSeconds <= kLowest) return std::numeric_limits<int32_t>::min();
  if (arcSeconds >= kHighest) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(arcSeconds);  // truncates toward zero
}

void DumpSlotTable(std::span<const TrafficSlot> slots, uint16_t column, uint16_t row,
                   const std::string& outputDir) {
  std::FILE* out = OpenDumpFile(outputDir, kSlotDumpFile, "a");
  if (out == nullptr) return;
  // The leading breaks set this table apart from one appended earlier; the heading ends with the
  // number of slot lines that follow.
  std::fprintf(out, "\n\n%d %d %d\n", column, row, static_cast<int>(slots.size()));
  int index = 0;
  for (const TrafficSlot& slot : slots) WriteSlotLine(out, slot, index++);
  std::fclose(out);
}

void DumpTaxiPaths(std::span<const TaxiPath> paths, const std::string& outputDir) {
  std::FILE* out = OpenDumpFile(outputDir, kTaxiPathDumpFile, "a");
  if (out == nullptr) return;
  for (const TaxiPath& path : paths) WriteTaxiPathLine(out, path);
  std::fclose(out);
}

void DumpSectionIndex(const SectionIndex& index, const std::string& outputDir) {
  std::FILE* out = OpenDumpFile(outputDir, kSectionIndexDumpFile, "w");
  if (out == nullptr) return;
  std::fprintf(out, "datacount %d\n\n", AsPrinted(index.dataCount));
  WriteDescriptor(out, "Airp ID", index.airports, "\n");
  WriteDescriptor(out, "Aircr ID", index.aircraft, "\n");
  WriteDescriptor(out, "FP ID", index.flightPlans, "\n");
  WriteDescriptor(out, "TS ID", index.cellSchedules, "");
  std::fclose(out);
}

void FormatHoursMinutes(uint32_t seconds, char* buffer, std::size_t bufferSize, int withSeconds) {
  if (buffer == nullptr || bufferSize == 0) return;
  // 3725 seconds split into 1 hour, 2 minutes and 5 seconds, written "01:02:05".
  const unsigned hours = seconds / 3600u;
  const unsigned minutes = (seconds % 3600u) / 60u;
  const unsigned secs = seconds % 60u;
  if (withSeconds != 0) {
    std::snprintf(buffer, bufferSize, "%02u:%02u:%02u", hours, minutes, secs);
  } else {
    std::snprintf(buffer, bufferSize, "%02u:%02u", hours, minutes);
  }
}

}  // namespace wt
