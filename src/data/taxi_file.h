#pragma once

#include <cstdio>
#include <string>

#include "data/byte_cursor.h"
#include "data/byte_source.h"
#include "data/file_format.h"
#include "data/load_report.h"
#include "data/load_status.h"
#include "data/section_index.h"
#include "data/traffic_lists.h"

namespace wt {

class HostServices;

// Reads the taxi path file into lists.taxiPaths. When the file does not open,
// "__DDEBUG_TP.txt" is written in workingDir. Returns a load status. When
// report is given it receives the status, the index and the first failed read.
LoadStatus LoadTaxiFile(const std::string& path, TrafficLists& lists, HostServices& host,
                        const std::string& workingDir, LoadReport* report = nullptr);

// The taxi path section, appended to lists.taxiPaths; kLoadOk or
// kLoadReadError. Progress text goes to progress (standard output for the
// plug-in; null writes none).
LoadStatus ReadTaxiPaths(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                         LoadReport* report = nullptr, std::FILE* progress = stdout);

// The whole taxi path file: header and index, then the taxi path section. No
// message is shown and no error file written. The second form reads bytes
// already in memory.
LoadStatus ReadTaxiData(ByteSource& file, TrafficLists& lists, LoadReport* report = nullptr,
                        std::FILE* progress = stdout);
LoadStatus ReadTaxiData(ByteCursor bytes, TrafficLists& lists, LoadReport* report = nullptr,
                        std::FILE* progress = stdout);

}  // namespace wt
