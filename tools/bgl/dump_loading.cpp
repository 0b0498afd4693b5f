#include "tools/bgl/dump_loading.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "data/byte_source.h"
#include "data/file_bytes.h"
#include "data/load_messages.h"
#include "data/opened_file.h"
#include "data/section_index.h"
#include "data/taxi_file.h"
#include "data/traffic_file.h"
#include "host/host_services.h"
#include "tools/bgl/file_reason.h"

using namespace wt;

namespace fs = std::filesystem;

namespace bgl_cli {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The messages the plug-in shows for a file that does not open: the traffic
// schedule file's message appears twice, the taxi path file's once.
std::vector<std::string> NotOpenedMessages(DataFileKind kind) {
  if (kind == DataFileKind::kTraffic) return {kTrafficFileMessage, kTrafficFileMessage};
  return {kTaxiFileMessage};
}

void LoadTraffic(const std::string& path, TrafficLists& lists, FileLoad& load) {
  HostServices messages;  // no table: messages are held, so they can be read back
  LoadTrafficFile(path, lists, messages, &load.report);
  load.messages = messages.HeldMessages();
}

// The taxi path reader without its progress text and error file; the plug-in
// shows its one message for any status but 0.
void LoadTaxi(const std::string& path, TrafficLists& lists, FileLoad& load) {
  load.report = LoadReport{};
  try {
    const FileBytes file = ReadFileBytes(path);
    if (!file.opened) {
      load.report.status = kLoadNotOpened;
    } else if (file.tooLarge) {
      load.report.fileSize = file.size;
      load.report.status = CheckFileSize(file.size, load.report);
    } else {
      load.report.fileSize = file.bytes.size();
      ByteCursor cursor(file.bytes.data(), file.bytes.size());
      load.report.status = ReadTaxiData(cursor, lists, &load.report, nullptr);
    }
  } catch (const std::bad_alloc&) {
    load.report.Fail(DataSection::kNone, -1, -1, 0, "out of memory");
  }
  if (load.report.status != kLoadOk) load.messages = {kTaxiFileMessage};
}

}  // namespace

const char* DataFileKindName(DataFileKind kind) {
  return kind == DataFileKind::kTaxi ? "taxi path file" : "traffic schedule file";
}

DataFileKind GuessDataFileKind(const std::string& path) {
  const std::string name = Lower(fs::path(path).filename().string());
  if (name.find("taxi") != std::string::npos) return DataFileKind::kTaxi;
  if (name.find("traffic") != std::string::npos) return DataFileKind::kTraffic;
  // The head is read only from a regular file: a pipe or a device is never opened here.
  if (!UnreadableReason(path).empty()) return DataFileKind::kTraffic;
  std::vector<uint8_t> head(kFileHeaderBytes + kSectionIndexBytes);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  ByteSource bytes(head.data(), static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  SectionIndex index{};
  if (ReadHeaderAndIndex(bytes, index) != kLoadOk) return DataFileKind::kTraffic;
  const bool onlyTaxiPaths = index.taxiPaths.recordCount != 0 && index.airports.recordCount == 0 &&
                             index.aircraft.recordCount == 0 && index.flightPlans.recordCount == 0 &&
                             index.cellSchedules.recordCount == 0;
  return onlyTaxiPaths ? DataFileKind::kTaxi : DataFileKind::kTraffic;
}

std::string UnreadableReason(const std::string& path) {
  return schedule::UnreadableFileReason(path, "a data file");
}

std::string DescribeLoadProblem(const FileLoad& load) {
  if (!load.unreadable.empty()) return load.path + ": " + load.unreadable;
  if (load.report.status == kLoadOk) return "";
  if (load.report.status == kLoadNotOpened) return load.path + ": cannot be opened";
  if (!load.report.failed) return load.path + ": read error";
  return load.path + ": " + DescribeFailure(load.report.failure);
}

FileLoad LoadDataFile(const std::string& path, DataFileKind kind, TrafficLists& lists) {
  FileLoad load;
  load.path = path;
  load.kind = kind;
  load.unreadable = UnreadableReason(path);
  if (!load.unreadable.empty()) {
    load.report.status = kLoadNotOpened;
    load.messages = NotOpenedMessages(kind);
    return load;
  }
  if (kind == DataFileKind::kTraffic) {
    LoadTraffic(path, lists, load);
  } else {
    LoadTaxi(path, lists, load);
  }
  return load;
}

DataSetLoad LoadDataSet(const std::string& rootDir, std::unique_ptr<HostServices> host) {
  DataSetLoad set;
  set.host = host != nullptr ? std::move(host) : std::make_unique<HostServices>();
  // The data set is read into an empty manager here, where every report and
  // message can be kept.
  set.manager = std::make_unique<TrafficManager>(*set.host);
  set.traffic = LoadDataFile(DataFilePath(rootDir, kTrafficFilePath), DataFileKind::kTraffic, *set.manager);
  try {
    set.manager->BuildAirportIndex();
  } catch (const std::bad_alloc&) {
    set.manager->airportIndex = nullptr;
    set.manager->airportCount = 0;
  }
  set.taxi = LoadDataFile(DataFilePath(rootDir, kTaxiFilePath), DataFileKind::kTaxi, *set.manager);
  set.manager->BuildLookups();
  return set;
}

}  // namespace bgl_cli
