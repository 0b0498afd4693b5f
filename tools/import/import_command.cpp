// wendrel-bgl import: FlightGear's AI traffic and an apt.dat into
// ROOT/database/traffic.bgl and taxipark.bgl, through the compiler.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "tools/bgl/commands.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/interrupted_write.h"
#include "tools/bgl/replaced_pair.h"
#include "tools/bgl/schedule_checks.h"
#include "tools/bgl/window_grid_option.h"
#include "tools/bgl_writer/data_set_write.h"
#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/import_world.h"
#include "tools/import/input_paths.h"
#include "tools/import/local_time.h"
#include "tools/import/schedule_writer.h"
#include "tools/platform/code_page_arguments.h"

namespace {

namespace fs = std::filesystem;

// Holds the command line as CLI11 fills it, before any check. ResolveInputs turns the request part
// into fgimport::ImportOptions, while RunImport reads the root folder, the output files and the
// flags from here directly. An empty string means the option was not given, so a text option needs
// no separate flag for that.
struct ImportCommandOptions {
  std::vector<std::string> traffic;
  std::string fgData, aptDat, groundNets, models, titles, root, schedule, reportFile, writeModelMap;
  std::vector<std::string> airlines, airports, runways;
  std::string box, near, day = "wed";
  std::string timeShift = "0";  // hours, or "auto"
  // A double, so part of a minute is accepted: 30.5 becomes 1830 s in ResolveInputs.
  double turnaroundMinutes = 30;
  uint32_t windowGrid = schedule::kDefaultWindowGridSeconds;
  bool dryRun = false, quiet = false;
};

// Flattens repeated options and comma lists into one list in the order typed: the items "AAA,,BBB"
// and "CCC" give AAA, BBB, CCC. Empty parts are dropped, so a list of nothing but commas counts as
// not given. Blanks around a code stay part of it.
std::vector<std::string> SplitList(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const std::string& item : items) {
    std::stringstream parts(item);
    std::string part;
    while (std::getline(parts, part, ',')) {
      if (!part.empty()) out.push_back(part);
    }
  }
  return out;
}

// Fills the paths --fgdata implies; false with a message when something needed is missing.
bool ResolveInputs(ImportCommandOptions* o, fgimport::ImportOptions* out) {
  if (!o->fgData.empty()) {
    const fs::path base(o->fgData);
    // Each path is implied only where its own option is empty, so an explicit option wins over
    // --fgdata and the two can be mixed.
    if (o->traffic.empty()) o->traffic.push_back((base / "AI" / "Traffic").string());
    if (o->aptDat.empty()) {
      o->aptDat = (base / "Airports" / "apt.dat.gz").string();
      // The packed file is preferred. The plain one is taken only if it exists and the packed one
      // does not; with neither, the .gz name stays, and that is the path the second InputsThere
      // call checks.
      if (!fs::exists(o->aptDat) && fs::exists(base / "Airports" / "apt.dat")) {
        o->aptDat = (base / "Airports" / "apt.dat").string();
      }
    }
    // Ground networks are optional, so the folder is set only when it exists and its absence
    // raises no message, unlike traffic and the airport file below.
    if (o->groundNets.empty() && fs::is_directory(base / "AI" / "Airports")) {
      o->groundNets = (base / "AI" / "Airports").string();
    }
  }
  if (o->traffic.empty()) {
    std::cerr << "wendrel-bgl import: no traffic given (files, folders or --fgdata)\n";
    return false;
  }
  if (o->aptDat.empty()) {
    std::cerr << "wendrel-bgl import: no airport file given (--apt or --fgdata)\n";
    return false;
  }
  out->traffic = o->traffic;
  out->aptDat = o->aptDat;
  out->groundNets = o->groundNets;
  out->modelMap = o->models;
  out->titles = o->titles;
  for (const std::string& a : SplitList(o->airlines)) out->airlines.insert(a);
  for (const std::string& a : SplitList(o->airports)) out->region.airports.insert(a);
  if (!o->box.empty()) {
    std::array<double, 4> b{};
    char tail = 0;
    // The extra %c catches text after the fourth number: "50,3,54,8" converts 4 items,
    // "50,3,54,8x" converts 5 and is refused. South may not exceed north, but west may be greater
    // than east, as only the range of the longitudes is checked.
    if (std::sscanf(o->box.c_str(), "%lf,%lf,%lf,%lf%c", &b[0], &b[1], &b[2], &b[3], &tail) != 4 ||
        !std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }) || b[0] > b[2] ||
        b[0] < -90 || b[2] > 90 || b[1] < -180 || b[1] > 180 || b[3] < -180 || b[3] > 180) {
      std::cerr << "wendrel-bgl import: --bbox wants SOUTH,WEST,NORTH,EAST in degrees, got '" << o->box
                << "'\n";
      return false;
    }
    out->region.box = b;
  }
  if (!o->near.empty()) {
    const std::size_t colon = o->near.find(':');
    char* end = nullptr;
    const double nm = colon == std::string::npos ? 0 : std::strtod(o->near.c_str() + colon + 1, &end);
    // The number must run to the end of the text. "EHAM:" gives 0 and "EHAM:abc" stops at the
    // letter, so both are refused. Writing the test as !(nm > 0) also refuses NaN, which nm <= 0
    // would let through.
    if (colon == std::string::npos || colon == 0 || !end || *end != '\0' || !(nm > 0)) {
      std::cerr << "wendrel-bgl import: --near wants ICAO:NM, for example EHAM:150, got '" << o->near
                << "'\n";
      return false;
    }
    out->region.nearIcao = o->near.substr(0, colon);
    out->region.nearNm = nm;
  }
  auto day = fgimport::ParseWeekday(o->day);
  if (!day) {
    std::cerr << "wendrel-bgl import: --day wants mon..sun or 0..6 (0 is Monday), got '" << o->day << "'\n";
    return false;
  }
  out->day.weekday = *day;
  // A shift in hours is settled here, 5.5 becoming 19800 s. The empty text needs its own test
  // because strtod would read it as 0 with nothing left over. With auto the shift stays unset
  // until ShiftToLocalTime, and the other branch makes sure that function has an airport to work
  // with.
  if (o->timeShift != "auto") {
    char* end = nullptr;
    const double hours = std::strtod(o->timeShift.c_str(), &end);
    if (o->timeShift.empty() || !end || *end != '\0' || !(hours >= -24 && hours <= 24)) {
      std::cerr << "wendrel-bgl import: --time-shift wants hours from -24 to 24 or auto, got '"
                << o->timeShift << "'\n";
      return false;
    }
    out->day.timeShiftSeconds = static_cast<int64_t>(std::llround(hours * 3600));
  } else if (out->region.nearIcao.empty() && SplitList(o->airports).empty()) {
    std::cerr << "wendrel-bgl import: --time-shift auto takes the local time of the region's airport: give "
                 "--near ICAO:NM or --airports\n";
    return false;
  }
  // Both bounds sit inside one negation so that NaN, which fails every comparison, is refused too.
  if (!(o->turnaroundMinutes >= 10 && o->turnaroundMinutes <= 600)) {
    std::cerr << "wendrel-bgl import: --turnaround wants minutes from 10 to 600\n";
    return false;
  }
  out->rotation.turnaroundSeconds = static_cast<int64_t>(std::llround(o->turnaroundMinutes * 60));
  for (const std::string& r : o->runways) {
    // Splits at the first '=': "EHAM=18R,18C/24,36L" gives the key EHAM and the value
    // "18R,18C/24,36L", which is passed on without a look at the runway names. Either side being
    // empty is an error. A later option for the same airport replaces the earlier one.
    const std::size_t eq = r.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == r.size()) {
      std::cerr << "wendrel-bgl import: --runway wants ICAO=END or ICAO=LANDING[,LANDING]/TAKEOFF[,TAKEOFF], "
                   "for example EHAM=18R or EHAM=18R,18C/24,36L, got '"
                << r << "'\n";
      return false;
    }
    out->runways[r.substr(0, eq)] = r.substr(eq + 1);
  }
  return true;
}

// Paths that cannot be read, said in one line before anything is read or written.
bool InputsThere(const ImportCommandOptions& options, const fgimport::ImportOptions* resolved) {
  std::string problem;
  // RunImport calls this twice. Without a resolved request it checks what was typed, the code page
  // first, because a path that cannot be opened as typed would otherwise be reported as a folder
  // problem. With one it checks the traffic and airport paths actually chosen, including those
  // --fgdata implied.
  if (!resolved) {
    const platform::LostArgument lost = platform::FirstArgumentOutsideCodePage();
    if (!lost.shown.empty()) {
      problem =
          "'" + lost.shown + "' has characters outside this system's code page (" +
          std::to_string(lost.codePage) +
          ") and cannot be opened as typed; use a folder whose path has none of them (move or rename it)";
    } else if (!options.fgData.empty()) {
      problem = fgimport::FgDataProblem(options.fgData, !options.traffic.empty(), !options.aptDat.empty());
    }
  } else {
    problem = fgimport::InputFileProblem(resolved->traffic, resolved->aptDat);
  }
  if (problem.empty()) return true;
  std::cerr << "wendrel-bgl import: " << problem << "\n";
  return false;
}

// --time-shift auto: the local clock of the region's airport (--near's, else
// the first of --airports) on the next date of the day flown; the report
// gets a line that says how it was found. False when the airport is not in
// the airport file.
bool ShiftToLocalTime(const ImportCommandOptions& options, fgimport::ImportOptions* request,
                      std::string* reportLine) {
  // ResolveInputs has refused auto when both --near and --airports are empty, so front() has an
  // element here. A call without that check before it would read an empty list.
  const std::string icao =
      request->region.nearIcao.empty() ? SplitList(options.airports).front() : request->region.nearIcao;
  // Asks for this one airport alone. What the reader logs goes into a local log that is dropped,
  // so this extra read adds nothing to the input problems in the report.
  const std::set<std::string> wanted{icao};
  fgimport::IssueLog ignored;
  const fgimport::AptData apt = fgimport::ReadAptDat(request->aptDat, &wanted, &ignored);
  std::optional<std::pair<double, double>> where;
  for (const fgimport::AptAirport& airport : apt.airports) {
    if (airport.icao == icao) where = fgimport::AirportReference(airport);
  }
  if (!where) {
    std::cerr << "wendrel-bgl import: --time-shift auto: the region's airport " << icao << " is not in "
              << fs::path(request->aptDat).make_preferred().string() << "; give the shift in hours instead\n";
    return false;
  }
  // The system clock counts from the Unix epoch, so this is the UTC date. A date is needed, not
  // only a weekday, because a place's offset from UTC can change with summer time.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const auto date = fgimport::NextWeekday(today, request->day.weekday);
  const fgimport::LocalClock clock = fgimport::LocalClockAt(icao, where->first, where->second, date);
  // Must happen before ImportWorld gets the request, as the shift travels in it. No hours were
  // stored for auto, so nothing typed is overwritten.
  request->day.timeShiftSeconds = clock.offsetSeconds;
  *reportLine = fgimport::DescribeLocalClock(icao, where->second, date, clock);
  return true;
}

// The report with the line on the automatic time shift after its first.
std::string WithShiftLine(std::string report, const std::string& line) {
  if (line.empty()) return report;
  // Relies on FormatReport beginning with its one-line "day:" entry: "day: x\nread: y\n" becomes
  // "day: x\nLINE\nread: y\n". A report without a line end gets the line at its very end.
  const std::size_t end = report.find('\n');
  report.insert(end == std::string::npos ? report.size() : end + 1, line + "\n");
  return report;
}

// Runs one import and returns the exit code: 2 for option values or a request that is refused, 1
// for inputs, schedules or files that fail, 0 for success. The options come by value because
// ResolveInputs fills in the implied paths, which then change only this copy.
int RunImport(ImportCommandOptions options) {
  const auto started = std::chrono::steady_clock::now();
  fgimport::ImportOptions request;
  if (!InputsThere(options, nullptr)) return 1;
  if (!ResolveInputs(&options, &request)) return 2;
  if (!InputsThere(options, &request)) return 1;
  // Comes before the long read, so a root folder in a state that stops the import is reported at
  // once. A dry run skips it because it writes no data files.
  if (!options.dryRun && !bgl_cli::EndInterruptedWrites(options.root, "import")) return 1;
  std::string shiftLine;
  if (options.timeShift == "auto" && !ShiftToLocalTime(options, &request, &shiftLine)) return 1;
  const bool terminal = isatty(STDERR_FILENO);
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  if (!options.quiet) {
    // The callback holds references to locals of this function, so the request must not be used
    // after RunImport returns.
    request.progress = [&](const std::string& what) {
      std::fprintf(stderr, "[%6.1f s] %s\n", elapsed(), what.c_str());
    };
  }
  // Files asked for may go to folders that the import makes (ROOT itself, say).
  for (const std::string* file : {&options.schedule, &options.reportFile, &options.writeModelMap}) {
    // The error code is not looked at: a folder that could not be made shows up when the file in
    // it is opened below, and the message there names the file.
    std::error_code ec;
    if (!file->empty() && fs::path(*file).has_parent_path())
      fs::create_directories(fs::path(*file).parent_path(), ec);
  }
  fgimport::ImportResult result = fgimport::ImportWorld(request);
  if (!result.refused.empty()) {
    std::cerr << "wendrel-bgl import: " << result.refused << "\n";
    return 2;
  }
  const std::string report = WithShiftLine(fgimport::FormatReport(result.report, result.issues), shiftLine);
  // A report that cannot be written is mentioned and the import goes on, whereas the model map and
  // the schedule end the run with 1.
  if (!options.reportFile.empty()) {
    std::ofstream out(options.reportFile);
    out << report;
    if (!out) std::cerr << "wendrel-bgl import: cannot write the report to " << options.reportFile << "\n";
  }
  // An input that could not be used says so in one line; the report would only count zeros.
  if (result.failure.empty() && (!options.quiet || !result.usable)) std::cout << report;
  if (!options.writeModelMap.empty() && result.usable) {
    std::ofstream out(options.writeModelMap);
    out << fgimport::FormatModelMap(result.report);
    if (!out) {
      std::cerr << "wendrel-bgl import: cannot write the model map to " << options.writeModelMap << "\n";
      return 1;
    }
  }
  // When failure is empty, the report has already been printed above, even with --quiet, and a
  // general sentence stands in for the reason here. Otherwise the reason alone is shown.
  if (!result.usable) {
    std::cerr << "wendrel-bgl import: "
              << (result.failure.empty() ? "the inputs could not be read" : result.failure)
              << "; nothing written\n";
    return 1;
  }
  // Stops before the compiler, which would otherwise be asked to replace the data files with a set
  // that has no traffic.
  if (result.schedule.plans.empty()) {
    std::cerr << "wendrel-bgl import: no flight could be imported; nothing written\n";
    return 1;
  }
  // Written before compiling, so the text is there to look into when the compiler refuses the
  // schedule.
  if (!options.schedule.empty()) {
    std::ofstream out(options.schedule);
    fgimport::WriteScheduleText(result.schedule, out);
    if (!out) {
      std::cerr << "wendrel-bgl import: cannot write the schedule to " << options.schedule << "\n";
      return 1;
    }
  }
  // The dry run ends here with the schedule validated but not compiled. It prints at most 20
  // errors, yet one error is enough for exit code 1.
  if (options.dryRun) {
    std::vector<schedule::Error> errors;
    schedule::ValidateSchedule(result.schedule, &errors);
    for (std::size_t i = 0; i < errors.size() && i < 20; ++i)
      std::cerr << schedule::FormatError(errors[i]) << "\n";
    return errors.empty() ? 0 : 1;
  }
  if (!options.quiet) {
    std::fprintf(stderr, "[%6.1f s] compiling %zu plans\n", elapsed(), result.schedule.plans.size());
  }
  schedule::CompileOptions compile;
  compile.windowGridSeconds = options.windowGrid;
  compile.progress = [&](std::size_t done, std::size_t total) {
    // The counter rewrites its own line with a carriage return, which makes sense on a terminal
    // only. Below 10000 items it is not shown at all, and the last call ends the line so that
    // later messages start on a new one.
    if (!terminal || options.quiet || total < 10000) return;
    std::fprintf(stderr, "\rcompiling %zu/%zu", done, total);
    if (done == total) std::fputc('\n', stderr);
  };
  schedule::CompileReport compiled;
  // Has to be taken before CompileDataSet writes the new pair; afterwards there would be no
  // telling what was replaced.
  const bgl_cli::PairSeen before = bgl_cli::LookAtPair(options.root);
  try {
    // A false return means the schedule itself was refused, with the errors in the report. Trouble
    // with writing arrives as an exception and is handled separately below.
    if (!schedule::CompileDataSet(result.schedule, options.root, compile, &compiled)) {
      for (std::size_t i = 0; i < compiled.errors.size() && i < 20; ++i) {
        std::cerr << schedule::FormatError(compiled.errors[i]) << "\n";
      }
      std::cerr << "wendrel-bgl import: the compiler refuses the schedule the importer made ("
                << compiled.errors.size()
                << " errors, named by airport above): a fault of the importer, not of its inputs; nothing "
                   "written\n";
      return 1;
    }
  } catch (const bgl::PairWriteError& e) {
    // This handler stands before the one for std::exception because only this type can say whether
    // the earlier pair was kept, and the hint about the old files depends on that answer.
    std::cerr << "wendrel-bgl import: cannot write the data files under " << options.root << ": " << e.what()
              << (e.PreviousPairKept()
                      ? "; the files there are as they were: give -o a folder you may write to\n"
                      : "\n");
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "wendrel-bgl import: cannot write the data files under " << options.root << ": " << e.what()
              << "; the files there are as they were: give -o a folder you may write to\n";
    return 1;
  }
  if (!options.quiet) {
    // Legs the fix could not fit (the report lists the worst): the compiler's notes on them.
    for (std::size_t i = 0; i < compiled.timing.size() && i < 5; ++i) {
      // Timing notes do not make the import fail. With 8 of them, 5 are printed and the next line
      // says "... and 3 more".
      std::cerr << schedule::FormatTimingWarning(result.schedule, compiled.timing[i]) << "\n";
    }
    if (compiled.timing.size() > 5) std::cerr << "... and " << compiled.timing.size() - 5 << " more\n";
    std::fprintf(stderr, "[%6.1f s] wrote %s: %zu cell schedules with %zu windows, %zu taxi paths\n",
                 elapsed(), (fs::path(options.root) / "database").string().c_str(), compiled.cellSchedules,
                 compiled.windows, compiled.taxiPaths);
    if (before.Any()) std::cerr << bgl_cli::DescribeReplaced(before) << "\n";
  }
  return 0;
}

}  // namespace

// Registers the options and a callback that CLI11 runs while parsing, after this function has
// returned. The callback holds the shared pointer, which keeps the fields alive that the options
// are bound to. exitCode is held by reference, so the caller's variable must outlive the parse.
void bgl_cli::AddImportCommand(CLI::App& app, int& exitCode) {
  auto o = std::make_shared<ImportCommandOptions>();
  CLI::App* c = app.add_subcommand(
      "import",
      "Import FlightGear AI traffic and an apt.dat into ROOT/database/traffic.bgl and taxipark.bgl");
  // Not marked as required, because --fgdata can supply the traffic; ResolveInputs refuses the
  // case where neither does.
  c->add_option("TRAFFIC", o->traffic, "FlightGear traffic files or folders (AI/Traffic)");
  // Required for a dry run as well, although no data files are written then.
  c->add_option("-o,--output", o->root, "Root folder; the files go to ROOT/database/")
      ->type_name("ROOT")
      ->required();
  c->add_option("--fgdata", o->fgData,
                "FlightGear's data folder: AI/Traffic, AI/Airports and Airports/apt.dat.gz below it")
      ->type_name("DIR");
  c->add_option("--apt", o->aptDat, "The airport file apt.dat (plain or .gz), versions 1000 to 1200")
      ->type_name("FILE");
  c->add_option("--ground-nets", o->groundNets, "Folder of FlightGear ground networks (AI/Airports)")
      ->type_name("DIR");
  c->add_option("--models", o->models, "Model map: TYPE AIRLINE LIVERY \"TITLE\" per line (docs/import.md)")
      ->type_name("FILE");
  c->add_option("--titles", o->titles,
                "The simulator's model titles, one a line: each aircraft gets the closest of them "
                "where the model map has no rule")
      ->type_name("FILE");
  c->add_option("--airline", o->airlines, "Only these airlines (codes, comma separated)")->type_name("CODES");
  c->add_option("--airports", o->airports, "Region: aircraft that fly to or from these airports")
      ->type_name("ICAO");
  c->add_option("--bbox", o->box, "Region: SOUTH,WEST,NORTH,EAST in degrees")->type_name("S,W,N,E");
  c->add_option("--near", o->near, "Region: airports within NM nautical miles of ICAO")->type_name("ICAO:NM");
  c->add_option("--day", o->day, "Day of the week to fly: mon..sun or 0..6, 0 is Monday (default wed)")
      ->type_name("DAY");
  // Bound to a string because it takes a number or the word auto; ResolveInputs does the parsing
  // and the range check.
  c->add_option(
       "--time-shift", o->timeShift,
       "Hours added to FlightGear's UTC times to give the simulator's clock, -24 to 24 (default 0: UTC), or "
       "auto: the local time of the region's airport (--near's, else the first of --airports) on the next "
       "date of --day, summer time included")
      ->type_name("HOURS|auto");
  c->add_option("--turnaround", o->turnaroundMinutes,
                "Minutes an aircraft stands at least between two flights, 10 to 600 (default 30)")
      ->type_name("MINUTES");
  c->add_option("--runway", o->runways,
                "Runway end an airport's traffic uses, or its landing and take-off ends as L[,L]/T[,T], at "
                "most two each (repeatable)")
      ->type_name("ICAO=END");
  c->add_option("--schedule", o->schedule, "Also write the text schedule the data files are compiled from")
      ->type_name("FILE");
  c->add_option("--report", o->reportFile, "Also write the report to this file")->type_name("FILE");
  c->add_option("--write-model-map", o->writeModelMap,
                "Write the model map used: a rule for every type, airline and livery imported, to edit")
      ->type_name("FILE");
  bgl_cli::AddWindowGridOption(c, &o->windowGrid);
  c->add_flag("--dry-run", o->dryRun, "Import and report, but write no data files");
  c->add_flag("-q,--quiet", o->quiet, "Print nothing on success");
  c->callback([o, &exitCode] { exitCode = RunImport(*o); });
}
