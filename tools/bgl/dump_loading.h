#pragma once

// Loading the data files for the tools exactly as the plug-in reads them:
// the plug-in's own readers, its status codes, its messages, and where a
// failed read stopped. Nothing is written next to the data and no progress
// text reaches standard output.

#include <memory>
#include <string>
#include <vector>

#include "data/load_report.h"
#include "host/host_services.h"
#include "plugin/traffic_manager.h"

using namespace wt;

namespace bgl_cli {

enum class DataFileKind { kTraffic, kTaxi };

// "traffic schedule file" / "taxi path file".
const char* DataFileKindName(DataFileKind kind);

// Which file a path holds: by name ("taxi" or "traffic" in it, any case),
// otherwise by its section index (only the taxi path section counted); a
// file that cannot be read counts as a traffic schedule file.
DataFileKind GuessDataFileKind(const std::string& path);

// A path that cannot be read as a data file at all: missing, a directory, or
// not openable. Empty when the path names a readable regular file.
std::string UnreadableReason(const std::string& path);

// The outcome of loading one file.
struct FileLoad {
  std::string path;
  DataFileKind kind = DataFileKind::kTraffic;
  LoadReport report;                  // status, index, first failed read, counts
  std::vector<std::string> messages;  // what the plug-in shows the user, in order
  std::string unreadable;             // set when the file could not be opened at all
};

// "ERR_UNABLE_TO_OPEN_FILE : traffic.bgl at 1234: flight plans record 2 leg 1: short read ..."
// style one-line description of a failed load naming the file and the offset;
// empty when the file loaded completely.
std::string DescribeLoadProblem(const FileLoad& load);

// A whole data set as the plug-in sees it: the manager with both files loaded
// into it and its airport index built, plus what each load reported.
struct DataSetLoad {
  std::unique_ptr<HostServices> host;  // the manager's host services (no table: nothing reaches a host)
  std::unique_ptr<TrafficManager> manager;
  FileLoad traffic;
  FileLoad taxi;
};

// Loads ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl. host, when
// given, becomes the manager's host services (it must outlive the result);
// otherwise one without a table is made.
DataSetLoad LoadDataSet(const std::string& rootDir, std::unique_ptr<HostServices> host = nullptr);

// Loads one file of either kind into lists.
FileLoad LoadDataFile(const std::string& path, DataFileKind kind, TrafficLists& lists);

}  // namespace bgl_cli
