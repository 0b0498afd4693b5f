#include "data/traffic_file.h"

#include "host/host_services.h"

// Placeholder until the schedule reader lands: every load reports the file unopened.
int LoadTrafficFile(const std::string&, TrafficLists&, HostServices& host, LoadReport*) {
  host.HostShowMessage("ERR_UNABLE_TO_OPEN_FILE : traffic.bgl", HostServices::kMessageArgument);
  host.HostShowMessage("ERR_UNABLE_TO_OPEN_FILE : traffic.bgl", HostServices::kMessageArgument);
  return kLoadNotOpened;
}
