#pragma once

// The runway log of a run (--runway-log FILE): every touchdown, take-off roll
// and lift-off seen on the data set's runways, with the smallest gaps and the
// busiest hours, written when the run is over.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/picture/host_sampler.h"
#include "sim/runway/runway_watch.h"

namespace sim {

struct RunwayLogRequest {
  std::string path;                   // absolute; empty: no log
  std::vector<std::string> airports;  // only these airports; empty: all
};

class RunwayOutput {
 public:
  // Reads the data set's airports and taxi paths when the log is asked for. False with *error when an
  // airport asked for is not in the data set.
  bool Prepare(const RunwayLogRequest& request, const std::string& root, double stepSeconds,
               std::string* error);
  bool Wanted() const { return watch_ != nullptr; }
  // The host's objects at the end of a frame.
  void Sample(const HostSampler& frame);
  // Writes the log; false with *error when it cannot be written.
  bool Write(std::string* error) const;

 private:
  RunwayLogRequest request_;
  std::unique_ptr<RunwayWatch> watch_;
};

// "EHAM,ebbr" -> {"EHAM", "ebbr"}; nothing when a code is empty or longer than four characters.
std::optional<std::vector<std::string>> ParseAirportList(const std::string& text);

}  // namespace sim
