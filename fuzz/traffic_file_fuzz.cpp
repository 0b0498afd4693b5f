// Feeds arbitrary bytes to the traffic schedule reader. Every input must end
// in status 0 or 5, inside the buffer, with memory bounded by the input size.
#include <cstdint>
#include <cstdlib>

#include "data/byte_cursor.h"
#include "data/traffic_lists.h"
#include "data/traffic_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TrafficLists lists;
  LoadReport report;
  ByteCursor file(data, size);
  const int status = ReadTrafficData(file, lists, &report);
  if (status != kLoadOk && status != kLoadReadError) std::abort();
  if (lists.arena.BytesInUse() > 20 * size + 4096) std::abort();
  return 0;
}
