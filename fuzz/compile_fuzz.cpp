// Takes arbitrary text through the compiler: the text schedule is read and
// checked, and whatever passes is compiled into both data files in memory,
// which the plug-in's readers must then load completely, with every record
// the compiler counted and every value within what the plug-in uses.
// A schedule the compiler refuses must come with at least one error, each
// naming a line of the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/byte_cursor.h"
#include "data/taxi_file.h"
#include "data/traffic_lists.h"
#include "data/traffic_sections.h"
#include "data/value_limits.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/schedule_checks.h"
#include "tools/bgl/schedule_text.h"

using namespace wt;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "compile_fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  schedule::Schedule parsed;
  std::vector<schedule::Error> errors;
  schedule::ParseSchedule(text, "fuzz.txt", &parsed, &errors);
  if (!errors.empty()) {
    for (const schedule::Error& error : errors) {
      if (error.at.line <= 0) Fail("a text error without a line: " + error.reason);
    }
    return 0;
  }
  bgl::BytesSink traffic;
  bgl::BytesSink taxi;
  schedule::CompileOptions options;
  options.jobs = 1;
  schedule::CompileReport report;
  if (!schedule::CompileToSinks(parsed, traffic, taxi, options, &report)) {
    if (report.errors.empty()) Fail("a refused schedule without an error");
    return 0;
  }

  TrafficLists lists;
  if (ReadTrafficData(ByteCursor(traffic.Data().data(), traffic.Data().size()), lists, nullptr) != kLoadOk)
    Fail("the compiled traffic file does not load");
  if (ReadTaxiData(ByteCursor(taxi.Data().data(), taxi.Data().size()), lists, nullptr, nullptr) != kLoadOk)
    Fail("the compiled taxi path file does not load");
  if (lists.airports.size() != report.airports || lists.aircraft.size() != report.aircraft ||
      lists.flightPlans.size() != report.plans || lists.cellSchedules.size() != report.cellSchedules ||
      lists.taxiPaths.size() != report.taxiPaths) {
    Fail("the files hold other record counts than the compiler reported");
  }
  if (traffic.Data().size() != report.trafficBytes || taxi.Data().size() != report.taxiBytes)
    Fail("the files have other sizes than the compiler reported");
  for (const AirportRecord& airport : lists.airports) {
    if (!AirportUsable(airport)) Fail("a compiled airport the plug-in cannot use");
  }
  for (const TaxiPath& path : lists.taxiPaths) {
    if (path.outOfRange != 0) Fail("a compiled taxi path the plug-in cannot use");
  }
  return 0;
}
