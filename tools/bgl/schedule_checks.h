#pragma once

// What the compiler checks before it writes anything: codes and ids that are
// unknown or duplicated, periods, limits, and leg times that do not close the
// circuit once packed into the plan's period.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/bgl/schedule_model.h"

namespace schedule {

// Airports by code, letter case folded: a leg or path may name an airport in
// any case, and the data files then carry the airport's own spelling, which
// the plug-in's index search and its taxi path match both find.
class AirportLookup {
 public:
  explicit AirportLookup(const std::vector<Airport>& airports);
  // The index of the airport with this code in any case; nothing when none
  // (or when the code is not 1 to 4 printable characters).
  std::optional<uint32_t> Find(const std::string& code) const;

 private:
  std::unordered_map<std::string, uint32_t> byFoldedCode_;
};

// "LSZH" for "lszh": letters a-z folded to A-Z.
std::string FoldedCode(const std::string& code);

// Appends every problem of the schedule to *errors; the schedule compiles when
// none is found. A schedule without plans is refused: it would fly nothing.
void ValidateSchedule(const Schedule& schedule, std::vector<Error>* errors);

}  // namespace schedule
