/*
 * Loads the taxi path file: every record head becomes a TaxiPath in the lists, with its nodes
 * placed in the lists' storage. LoadTaxiFile opens the file through ReadTaxiFile, and ReadTaxiData
 * then reads the index, whose position and count drive the record loop. Reading stops at the first
 * failure, but records appended before it stay, including one whose nodes were cut short.
 * Exceptions become load statuses along the way, and the host is told of any status other than
 * kLoadOk.
 */
#include "data/taxi_file.h"

#include <charconv>
#include <new>

#include "data/load_messages.h"
#include "data/opened_file.h"
#include "data/section_reader.h"
#include "data/traffic_database.h"
#include "data/value_limits.h"
#include "host/host_services.h"

namespace wt {

namespace {

void WriteErrorFile(const std::string& workingDir) {
  const std::string path = DataFilePath(workingDir, kTaxiErrorFileName);
  if (std::FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(kTaxiErrorFileText, file);
    std::fclose(file);
  }
}

// "  TaxiPaths %d\r" with the record number, written without the cost of a format.
void Progress(std::FILE* progress, int64_t record) {
  if (progress == nullptr) return;
  char line[32] = "  TaxiPaths ";
  constexpr std::size_t kPrefix = sizeof "  TaxiPaths " - 1;
  // The prefix takes 12 characters and an int at most 11, so at most 23 of the 31 bytes offered
  // are used; the conversion always fits and the byte held back leaves room for the carriage
  // return.
  char* end = std::to_chars(line + kPrefix, line + sizeof line - 1, static_cast<int>(record)).ptr;
  *end++ = '\r';
  std::fwrite(line, 1, static_cast<std::size_t>(end - line), progress);
}

// Reads 36 bytes in file order. ReadSubRecords calls this repeatedly on one cursor without
// repositioning it, so a field added or dropped here must be matched in kTaxiNodeBytes or later
// nodes are decoded from the wrong offset.
TaxiNode DecodeNode(ByteCursor& bytes) {
  TaxiNode node;
  node.kind = bytes.ReadU16().value_or(0);
  node.extraCode = bytes.ReadU16().value_or(0);
  node.heading = bytes.ReadF64().value_or(0.0);
  node.length = bytes.ReadF64().value_or(0.0);
  node.latitude = bytes.ReadF64().value_or(0.0);
  node.longitude = bytes.ReadF64().value_or(0.0);
  return node;
}

LoadStatus ReadTaxiPathRecord(SectionReader& reader, TrafficLists& lists) {
  // Taken before the head is read, so that a bad size is reported at the start of the record and
  // not after its head.
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kTaxiPathHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  // Without this check the subtraction that gives the node count would wrap to a huge number.
  if (size < kTaxiPathHeadBytes) {
    return reader.Fail(headAt, "record size " + std::to_string(size) + " is below the " +
                                   std::to_string(kTaxiPathHeadBytes) + "-byte head");
  }
  TaxiPath path;
  CopyTextField(*head, path.icao, sizeof(path.icao));
  path.pathCode = static_cast<char>(head->ReadU8().value_or(0));
  path.flightNumber = head->ReadU16().value_or(0);
  path.latitude = head->ReadF64().value_or(0.0);
  path.longitude = head->ReadF64().value_or(0.0);
  path.nodes = nullptr;
  path.nodeCount = 0;
  // Judged on the head now and on the nodes read once they are in.
  path.outOfRange = TaxiPositionInRange(path.latitude, path.longitude) ? 0 : 1;
  // Appended before its nodes are read, so a path that the file cuts short is still kept.
  lists.storage.Append(lists.taxiPaths, path);
  // Nodes are read one by one: a size beyond the file ends in a short read.
  const uint32_t nodeCount = (size - kTaxiPathHeadBytes) / kTaxiNodeBytes;
  // ReadSubRecords writes the node pointer and count through this reference, so it must name the
  // stored path and not the local copy, and nothing may be appended to taxiPaths while it is in
  // use.
  TaxiPath& kept = lists.taxiPaths.back();
  const LoadStatus status = ReadSubRecords(reader, lists.storage, nodeCount, kTaxiNodeBytes, kept.nodes,
                                           kept.nodeCount, DecodeNode);
  // Done even when the nodes fell short, so the flag matches the nodes actually kept.
  kept.outOfRange = TaxiPathInRange(kept) ? 0 : 1;
  return status;
}

LoadStatus ReadTaxiPathSection(SectionReader& reader, const SectionIndex& index, TrafficLists& lists,
                               LoadReport* report, std::FILE* progress) {
  auto count = reader.OpenSection(index.taxiPaths, kTaxiSectionHeaderBytes);
  if (!count) return kLoadReadError;
  // The count comes from the file; bounding it by the bytes left keeps a false one from reserving
  // far more than could ever be read.
  lists.storage.Reserve(lists.taxiPaths,
                        lists.taxiPaths.size() + reader.RecordsThatFit(*count, kTaxiPathHeadBytes));
  LoadStatus status = kLoadOk;
  for (uint32_t i = 0; i < *count && status == kLoadOk; ++i) {
    // Records 0, 33, 66 and so on are announced before they are read as well as after, so their
    // number is written twice.
    if (i % 33 == 0) Progress(progress, i);
    reader.AtRecord(i);
    // The list's size, not the status, tells whether the record was kept: a path with missing
    // nodes fails and still counts.
    const std::size_t before = lists.taxiPaths.size();
    try {
      status = ReadTaxiPathRecord(reader, lists);
    } catch (const std::bad_alloc&) {
      // Caught inside the loop so that the count and the progress line below still run for a path
      // that was appended before memory ran out. The Reserve above is covered by the handler in
      // ReadTaxiPaths.
      status = reader.FailOutOfMemory();
    }
    if (lists.taxiPaths.size() != before && report != nullptr) ++report->taxiPathsRead;
    Progress(progress, i);
  }
  return status;
}

LoadStatus ReadTaxiFile(const std::string& path, TrafficLists& lists, const std::string& workingDir,
                        LoadReport& report) {
  try {
    const OpenedFile file(path);
    if (!file.Opened()) {
      // Only a failed open writes the error file; the read errors below leave their trace in the
      // report.
      WriteErrorFile(workingDir);
      return kLoadNotOpened;
    }
    if (!file.Size()) return FailUnknownSize(report);
    report.fileSize = *file.Size();
    if (CheckFileSize(*file.Size(), report) != kLoadOk) return kLoadReadError;
    ByteSource source(file.Stream(), *file.Size());
    return ReadTaxiData(source, lists, &report);
  } catch (...) {
    MarkOutOfMemory(report);
    return kLoadReadError;
  }
}

}  // namespace

LoadStatus ReadTaxiPaths(ByteSource& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report,
                         std::FILE* progress) {
  if (progress != nullptr) std::fputs("Extracting TaxiPath database now...\n", progress);
  // Declared outside the try block because the handler needs it to record the failure with the
  // current record and offset.
  SectionReader reader(file, report, DataSection::kTaxiPaths);
  LoadStatus status = kLoadOk;
  try {
    status = ReadTaxiPathSection(reader, index, lists, report, progress);
  } catch (const std::bad_alloc&) {
    status = reader.FailOutOfMemory();
  }
  // Progress lines end in a carriage return and not a newline, so a buffered stream could
  // otherwise hold them back.
  if (progress != nullptr) std::fflush(progress);
  return status;
}

LoadStatus ReadTaxiData(ByteSource& file, TrafficLists& lists, LoadReport* report, std::FILE* progress) {
  SectionIndex index{};
  LoadStatus status = ReadHeaderAndIndex(file, index, report);
  if (status == kLoadOk) status = ReadTaxiPaths(file, index, lists, report, progress);
  // Set also when the index could not be read and no section was tried.
  if (report) report->status = status;
  return status;
}

LoadStatus ReadTaxiData(ByteCursor bytes, TrafficLists& lists, LoadReport* report, std::FILE* progress) {
  ByteSource file(bytes.Data(), bytes.Size());
  return ReadTaxiData(file, lists, report, progress);
}

LoadStatus LoadTaxiFile(const std::string& path, TrafficLists& lists, HostServices& host,
                        const std::string& workingDir, LoadReport* report) {
  LoadReport local;
  LoadReport& out = report != nullptr ? *report : local;
  // Clears what an earlier load left in a report that the caller uses again.
  out = LoadReport{};
  const LoadStatus status = ReadTaxiFile(path, lists, workingDir, out);
  // Covers the paths on which ReadTaxiData never ran, such as a file that did not open.
  out.status = status;
  try {
    if (status != kLoadOk) host.HostShowMessage(kTaxiFileMessage, HostServices::kMessageArgument);
  } catch (...) {
    // A message that cannot be held for lack of memory is dropped.
  }
  return status;
}

}  // namespace wt
