#include "data/taxi_file.h"

#include <new>

#include "data/file_bytes.h"
#include "data/load_messages.h"
#include "data/section_reader.h"
#include "data/traffic_database.h"
#include "host/host_services.h"

namespace {

void WriteErrorFile(const std::string& workingDir) {
  const std::string path = DataFilePath(workingDir, kTaxiErrorFileName);
  if (std::FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(kTaxiErrorFileText, file);
    std::fclose(file);
  }
}

void Progress(std::FILE* progress, int64_t record) {
  if (progress != nullptr) std::fprintf(progress, "  TaxiPaths %d\r", static_cast<int>(record));
}

TaxiNode* DecodeNode(ByteCursor& bytes, RecordArena& arena) {
  auto* node = arena.New<TaxiNode>();
  node->kind = bytes.ReadU16().value_or(0);
  node->extraCode = bytes.ReadU16().value_or(0);
  node->heading = bytes.ReadF64().value_or(0.0);
  node->length = bytes.ReadF64().value_or(0.0);
  node->latitude = bytes.ReadF64().value_or(0.0);
  node->longitude = bytes.ReadF64().value_or(0.0);
  return node;
}

int ReadTaxiPathRecord(SectionReader& reader, TrafficLists& lists, TaxiPath**& tail) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kTaxiPathHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  if (size < kTaxiPathHeadBytes) {
    return reader.Fail(headAt, "record size " + std::to_string(size) + " is below the " +
                                std::to_string(kTaxiPathHeadBytes) + "-byte head");
  }
  auto* path = lists.arena.New<TaxiPath>();
  CopyTextField(*head, path->icao, sizeof(path->icao));
  path->pathCode = static_cast<char>(head->ReadU8().value_or(0));
  path->flightNumber = head->ReadU16().value_or(0);
  path->latitude = head->ReadF64().value_or(0.0);
  path->longitude = head->ReadF64().value_or(0.0);
  Append(tail, path);
  // Nodes are read one by one: a size beyond the file ends in a short read.
  const uint32_t nodeCount = (size - kTaxiPathHeadBytes) / kTaxiNodeBytes;
  TaxiNode** nodeTail = &path->nodes;
  for (uint32_t j = 0; j < nodeCount; ++j) {
    reader.AtSubRecord(j);
    auto bytes = reader.Take(kTaxiNodeBytes);
    if (!bytes) return kLoadReadError;
    Append(nodeTail, DecodeNode(*bytes, lists.arena));
  }
  return kLoadOk;
}

int ReadTaxiPathSection(SectionReader& reader, const SectionIndex& index, TrafficLists& lists,
                        LoadReport* report, std::FILE* progress) {
  auto count = reader.OpenSection(index.taxiPaths, kTaxiSectionHeaderBytes);
  if (!count) return kLoadReadError;
  TaxiPath** tail = ListTail(lists.taxiPaths);
  int status = kLoadOk;
  for (uint32_t i = 0; i < *count && status == kLoadOk; ++i) {
    if (i % 33 == 0) Progress(progress, i);
    reader.AtRecord(i);
    TaxiPath** before = tail;
    try {
      status = ReadTaxiPathRecord(reader, lists, tail);
    } catch (const std::bad_alloc&) {
      status = reader.FailOutOfMemory();
    }
    if (tail != before && report != nullptr) ++report->taxiPathsRead;
    Progress(progress, i);
  }
  return status;
}

int ReadTaxiFile(const std::string& path, TrafficLists& lists, const std::string& workingDir,
                 LoadReport& report) {
  try {
    const FileBytes file = ReadFileBytes(path);
    if (!file.opened) {
      WriteErrorFile(workingDir);
      return kLoadNotOpened;
    }
    report.fileSize = file.bytes.size();
    ByteCursor cursor(file.bytes.data(), file.bytes.size());
    return ReadTaxiData(cursor, lists, &report);
  } catch (...) {
    MarkOutOfMemory(report);
    return kLoadReadError;
  }
}

}  // namespace

int ReadTaxiPaths(ByteCursor& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report,
                  std::FILE* progress) {
  if (progress != nullptr) std::fputs("Extracting TaxiPath database now...\n", progress);
  SectionReader reader(file, report, DataSection::kTaxiPaths);
  int status = kLoadOk;
  try {
    status = ReadTaxiPathSection(reader, index, lists, report, progress);
  } catch (const std::bad_alloc&) {
    status = reader.FailOutOfMemory();
  }
  if (progress != nullptr) std::fflush(progress);
  return status;
}

int ReadTaxiData(ByteCursor& file, TrafficLists& lists, LoadReport* report, std::FILE* progress) {
  SectionIndex index{};
  int status = ReadHeaderAndIndex(file, index, report);
  if (status == kLoadOk) status = ReadTaxiPaths(file, index, lists, report, progress);
  if (report) report->status = status;
  return status;
}

int LoadTaxiFile(const std::string& path, TrafficLists& lists, HostServices& host,
                 const std::string& workingDir, LoadReport* report) {
  LoadReport local;
  LoadReport& out = report != nullptr ? *report : local;
  out = LoadReport{};
  const int status = ReadTaxiFile(path, lists, workingDir, out);
  out.status = status;
  try {
    if (status != kLoadOk) host.HostShowMessage(kTaxiFileMessage, HostServices::kMessageArgument);
  } catch (...) {
    // A message that cannot be held for lack of memory is dropped.
  }
  return status;
}
