/*
 * Turns measured figures into rows with a ratio and a verdict, and writes those rows as a text
 * table or as JSON. A figure that does not exist travels as NaN and ends as a blank cell or a JSON
 * null. The verdict is likewise left empty when a row has no limit, which keeps "no target" apart
 * from "missed".
 */
#include "bench/results.h"

#include <cstdio>

namespace bench {

Result Compared(std::string group, std::string name, double value, std::string unit,
                std::string referenceName, double reference, double limit, int samples) {
  Result r;
  r.group = std::move(group);
  r.name = std::move(name);
  r.value = value;
  r.unit = std::move(unit);
  r.referenceName = std::move(referenceName);
  r.reference = reference;
  // A zero, negative or NaN reference fails this test and gives no ratio.
  r.ratio = reference > 0 ? value / reference : NAN;
  r.samples = samples;
  if (!std::isnan(limit)) {
    char text[48];
    std::snprintf(text, sizeof text, "ratio <= %g", limit);
    r.target = text;
    // With a limit but no ratio the row counts as missed, not as blank. The limit itself still
    // passes: 6 against 2 is 3, which meets a limit of 3.
    r.met = !std::isnan(r.ratio) && r.ratio <= limit;
  }
  return r;
}

namespace {

// Keeps about three significant digits: 123.4 prints as 123, 12.34 as 12.3 and 1.234 as 1.23.
std::string Number(double value) {
  if (std::isnan(value)) return "";
  char text[32];
  if (value >= 100) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 10) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

}  // namespace

void PrintTable(const std::vector<Result>& results) {
  std::printf("%-8s %-52s %10s %-4s %10s %-26s %8s  %-14s %s\n", "group", "case", "value", "", "reference",
              "(of)", "ratio", "target", "");
  std::string group;
  for (const Result& r : results) {
    // Only neighbouring rows are compared, so the rows of a group must stand together; the empty
    // start value prevents a blank line before the first.
    if (r.group != group && !group.empty()) std::printf("\n");
    group = r.group;
    const char* verdict = !r.met ? "" : *r.met ? "met" : "MISSED";
    std::printf("%-8s %-52s %10s %-4s %10s %-26s %8s  %-14s %s\n", r.group.c_str(), r.name.c_str(),
                Number(r.value).c_str(), r.unit.c_str(), Number(r.reference).c_str(), r.referenceName.c_str(),
                Number(r.ratio).c_str(), r.target.c_str(), verdict);
  }
}

nlohmann::json ToJson(const std::vector<Result>& results) {
  nlohmann::json rows = nlohmann::json::array();
  const auto number = [](double v) { return std::isnan(v) ? nlohmann::json() : nlohmann::json(v); };
  for (const Result& r : results) {
    rows.push_back({{"group", r.group},
                    {"case", r.name},
                    {"value", number(r.value)},
                    {"unit", r.unit},
                    {"reference", number(r.reference)},
                    {"referenceName", r.referenceName},
                    {"ratio", number(r.ratio)},
                    {"target", r.target},
                    {"met", r.met ? nlohmann::json(*r.met) : nlohmann::json()},
                    {"samples", r.samples}});
  }
  return rows;
}

}  // namespace bench
