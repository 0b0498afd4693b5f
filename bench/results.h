#pragma once

// The rows of the benchmark's table: a figure, what it is measured against,
// the ratio of the two, and the target it is held to.

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Result {
  std::string group;  // load, memory, rebuild, frame, compile, sim
  std::string name;   // the case
  double value = NAN;
  std::string unit;
  std::string referenceName;  // what the value is measured against
  double reference = NAN;
  double ratio = NAN;  // value / reference
  std::string target;  // in words, e.g. "ratio <= 2"
  std::optional<bool> met;
  int samples = 0;  // measurements the medians are taken over
};

// A result whose ratio is value / reference, met when the ratio is at most limit (NaN: no target).
Result Compared(std::string group, std::string name, double value, std::string unit,
                std::string referenceName, double reference, double limit, int samples);

void PrintTable(const std::vector<Result>& results);
nlohmann::json ToJson(const std::vector<Result>& results);

}  // namespace bench
