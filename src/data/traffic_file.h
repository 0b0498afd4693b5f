#pragma once

#include <string>

#include "data/load_report.h"
#include "data/load_status.h"
#include "data/traffic_lists.h"

namespace wt {

class HostServices;

// Reads the traffic schedule file into lists. Failure messages go to host
// (held there until its table arrives). Returns a load status. When report is
// given it receives the status, the index and the first failed read.
LoadStatus LoadTrafficFile(const std::string& path, TrafficLists& lists, HostServices& host,
                           LoadReport* report = nullptr);

}  // namespace wt
