// Feeds arbitrary bytes to the taxi path reader. Every input must end in
// status 0 or 5, inside the buffer, with memory bounded by the input size;
// the path lookup built over whatever was read answers as the walk does.
#include <cstdint>
#include <cstdlib>

#include "data/byte_cursor.h"
#include "data/record_lookup.h"
#include "data/taxi_file.h"
#include "data/traffic_lists.h"

using namespace wt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TrafficLists lists;
  LoadReport report;
  ByteCursor file(data, size);
  const LoadStatus status = ReadTaxiData(file, lists, &report, nullptr);
  if (status != kLoadOk && status != kLoadReadError) std::abort();
  if (lists.storage.BytesInUse() > 20 * size + 4096) std::abort();

  TaxiPathIndex index;
  index.Build(lists.taxiPaths);
  const TaxiPathSet indexed{lists.taxiPaths, &index};
  const TaxiPathSet walked{lists.taxiPaths, nullptr};
  for (const TaxiPath& path : lists.taxiPaths) {
    for (const TaxiDirection direction : {TaxiDirection::kArrival, TaxiDirection::kDeparture}) {
      char code[5] = {path.icao[0], path.icao[1], path.icao[2], path.icao[3], '\0'};
      if (indexed.Find(code, path.flightNumber, direction) !=
          walked.Find(code, path.flightNumber, direction)) {
        std::abort();
      }
    }
  }
  return 0;
}
