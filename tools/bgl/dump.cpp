// wendrel-bgl dump: every record of a data file as the plug-in loads it, and
// the plug-in's own troubleshooting dumps written from a data set.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/bgl/commands.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl/dump_render.h"
#include "tools/bgl/dump_slots.h"

namespace bgl_cli {
namespace {

// Exit status of dump: the file loaded completely; the plug-in stopped
// reading part way (what came before is shown); the file cannot be read at
// all or the request cannot be carried out.
constexpr int kDumpLoaded = 0;
constexpr int kDumpPartly = 1;
constexpr int kDumpFailed = 2;

struct DumpOptions {
  std::string file;
  bool json = false;
  std::string kind = "auto";
  bool taxiPaths = false;
  bool sectionIndex = false;
  bool slots = false;
  std::string root = ".";
  std::string out;  // empty: the root
  std::string cell;
  std::string position;
  std::string time;
};

int LoadStatusExit(const FileLoad& load) {
  if (load.report.status == kLoadOk) return kDumpLoaded;
  return load.unreadable.empty() && load.report.status == kLoadReadError ? kDumpPartly : kDumpFailed;
}

int DumpFile(const DumpOptions& options) {
  DataFileKind kind = GuessDataFileKind(options.file);
  if (options.kind == "traffic") kind = DataFileKind::kTraffic;
  if (options.kind == "taxi") kind = DataFileKind::kTaxi;
  TrafficLists lists;
  const FileLoad load = LoadDataFile(options.file, kind, lists);
  if (options.json) {
    std::cout << JsonDump(load, lists).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << "\n";
  } else {
    WriteTextDump(std::cout, load, lists);
  }
  const std::string problem = DescribeLoadProblem(load);
  if (!problem.empty()) std::cerr << "wendrel-bgl dump: " << problem << "\n";
  return LoadStatusExit(load);
}

// Reports why a data set file could not be read, on standard error.
void ReportLoadProblem(const FileLoad& load) {
  const std::string problem = DescribeLoadProblem(load);
  if (!problem.empty()) std::cerr << "wendrel-bgl dump: " << problem << "\n";
}

int DumpTroubleshooting(const DumpOptions& options) {
  const std::string out = options.out.empty() ? options.root : options.out;
  if (options.slots) {
    SlotDumpRequest request;
    std::string error;
    if (!ParseSlotRequest(options.cell, options.position, options.time, request, error)) {
      std::cerr << "wendrel-bgl dump --slots: " << error << "\n";
      return kDumpFailed;
    }
    return RunSlotDump(options.root, out, request);
  }
  DataSetLoad set = LoadDataSet(options.root);
  int status = kDumpLoaded;
  if (options.sectionIndex) {
    ReportLoadProblem(set.traffic);
    status = std::max(status, WriteSectionIndexDump(set.traffic, out));
  }
  if (options.taxiPaths) {
    ReportLoadProblem(set.taxi);
    status = std::max(status, LoadStatusExit(set.taxi));
    status = std::max(status, WriteTaxiPathDump(*set.manager, out));
  }
  return status;
}

int RunDump(const DumpOptions& options) {
  const bool troubleshooting = options.taxiPaths || options.sectionIndex || options.slots;
  if (troubleshooting == !options.file.empty()) {
    std::cerr << "wendrel-bgl dump: give either a FILE or one of --taxi-paths, --section-index, --slots\n";
    return kDumpFailed;
  }
  return troubleshooting ? DumpTroubleshooting(options) : DumpFile(options);
}

}  // namespace

void AddDumpCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<DumpOptions>();
  CLI::App* dump = app.add_subcommand(
      "dump", "Show a data file as the plug-in loads it, or write its troubleshooting dumps");
  dump->footer(
      "Reading a file:\n"
      "  wendrel-bgl dump FILE [--json] [--kind traffic|taxi]\n"
      "    Every record of a traffic.bgl or taxipark.bgl as the plug-in's readers load it, with the\n"
      "    status code (0 loaded, 5 read error, 10 not opened), the messages the plug-in shows, and\n"
      "    the byte offset where reading stopped. Exit status 0 loaded, 1 read only part way, 2 not\n"
      "    readable at all.\n"
      "\n"
      "Troubleshooting dumps of a data set (ROOT holds database/traffic.bgl and database/taxipark.bgl):\n"
      "  wendrel-bgl dump --taxi-paths [--root ROOT] [--out DIR]\n"
      "    appends every taxi path to DIR/__DDEBUG_TAXIPATH.txt\n"
      "  wendrel-bgl dump --section-index [--root ROOT] [--out DIR]\n"
      "    writes the traffic schedule file's section index to DIR/database/_DEBUG.TXT (replaced)\n"
      "  wendrel-bgl dump --slots (--cell COL,ROW | --position LAT,LON) --time HH:MM[:SS] [--root ROOT] "
      "[--out DIR]\n"
      "    rebuilds the slot table around the cell at that time of day, as the plug-in does on a\n"
      "    rebuild, and appends it to DIR/__DDEBUG1.txt\n"
      "DIR defaults to ROOT, the folder the plug-in writes these files into.");
  dump->add_option("FILE", options->file, "A traffic.bgl or taxipark.bgl file to show");
  dump->add_flag("--json", options->json, "Write JSON instead of text");
  dump->add_option("--kind", options->kind, "Which file FILE is (default: by its name, then by its index)")
      ->check(CLI::IsMember({"auto", "traffic", "taxi"}));
  dump->add_flag("--taxi-paths", options->taxiPaths, "Append the taxi paths to __DDEBUG_TAXIPATH.txt");
  dump->add_flag("--section-index", options->sectionIndex, "Write the section index to database/_DEBUG.TXT");
  dump->add_flag("--slots", options->slots, "Append the slot table of a neighbourhood to __DDEBUG1.txt");
  dump->add_option("--root", options->root, "Data set folder holding database/ (default: .)");
  dump->add_option("--out", options->out, "Folder the troubleshooting dumps go to (default: ROOT)");
  dump->add_option("--cell", options->cell,
                   "Grid cell COL,ROW (0..383, 0..255) the slot table is built around");
  dump->add_option("--position", options->position,
                   "LAT,LON in degrees (north and east positive) whose cell the slot table is built around");
  dump->add_option("--time", options->time, "Time of day HH:MM or HH:MM:SS of the rebuild");
  dump->callback([options, &exitCode] { exitCode = RunDump(*options); });
}

}  // namespace bgl_cli
