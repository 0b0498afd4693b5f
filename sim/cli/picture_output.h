#pragma once

// The pictures of a run (--map, --html): the record taken of every frame for
// them and the files written at the end.

#include <cstdint>
#include <memory>
#include <string>

#include "sim/picture/host_sampler.h"
#include "sim/picture/picture_data.h"
#include "sim/picture/run_record.h"

namespace sim {

struct PictureRequest {
  std::string mapPath;   // absolute; empty: no map
  std::string htmlPath;  // absolute; empty: no replay
  std::string closeUpIcao;
  int32_t startClock = 0;  // seconds of the day of frame 1
};

class PictureOutput {
 public:
  // Reads the data set's airports and taxi paths when a picture is asked for.
  // False with *error when the close-up airport is not in the data set.
  bool Prepare(const PictureRequest& request, const std::string& root, double stepSeconds,
               std::string* error);
  bool Wanted() const { return recorder_ != nullptr; }
  // The host's objects at the end of a frame.
  void Sample(const HostSampler& frame);
  // Writes what was asked for; false with *error naming what could not be written.
  bool Write(std::string* error);

 private:
  PictureRequest request_;
  PictureOptions options_;
  PictureData data_;
  std::unique_ptr<RunRecorder> recorder_;
};

}  // namespace sim
