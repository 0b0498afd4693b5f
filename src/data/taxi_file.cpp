#include "data/taxi_file.h"

#include "host/host_services.h"

// Placeholder until the taxi path reader lands.
int LoadTaxiFile(const std::string&, TrafficLists&, HostServices& host, const std::string&, LoadReport*) {
  host.HostShowMessage("ERR_UNABLE_TO_OPEN_FILE : TaxiPath.bgl", HostServices::kMessageArgument);
  return kLoadNotOpened;
}
