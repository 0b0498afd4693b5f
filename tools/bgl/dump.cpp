// wendrel-bgl dump: every record of a data file as the plug-in loads it, and
// the plug-in's own troubleshooting dumps written from a data set.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>

#include "tools/bgl/commands.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl/dump_render.h"
#include "tools/bgl/dump_slots.h"
#include "tools/bgl/interrupted_write.h"
#include "tools/bgl_writer/pair_stamp.h"

namespace bgl_cli {
namespace {

// Exit status of dump: the file loaded completely (or the dump was written);
// the plug-in stops reading part way (what came before is shown), the file
// cannot be read at all or the dump cannot be written; a wrong command line.
constexpr int kDumpLoaded = kExitDone;
constexpr int kDumpFailed = kExitFailure;
constexpr int kDumpCommandLine = kExitCommandLine;

// CLI11 writes the parsed values straight into these fields, so a field's initial value is what
// RunDump sees when its option is left out. An empty file means no FILE was given, which is how
// RunDump tells the two modes apart.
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

// A file read part way and one that could not be opened both end as kDumpFailed; the difference
// shows only in the printed status and messages.
int LoadStatusExit(const FileLoad& load) { return load.report.status == kLoadOk ? kDumpLoaded : kDumpFailed; }

namespace fs = std::filesystem;

// The data set a FILE named traffic.bgl or taxipark.bgl in a folder named
// database belongs to; nothing for any other file.
std::optional<std::string> DataSetRootOfFile(const std::string& file) {
  const fs::path path(file);
  const std::string name = path.filename().string();
  if ((name != "traffic.bgl" && name != "taxipark.bgl") || path.parent_path().filename() != "database")
    return std::nullopt;
  return path.parent_path().parent_path().string();
}

// A traffic.bgl and a taxipark.bgl from two writes side by side, said on
// standard error; false when they are.
bool PairBelongsTogether(const std::string& trafficPath, const std::string& taxiPath) {
  std::error_code error;
  if (!fs::exists(trafficPath, error) || !fs::exists(taxiPath, error)) return true;
  const std::string problem =
      bgl::MixedPairProblem(bgl::ReadPairStamp(trafficPath), bgl::ReadPairStamp(taxiPath));
  if (problem.empty()) return true;
  std::cerr << "wendrel-bgl dump: " << fs::path(trafficPath).parent_path().string() << ": " << problem
            << "; the plug-in would fly one write's flight plans over the other's taxi paths [mixed-pair]\n";
  return false;
}

// For FILE: the pair it is part of, when it is one of a data set's two files.
bool FilePairBelongsTogether(const std::string& file) {
  const fs::path path(file);
  const std::string name = path.filename().string();
  if (name != "traffic.bgl" && name != "taxipark.bgl") return true;
  return PairBelongsTogether((path.parent_path() / "traffic.bgl").string(),
                             (path.parent_path() / "taxipark.bgl").string());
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
  return FilePairBelongsTogether(options.file) ? LoadStatusExit(load) : kDumpFailed;
}

// Reports why a data set file could not be read, on standard error.
void ReportLoadProblem(const FileLoad& load) {
  const std::string problem = DescribeLoadProblem(load);
  if (!problem.empty()) std::cerr << "wendrel-bgl dump: " << problem << "\n";
}

// The folder the troubleshooting dumps go into must be there: a dump never makes one.
bool OutputFolderExists(const std::string& out) {
  // With an error_code, the filesystem calls return false for a path they cannot examine instead
  // of throwing, and the message below is printed.
  std::error_code error;
  if (std::filesystem::is_directory(out.empty() ? "." : out, error)) return true;
  std::cerr << "wendrel-bgl dump: " << out << ": "
            << (std::filesystem::exists(out, error) ? "is not a folder" : "no such folder")
            << " (the dumps write into a folder that is there)\n";
  return false;
}

int DumpTroubleshooting(const DumpOptions& options) {
  const std::string out = options.out.empty() ? options.root : options.out;
  if (options.slots) {
    SlotDumpRequest request;
    std::string error;
    if (!ParseSlotRequest(options.cell, options.position, options.time, request, error)) {
      std::cerr << "wendrel-bgl dump --slots: " << error << "\n";
      return kDumpCommandLine;
    }
    if (!OutputFolderExists(out)) return kDumpFailed;
    return RunSlotDump(options.root, out, request);
  }
  if (!OutputFolderExists(out)) return kDumpFailed;
  DataSetLoad set = LoadDataSet(options.root);
  int status = PairBelongsTogether(set.traffic.path, set.taxi.path) ? kDumpLoaded : kDumpFailed;
  if (options.sectionIndex) {
    ReportLoadProblem(set.traffic);
    status = std::max(status, WriteSectionIndexDump(set.traffic, out));
  }
  if (options.taxiPaths) {
    ReportLoadProblem(set.taxi);
    status = std::max(status, LoadStatusExit(set.taxi));
    if (set.taxi.report.status != kLoadNotOpened)
      status = std::max(status, WriteTaxiPathDump(*set.manager, out));
  }
  return status;
}

int RunDump(const DumpOptions& options) {
  const int asked = (options.taxiPaths ? 1 : 0) + (options.sectionIndex ? 1 : 0) + (options.slots ? 1 : 0);
  if ((asked > 0) == !options.file.empty()) {
    std::cerr << "wendrel-bgl dump: give either a FILE or one of --taxi-paths, --section-index, --slots\n";
    return kDumpCommandLine;
  }
  if (asked > 1 && options.slots) {
    std::cerr << "wendrel-bgl dump: --slots goes alone\n";
    return kDumpCommandLine;
  }
  // A FILE in a data set's folder: that data set is the one brought to an end.
  const std::optional<std::string> root = asked > 0 ? options.root : DataSetRootOfFile(options.file);
  if (root) EndInterruptedWrites(*root, "dump");
  return asked > 0 ? DumpTroubleshooting(options) : DumpFile(options);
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
      "    the byte offset where reading stopped.\n"
      "\n"
      "Troubleshooting dumps of a data set (ROOT holds database/traffic.bgl and database/taxipark.bgl):\n"
      "  wendrel-bgl dump --taxi-paths [--root ROOT] [--out DIR]\n"
      "    appends every taxi path to DIR/__DDEBUG_TAXIPATH.txt\n"
      "  wendrel-bgl dump --section-index [--root ROOT] [--out DIR]\n"
      "    writes the traffic schedule file's section index to DIR/database/_DEBUG.TXT (replaced)\n"
      "  wendrel-bgl dump --slots (--cell COL,ROW | --position LAT,LON) --time HH:MM[:SS]\n"
      "      [--root ROOT] [--out DIR]\n"
      "    rebuilds the slot table around the cell at that time of day, as the plug-in does on a\n"
      "    rebuild, and appends it to DIR/__DDEBUG1.txt\n"
      "DIR defaults to ROOT, the folder the plug-in writes these files into; it must be there (a dump\n"
      "never makes a folder), and so must the data set under ROOT.\n"
      "Exit status: 0 loaded or written, 1 a file read only part way or not at all, or a dump that\n"
      "cannot be written, 2 a wrong command line.");
  dump->add_option("FILE", options->file, "A traffic.bgl or taxipark.bgl file to show");
  dump->add_flag("--json", options->json, "Write JSON instead of text");
  dump->add_option("--kind", options->kind,
                   "Which file FILE is: auto, traffic or taxi (default auto: by its name, then by its index)")
      ->type_name("KIND")
      ->check(CLI::IsMember({"auto", "traffic", "taxi"}));
  dump->add_flag("--taxi-paths", options->taxiPaths, "Append the taxi paths to __DDEBUG_TAXIPATH.txt");
  dump->add_flag("--section-index", options->sectionIndex, "Write the section index to database/_DEBUG.TXT");
  dump->add_flag("--slots", options->slots, "Append the slot table of a neighbourhood to __DDEBUG1.txt");
  dump->add_option("--root", options->root, "Data set folder holding database/ (default: .)")
      ->type_name("ROOT");
  dump->add_option("--out", options->out, "Folder the troubleshooting dumps go to (default: ROOT)")
      ->type_name("DIR");
  dump->add_option("--cell", options->cell,
                   "Grid cell COL,ROW (0..383, 0..255) the slot table is built around")
      ->type_name("COL,ROW");
  dump->add_option("--position", options->position,
                   "LAT,LON in degrees (north and east positive) whose cell the slot table is built around")
      ->type_name("LAT,LON");
  dump->add_option("--time", options->time, "Time of day HH:MM or HH:MM:SS of the rebuild")
      ->type_name("HH:MM[:SS]");
  dump->callback([options, &exitCode] { exitCode = RunDump(*options); });
}

}  // namespace bgl_cli
