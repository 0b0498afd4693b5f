// Writes the seed corpora of the fuzz targets:
//
//   fuzz_seeds DIR [EXAMPLE_ROOT EXAMPLE_SCHEDULE]
//
// DIR/traffic and DIR/taxi get small files made with the writer (and the
// example's two files), DIR/compile small schedules (and the example's text),
// DIR/whole_path both files of a small compiled world run at the times its
// aircraft arrive, stand and depart (and the example's, at its hub),
// DIR/import the importer's test world.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/import_input.h"
#include "fuzz/whole_path_input.h"
#include "import/import_fixtures.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/schedule_text.h"
#include "tools/bgl_writer/bgl_writer.h"

namespace {

namespace fs = std::filesystem;

// A world small enough to mutate: an out-and-back circuit, with paths at
// both ends, one of them without nodes and one with a heading beyond a turn.
constexpr const char* kSmallSchedule = R"(airport LSZH 47.4647 8.5492 432
airport LSGG 46.2381 6.1090 430
aircraft 1 450 "Wendrel A320 Alpine"
plan 1000 1 HB-JLA 24h
  leg 07:00 07:32 LSGG FL240 101
  leg 08:40 09:12 LSZH FL250 102
path LSZH A 102 47.4810 8.5330
  node 1 47.4705 8.5480
  node 0 47.4640 8.5520
path LSZH D 102 47.4640 8.5520
  node 22 47.4585 8.5700
  node 30 47.4610 8.5350 heading=350
path LSGG A 101 46.2500 6.1240
  node 0 46.2400 6.1090 length=900
path LSGG d 101 46.2370 6.1120
  node 0 46.2330 6.1010
)";

// Compile inputs the text alone reaches: options, ranges, quotes, a weekly period.
constexpr const char* kSmallerSchedules[] = {
    R"(airport AB 0 179.9 0
airport cd -0.5 -179.9 10000
aircraft 0 65535 "t \"q\" \\"
plan 4294967295 0 X 168h percent=0 flag
  leg 30:15 31:00 cd 0 16383 flag
  leg 40:00 41:00 AB FL1023 0 positioning
path ab a 0,2-4,16383 0 179.9
  node 65535 0.001 179.901 heading=-360 length=0 extra=65535
)",
    R"(airport KSEA 47.45 -122.3 132
airport KPDX 45.59 -122.6 9
aircraft 7 300 "Dash"
plan 1 7 N1 1h
  leg 00:05 00:20 KPDX 120 1
  leg 00:30 00:45 KSEA 120 2
path KSEA D 2 47.45 -122.3
  node 0 47.451 -122.301
)",
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) { bgl::SaveFile(path, bytes); }

void SaveText(const std::string& path, const std::string& text) {
  Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Both files of a schedule, compiled in memory.
bool Compile(const std::string& text, bgl::BytesSink& traffic, bgl::BytesSink& taxi) {
  std::istringstream in(text);
  schedule::Schedule parsed;
  std::vector<schedule::Error> errors;
  schedule::ParseSchedule(in, "seed.txt", &parsed, &errors);
  if (!errors.empty()) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", schedule::FormatError(errors.front()).c_str());
    return false;
  }
  schedule::CompileOptions options;
  options.jobs = 1;
  schedule::CompileReport report;
  if (!schedule::CompileToSinks(parsed, traffic, taxi, options, &report)) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", schedule::FormatError(report.errors.front()).c_str());
    return false;
  }
  return true;
}

// Runs over the small world: each of its first cells, at times around its
// arrivals and departures, in steps of 1 s, 15 s and 8 min.
void WriteWholePathSeeds(const std::string& dir, const bgl::Bytes& traffic, const bgl::Bytes& taxi,
                         const std::string& prefix, int cells) {
  const uint32_t starts[] = {6 * 3600 + 50 * 60, 7 * 3600 + 25 * 60, 8 * 3600 + 35 * 60, 9 * 3600 + 5 * 60};
  const uint8_t steps[] = {0, 2, 68};
  int n = 0;
  for (int cell = 0; cell < cells; ++cell) {
    for (uint32_t start : starts) {
      for (uint8_t step : steps) {
        Save(dir + "/" + prefix + "-" + std::to_string(n++),
             fuzz::EncodeWholePathInput(static_cast<uint16_t>(cell), start, step, traffic, taxi));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR [EXAMPLE_ROOT EXAMPLE_SCHEDULE]\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    for (const char* sub : {"traffic", "taxi", "compile", "whole_path", "import"})
      fs::create_directories(dir + "/" + sub);
    // The importer's: the tests' world, and it without its ground network.
    SaveText(dir + "/import/world",
             fuzz::EncodeImportInput(import_fixtures::TrafficText(), import_fixtures::AptDatText(),
                                     import_fixtures::HubGroundNetText()));
    SaveText(dir + "/import/no-network",
             fuzz::EncodeImportInput(import_fixtures::TrafficText(), import_fixtures::AptDatText(), ""));
    bgl::BytesSink traffic;
    bgl::BytesSink taxi;
    if (!Compile(kSmallSchedule, traffic, taxi)) return 1;
    Save(dir + "/traffic/small", traffic.Data());
    Save(dir + "/taxi/small", taxi.Data());
    SaveText(dir + "/compile/small", kSmallSchedule);
    int i = 0;
    for (const char* text : kSmallerSchedules)
      SaveText(dir + "/compile/smaller-" + std::to_string(i++), text);
    WriteWholePathSeeds(dir + "/whole_path", traffic.Data(), taxi.Data(), "small", 3);

    if (argc == 4) {
      const std::string root = argv[2];
      const bgl::Bytes exampleTraffic = ReadBytes(root + "/database/traffic.bgl");
      const bgl::Bytes exampleTaxi = ReadBytes(root + "/database/taxipark.bgl");
      if (exampleTraffic.empty() || exampleTaxi.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no example data set in %s\n", root.c_str());
        return 1;
      }
      Save(dir + "/traffic/example", exampleTraffic);
      Save(dir + "/taxi/example", exampleTaxi);
      const bgl::Bytes text = ReadBytes(argv[3]);
      Save(dir + "/compile/example", text);
      // The example in its first cells, through the day.
      for (uint16_t cell = 0; cell < 4; ++cell) {
        for (uint32_t hour : {6u, 12u, 18u}) {
          Save(dir + "/whole_path/example-" + std::to_string(cell) + "-" + std::to_string(hour),
               fuzz::EncodeWholePathInput(cell, hour * 3600, 68, exampleTraffic, exampleTaxi));
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
