#pragma once

// The text wendrel-sim prints at the end of a run.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/host/sim_host.h"

namespace sim {

// One object as it stood at the end of the last frame.
struct ObjectState {
  int number = 0;
  std::string tailNumber;
  std::string model;
  GeoPosition position{};
  Orientation orientation{};
  float speed = 0.0f;  // feet per second
  std::string state;   // "ground", "airborne" or "unknown"
};

struct RunFacts {
  std::string pluginPath;
  std::string pluginName;
  std::string root;
  int32_t sdkVersion = 0;
  int32_t initResult = 0;
  int32_t initPrivateResult = 0;
  int32_t referenceNumber = 0;
  std::string userPlace;  // how the user's position was chosen
  int frames = 0;
  double stepSeconds = 1.0;
  int32_t firstClock = 0;
  int32_t lastClock = 0;
  GeoPosition userPosition{};
  double userHeadingDeg = 0.0;
  double userSpeedKnots = 0.0;
  int created = 0;
  int destroyed = 0;
  std::vector<ObjectState> objects;  // alive at the end of the last frame
  std::string unloadProblem;         // empty when the plug-in unloaded cleanly
};

// What the host can tell of an object at this moment.
ObjectState StateOf(const SimObject& object);

void PrintSummary(std::FILE* out, const RunFacts& facts, const SimHost& host);

}  // namespace sim
