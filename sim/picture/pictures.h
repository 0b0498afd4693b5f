#pragma once

// Pictures of a wendrel-sim run: an SVG map and a self-contained HTML replay.
// They are drawn from samples the host takes of every object on every frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct ObjectSample {
  int object = 0;  // 0 the user's aircraft, then creation order
  double latitudeDeg = 0.0;
  double longitudeDeg = 0.0;  // east positive, -180..180
  double altitudeFt = 0.0;
  double headingRad = 0.0;
  double pitchRad = 0.0;  // positive nose down
  float speedFtPerSecond = 0.0f;
};

struct FrameSample {
  int frame = 0;
  int32_t clock = 0;                  // seconds of the day
  std::vector<ObjectSample> objects;  // the objects alive at the end of the frame
};

struct RunRecord {
  std::string rootDir;  // the data set (ROOT/database/*.bgl) the run used
  std::vector<FrameSample> frames;
  std::map<int, std::string> tailNumbers;  // object number -> first name given
  std::map<int, std::string> models;       // object number -> model title
};

// Each returns false and fills *error when the file cannot be written.
bool WriteTrafficMapSvg(const RunRecord& run, const std::string& path, std::string* error);
bool WriteReplayHtml(const RunRecord& run, const std::string& path, std::string* error);

}  // namespace sim
