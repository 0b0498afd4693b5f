#pragma once

#include <string>

#include "data/load_status.h"
#include "data/traffic_lists.h"

class HostServices;

// Reads the taxi path file into lists.taxiPaths. When the file does not open,
// "__DDEBUG_TP.txt" is written in workingDir. Returns a load status.
int LoadTaxiFile(const std::string& path, TrafficLists& lists, HostServices& host,
                 const std::string& workingDir);
