#include "data/traffic_file.h"

#include <new>

#include "data/load_messages.h"
#include "data/opened_file.h"
#include "data/traffic_sections.h"
#include "host/host_services.h"

namespace wt {

namespace {

// Opens and reads the file; nothing escapes, as the load runs inside the
// library's static construction.
LoadStatus ReadTrafficFile(const std::string& path, TrafficLists& lists, LoadReport& report) {
  try {
    const OpenedFile file(path);
    if (!file.Opened()) return kLoadNotOpened;
    if (!file.Size()) return FailUnknownSize(report);
    report.fileSize = *file.Size();
    if (CheckFileSize(*file.Size(), report) != kLoadOk) return kLoadReadError;
    ByteSource source(file.Stream(), *file.Size());
    return ReadTrafficData(source, lists, &report);
  } catch (...) {
    MarkOutOfMemory(report);
    return kLoadReadError;
  }
}

}  // namespace

LoadStatus LoadTrafficFile(const std::string& path, TrafficLists& lists, HostServices& host,
                           LoadReport* report) {
  LoadReport local;
  LoadReport& out = report != nullptr ? *report : local;
  out = LoadReport{};
  const LoadStatus status = ReadTrafficFile(path, lists, out);
  out.status = status;
  try {
    // A file that did not open shows the message at the open and again at the end.
    if (status == kLoadNotOpened) host.HostShowMessage(kTrafficFileMessage, HostServices::kMessageArgument);
    if (status != kLoadOk) host.HostShowMessage(kTrafficFileMessage, HostServices::kMessageArgument);
  } catch (...) {
    // A message that cannot be held for lack of memory is dropped.
  }
  return status;
}

}  // namespace wt
