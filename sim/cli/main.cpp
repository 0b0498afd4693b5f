// wendrel-sim: loads the wendrel-traffic plug-in as the simulator does, hands
// it the simulated host's service table, runs frames and reports what the
// plug-in did.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "sim/cli/output_paths.h"
#include "sim/cli/picture_output.h"
#include "sim/cli/plugin_library.h"
#include "sim/cli/plugin_output.h"
#include "sim/cli/run_values.h"
#include "sim/cli/runway_output.h"
#include "sim/cli/summary.h"
#include "sim/host/model_list.h"
#include "sim/host/sim_host.h"
#include "sim/host/sphere.h"
#include "tools/cli_help/plain_help.h"
#include "tools/cli_help/root_hint.h"
#include "wt_version.h"

#ifndef WT_EXAMPLE_ROOT
// A relative fallback, used when the build defines no folder. ResolveInputs resolves it against
// the folder the program was started in, before LoadAndRegister changes directory.
#define WT_EXAMPLE_ROOT "example"
#endif

namespace fs = std::filesystem;

namespace {

// Status 1 also covers values that parse but do not fit the data, such as an --at airport the data
// set lacks; 2 comes from the parse step in Main alone. The --strict statuses start at 10, so the
// ranges do not meet.
constexpr int kExitCannotRun = 1;
constexpr int kExitBadCommandLine = 2;

// The bundled example: the `example` folder beside wendrel-sim when it holds
// a data set (as in the release package), else the one the build compiled.
std::string DefaultRoot() {
  // The error_code overload turns a missing or unreadable folder into a plain false, so the search
  // falls through to the compiled root instead of throwing.
  const std::string folder = sim::ExecutableFolder();
  std::error_code failure;
  if (!folder.empty() && fs::is_directory(fs::path(folder) / "example" / "database", failure))
    return (fs::path(folder) / "example").string();
  return WT_EXAMPLE_ROOT;
}

// The option values as typed, mostly still text. The defaults of time and duration must themselves
// parse: option checks run on values given on the command line, while BuildConfig and Run
// dereference the parsed results without testing them.
struct Options {
  std::string root = DefaultRoot();
  std::string plugin;
  std::string at;
  std::string position;
  double altitude = 0.0;
  // Tells --altitude 0 from no --altitude at all; the value alone cannot, since its default is 0
  // too.
  bool altitudeGiven = false;
  double heading = 0.0;
  double speed = 0.0;
  std::string time = "12:00";
  std::string duration = "1h";
  double step = 1.0;
  std::string trace;
  std::string map;
  std::string html;
  std::string closeUp;
  std::string runwayLog;
  std::string runwayLogAirports;
  std::string models;
  double failCreate = 0.0;
  uint64_t seed = 1;
  bool strict = false;
};

const char* kFooter = R"(Without --at or --position the user stands at the data set's hub (the airport
most legs fly to). The trace format is described in docs/trace.md.

Frame 1 runs at exactly --time, every later frame --step seconds later, while
the clock is before --time + --duration. --duration takes 90m, 1h, 1h30m, 45s
or a bare number of seconds. Positions are degrees, north and east positive
(--position -33.95,151.18).

When standard output is not a terminal, the plug-in's own progress text goes
to standard error, so that a file or a pipe gets the summary alone.

Faults are printed as they happen, counted, and listed in the summary and the
trace. With --strict the exit status is that of the first fault seen:
  10 unknown-reference            a reference the host never handed out
  11 destroyed-reference          a reference to an object already destroyed
  12 destroy-without-zeroed-word  a block handed back, its first word not zeroed
  13 unused-entry                 a service-table entry the plug-in must not use
  14 alive-at-unload              an object still alive after unloading
  15 non-finite-value             a non-finite position, attitude, speed, vector

Exit status: 0 run finished, 1 the run could not be made (the plug-in, the root
folder or its database/ folder missing, a file that cannot be read or
written), 2 a bad command line.)";

void Fail(const std::string& message) { std::fprintf(stderr, "wendrel-sim: error: %s\n", message.c_str()); }

// A negative value right after --position would read as an option; pass it joined.
std::vector<std::string> JoinNegativePositions(int argc, char** argv) {
  // Turns "--position", "-33.95,151.18" into the single argument "--position=-33.95,151.18" and
  // skips the value it consumed. The program name is left out, as the parser's vector form
  // expects. A following option is joined as well, so "--position --strict" is refused by the
  // position check as bad coordinates.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--position" && i + 1 < argc && argv[i + 1][0] == '-') {
      args.push_back(arg + "=" + argv[++i]);
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

// CLI11 reads an empty string from a check as success and any other text as the error message,
// hence the inverted look of the result.
std::string ValidateWith(bool ok, const std::string& what) { return ok ? std::string() : what; }

// A number option must be finite: a range alone lets NaN through, since it
// compares false with both bounds.
const CLI::Validator kFinite(
    [](const std::string& text) {
      // Comparing end with the start catches text with no number in it. Trailing characters pass
      // here: "12abc" yields 12, and the whole text is judged by the range check and the
      // conversion that follow.
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      return ValidateWith(end != text.c_str() && std::isfinite(value),
                          "expected a finite number, got " + text);
    },
    "FINITE");

// The options are bound to the fields of o by reference, so o has to stay alive until parsing is
// done. The help text copies o.root at this moment, which is why this must run before the parse,
// while the field still holds the default.
void AddOptions(CLI::App& app, Options& o) {
  app.add_option("--root", o.root,
                 std::string("The host's working directory, holding database/traffic.bgl and taxipark.bgl "
                             "(default: the bundled example, ") +
                     o.root + ")")
      ->type_name("DIR");
  app.add_option(
         "--plugin", o.plugin,
         std::string("The plug-in to load (default: ") + sim::PluginFileName() + " next to wendrel-sim)")
      ->type_name("FILE");
  auto* at = app.add_option("--at", o.at, "Put the user at this airport of the data set (ICAO code)")
                 ->type_name("ICAO");
  // PlaceUser parses the same text again and dereferences the result unchecked; it relies on this
  // check having refused what does not parse.
  auto* position = app.add_option("--position", o.position, "Put the user here: LAT,LON in degrees")
                       ->type_name("LAT,LON")
                       ->check([](const std::string& v) {
                         return ValidateWith(sim::ParsePositionText(v).has_value(),
                                             "expected LAT,LON in degrees, got " + v);
                       });
  // Giving both is a command-line error, so the order in which PlaceUser tests them never has to
  // settle a conflict.
  at->excludes(position);
  auto* altitude = app.add_option("--altitude", o.altitude,
                                  "The user's altitude in feet (default: the airport's "
                                  "elevation with --at, else 0), -2000 to 100000")
                       ->type_name("FEET")
                       ->check(kFinite & CLI::Range(-2000.0, 100000.0));
  // Runs when a value is parsed, which is the only place altitudeGiven becomes true.
  altitude->each([&o](const std::string&) { o.altitudeGiven = true; });
  app.add_option("--heading", o.heading, "The user's heading in degrees clockwise from north, -360 to 360")
      ->type_name("DEGREES")
      ->check(kFinite & CLI::Range(-360.0, 360.0));
  app.add_option("--speed", o.speed, "The user's speed in knots (0: standing still), up to 5000")
      ->type_name("KNOTS")
      ->check(kFinite & CLI::Range(0.0, 5000.0));
  app.add_option("--time", o.time, "Time of day of frame 1 (default 12:00)")
      ->type_name("HH:MM[:SS]")
      ->check([](const std::string& v) {
        return ValidateWith(sim::ParseClockText(v).has_value(), "expected HH:MM or HH:MM:SS, got " + v);
      });
  app.add_option("--duration", o.duration, "Simulated time to run (default 1h)")
      ->type_name("TIME")
      ->check([](const std::string& v) {
        return ValidateWith(sim::ParseDurationText(v).has_value(),
                            "expected a duration such as 90m, of at most 31 days (744h), got " + v);
      });
  // The lower bound must stay above zero: RunFrames multiplies the step by a growing frame count
  // until it reaches the duration, and a zero step would never get there.
  app.add_option("--step", o.step, "Seconds of simulated time per frame (default 1), 0.001 to 86400")
      ->type_name("SECONDS")
      ->check(kFinite & CLI::Range(0.001, 86400.0));
  app.add_option("--trace", o.trace, "Write every host call as JSON Lines to FILE")->type_name("FILE");
  app.add_option("--map", o.map, "Draw the run's traffic as an SVG map to FILE.svg")->type_name("FILE");
  app.add_option("--html", o.html, "Write a self-contained HTML replay of the run to FILE")
      ->type_name("FILE");
  app.add_option("--close-up", o.closeUp,
                 "The airport (ICAO code) both pictures show close up (default: the airport nearest to the "
                 "user inside the user's 3 x 3 cells, else the hub)")
      ->type_name("ICAO");
  // Kept in a variable because --runway-log-airports names it as a requirement; the airport list
  // without a log file is refused at parsing.
  auto* runwayLog =
      app.add_option("--runway-log", o.runwayLog,
                     "Write every touchdown, take-off roll and lift-off per airport and runway, with the "
                     "smallest gaps and the busiest hours, to FILE (docs/runway-log.md)")
          ->type_name("FILE");
  app.add_option("--runway-log-airports", o.runwayLogAirports,
                 "Only these airports in the runway log (ICAO codes, comma-separated)")
      ->type_name("ICAO,...")
      ->needs(runwayLog)
      ->check([](const std::string& v) {
        return ValidateWith(sim::ParseAirportList(v).has_value(),
                            "expected ICAO codes of 1 to 4 characters separated by commas, got " + v);
      });
  app.add_option("--models", o.models, "Model titles the host knows, one per line; others fail creation")
      ->type_name("FILE");
  app.add_option("--fail-create", o.failCreate, "Share (0..1) of object creations that fail")
      ->type_name("SHARE")
      ->check(kFinite & CLI::Range(0.0, 1.0));
  app.add_option("--seed", o.seed, "Seed of the creation failures (default 1)")->type_name("N");
  app.add_flag("--strict", o.strict, "Exit with the fault's status when the host saw a fault");
  app.footer(kFooter);
}

// Empty stays empty because the output code reads it as "not asked for". Call this before
// LoadAndRegister changes the working directory, or relative paths would resolve against the data
// root instead of the caller's folder.
std::string Absolute(const std::string& path) { return path.empty() ? path : fs::absolute(path).string(); }

// Titles listed twice collapse in the set. When reading fails, the caller's set is left as it was.
bool ReadModels(const std::string& path, std::set<std::string>* models) {
  sim::ModelList list;
  if (!sim::ReadModelList(path, &list)) return false;
  for (const sim::ListedTitle& title : list.titles) models->insert(title.text);
  return true;
}

// Where the user starts; false with a message when the airport asked for is not there.
bool PlaceUser(const Options& o, const std::string& root, sim::UserAircraft* user, std::string* how) {
  // This branch sets no altitude, so the one already in user stands unless --altitude is given.
  // The two airport branches below take the airport's elevation.
  if (!o.position.empty()) {
    const sim::Degrees d = *sim::ParsePositionText(o.position);
    user->latitudeDeg = d.latitude;
    user->longitudeDeg = d.longitude;
    *how = "--position";
  } else if (!o.at.empty()) {
    std::string error;
    const auto place = sim::FindAirportPlace(root, o.at, &error);
    if (!place) {
      Fail(error);
      return false;
    }
    user->latitudeDeg = place->latitudeDeg;
    user->longitudeDeg = place->longitudeDeg;
    user->altitudeFt = place->elevationFt;
    *how = "at " + place->icao;
  } else if (const auto hub = sim::FindHub(root)) {
    user->latitudeDeg = hub->latitudeDeg;
    user->longitudeDeg = hub->longitudeDeg;
    user->altitudeFt = hub->elevationFt;
    *how = "at the hub " + hub->icao;
  } else {
    *how = "no airport in the data set: 0,0";
  }
  // Comes after the branches so that an explicit altitude wins over the elevation: --at with
  // --altitude 0 puts the user at 0 feet, whatever the airport's height.
  if (o.altitudeGiven) user->altitudeFt = o.altitude;
  user->headingDeg = o.heading;
  user->speedKnots = o.speed;
  return true;
}

// Draws the frame count on standard error, rewriting one line with a carriage return. It redraws
// only when the whole percentage changes, so a run of many thousand frames costs about a hundred
// writes.
class ProgressBar {
 public:
  // Requiring more than one frame also keeps a total of zero away from the division in Update.
  ProgressBar(int total, bool shown) : total_(total), shown_(shown && total > 1) {}
  void Update(int done) {
    if (!shown_) return;
    // The long long factor keeps the product from overflowing int, which 100 x done would do
    // beyond 21,474,836 frames.
    const int percent = static_cast<int>(100LL * done / total_);
    if (percent == percent_) return;
    percent_ = percent;
    // One mark stands for 4 percent of the 25 columns, rounded down: 50 percent gives 12 marks.
    // The precision in the format cuts the mark string to that length and the width pads it with
    // blanks.
    const int filled = percent / 4;
    std::fprintf(stderr, "\r[%-25.*s] %3d%% frame %d/%d", filled, "#########################", percent, done,
                 total_);
    std::fflush(stderr);
  }
  void Finish() {
    // Overwrites the bar with 70 blanks and returns to the line start, so later text begins on a
    // clean line.
    if (shown_) std::fprintf(stderr, "\r%70s\r", "");
  }

 private:
  int total_;
  bool shown_;
  // No real percentage equals -1, so the first Update draws even at 0 percent.
  int percent_ = -1;
};

// Copies a text field of the plug-in's info record, bounded by its 128 bytes.
std::string InfoText(const unsigned char* info, std::size_t offset) {
  // When no zero byte is found, the search ends at 128 and the full field is taken. The caller
  // must keep offset + 128 within the record, which for the 1024-byte buffer in LoadAndRegister
  // means an offset of at most 896.
  const char* text = reinterpret_cast<const char*>(info + offset);
  return std::string(text, std::find(text, text + 128, '\0'));
}

// The files a run reads: the host's working folder and the plug-in.
struct RunInputs {
  std::string root;
  std::string plugin;
};

// Checks the root, its database folder and the plug-in file in that order and stops at the first
// one missing. Both results are absolute, so they still hold after the working directory changes.
bool ResolveInputs(const Options& o, RunInputs* inputs) {
  inputs->root = Absolute(o.root);
  std::error_code failure;
  if (!fs::is_directory(inputs->root, failure)) {
    // The hint depends on the text of the root, not on whether --root was typed: passing the
    // default folder by hand shows it too.
    Fail("the root folder " + inputs->root + " does not exist" +
         (o.root == DefaultRoot() ? " (build the example data set, or pass --root DIR)" : ""));
    return false;
  }
  // Refused before the plug-in loads: it would leave its troubleshooting
  // files in a folder that is not a data set.
  if (!fs::is_directory(fs::path(inputs->root) / "database", failure)) {
    Fail("--root " + inputs->root + " has no database/ folder, which holds traffic.bgl and taxipark.bgl" +
         cli_help::RootHint(inputs->root));
    return false;
  }
  inputs->plugin = o.plugin;
  // If the executable's folder is unknown, the bare file name remains and is then resolved against
  // the current directory.
  if (inputs->plugin.empty()) {
    inputs->plugin = (fs::path(sim::ExecutableFolder()) / sim::PluginFileName()).string();
  }
  inputs->plugin = Absolute(inputs->plugin);
  if (!fs::is_regular_file(inputs->plugin, failure)) {
    Fail("the plug-in " + inputs->plugin + " does not exist" +
         (o.plugin.empty() ? " (build it, or pass --plugin PATH)" : ""));
    return false;
  }
  return true;
}

// The simulated host's settings from the command line: clock, creation
// failures, trace, known models and the user's aircraft.
bool BuildConfig(const Options& o, const std::string& root, sim::SimConfig* config, sim::RunFacts* facts) {
  // The option check has already accepted this text, or it is the default, so the optional holds a
  // value.
  config->startSecondsOfDay = *sim::ParseClockText(o.time);
  config->failCreateRate = o.failCreate;
  config->seed = o.seed;
  config->tracePath = Absolute(o.trace);
  // The list is opened here, before the directory change, so its relative path needs no
  // conversion. Without --models, knownModels keeps its default and no title set is imposed.
  if (!o.models.empty()) {
    std::set<std::string> models;
    if (!ReadModels(o.models, &models)) {
      Fail("cannot read the model list " + o.models);
      return false;
    }
    config->knownModels = std::move(models);
  }
  return PlaceUser(o, root, &config->user, &facts->userPlace);
}

// Every file the run will write is checked before it starts, and the
// pictures and the runway log are made ready.
bool PrepareOutputs(const Options& o, const sim::SimConfig& config, const std::string& root,
                    sim::PictureOutput* pictures, sim::RunwayOutput* runways) {
  // The trace path was made absolute in BuildConfig; the other three are resolved here, so that
  // all four are compared in the same form and two spellings of one relative path are less likely
  // to differ.
  const std::string mapPath = Absolute(o.map);
  const std::string htmlPath = Absolute(o.html);
  const std::string runwayLogPath = Absolute(o.runwayLog);
  const std::string outputProblem = sim::CheckOutputPaths({{"the trace file", config.tracePath},
                                                           {"the map", mapPath},
                                                           {"the replay", htmlPath},
                                                           {"the runway log", runwayLogPath}});
  if (!outputProblem.empty()) {
    Fail(outputProblem);
    return false;
  }
  std::string pictureProblem;
  if (!pictures->Prepare(sim::PictureRequest{mapPath, htmlPath, o.closeUp, config.startSecondsOfDay}, root,
                         o.step, &pictureProblem)) {
    Fail(pictureProblem);
    return false;
  }
  sim::RunwayLogRequest runwayRequest{runwayLogPath, {}};
  // Left empty when no airports were named. The list can be dereferenced because the option check
  // parsed it before.
  if (!o.runwayLogAirports.empty()) runwayRequest.airports = *sim::ParseAirportList(o.runwayLogAirports);
  std::string runwayProblem;
  if (!runways->Prepare(runwayRequest, root, o.step, &runwayProblem)) {
    Fail(runwayProblem);
    return false;
  }
  return true;
}

// Loads the plug-in from the host's working folder and registers it as a
// simulator does: DLLGetSDKVersion, DLLInit, DLLInitPrivate. Gives the
// frame callback it installed.
bool LoadAndRegister(const RunInputs& inputs, sim::SimHost& host, sim::PluginLibrary& library,
                     sim::RunFacts* facts, sim::PluginCallback* frameTick) {
  // The order matters: the directory is changed first, then the library is loaded, since its
  // static construction already runs inside Load. Any failure returns false with its message
  // printed.
  std::error_code failure;
  // The plug-in reads its data files relative to the host's working directory.
  fs::current_path(inputs.root, failure);
  if (failure) {
    Fail("cannot change into " + inputs.root + ": " + failure.message());
    return false;
  }
  std::string error;
  if (!library.Load(inputs.plugin, &error)) {
    Fail(error);
    return false;
  }
  const sim::PluginExports exports = library.Exports();
  facts->pluginPath = inputs.plugin;
  facts->root = inputs.root;
  facts->sdkVersion = exports.getSdkVersion();
  // The two host records DLLInit fills: callbacks addressed by slot (byte offset / 4), info by byte offset.
  sim::PluginCallback callbacks[16] = {};
  // Zeroed, so a text field the plug-in leaves alone reads as an empty string in InfoText.
  unsigned char info[1024] = {};
  // The plug-in fills both records here, so the name and the frame callback are read only
  // afterwards. The service table is handed over in the next call.
  facts->initResult = exports.init(callbacks, info);
  facts->initPrivateResult = exports.initPrivate(host.Table(), host.ReferenceNumber());
  facts->referenceNumber = exports.getReferenceNumber();
  facts->pluginName = InfoText(info, 0);
  *frameTick = callbacks[24 / 4];
  // The frame callback sits at byte offset 24, slot 24 / 4 = 6 of the 16. The array starts out
  // null, so a slot the plug-in did not fill shows up here rather than as a call through a null
  // pointer in RunFrames.
  if (*frameTick == nullptr) {
    Fail("the plug-in installed no frame callback");
    return false;
  }
  return true;
}

// The outputs drawn or measured from the host's objects, frame by frame.
struct RunObservers {
  sim::PictureOutput pictures;
  sim::RunwayOutput runways;
  sim::HostSampler frame;
  void Sample(const sim::SimHost& host) {
    // Without a picture or a runway log the sampling is skipped entirely, and the frame loop pays
    // nothing for it.
    if (!pictures.Wanted() && !runways.Wanted()) return;
    frame.Take(host);
    pictures.Sample(frame);
    runways.Sample(frame);
  }
};

// Frame 1 at the start time, then one frame every step seconds while the
// clock is before the start plus the duration.
void RunFrames(const Options& o, double duration, sim::SimHost& host, sim::PluginCallback frameTick,
               RunObservers& observers, sim::PluginOutputRoute& pluginOutput, sim::RunFacts* facts) {
  // Counts the frames whose start lies before the end of the duration: 10 seconds at a step of 4
  // gives frames at 0, 4 and 8, so 3. Multiplying instead of adding up the step keeps rounding
  // errors from accumulating.
  int frameCount = 0;
  while (frameCount * o.step < duration) ++frameCount;
  ProgressBar progress(frameCount, sim::StderrIsTerminal());
  facts->firstClock = host.ClockSeconds();
  facts->lastClock = facts->firstClock;
  for (int k = 0; k < frameCount; ++k) {
    // Skipped for frame 1, which therefore runs at exactly the start time. The clock moves before
    // the frame begins, so the plug-in sees the new time in its callback.
    if (k > 0) host.Advance(o.step);
    host.BeginFrame(k + 1);
    frameTick();
    // The plug-in's text is passed on before the bar is redrawn, and the objects are sampled after
    // the callback, so that they show the state this frame produced.
    pluginOutput.Pass();
    observers.Sample(host);
    progress.Update(k + 1);
  }
  progress.Finish();
  facts->frames = frameCount;
  facts->stepSeconds = o.step;
  facts->lastClock = host.ClockSeconds();
  // Object 0 is the user's aircraft. The pointer is dereferenced without a test, so that object
  // must exist through the whole run.
  const sim::SimObject& user = *host.ObjectByNumber(0);
  facts->userPosition = user.position;
  // Radians to degrees, then into 0 up to but not including 360. Adding 360 first lifts negative
  // headings, since fmod keeps the sign: -90 becomes 270, and 360 becomes 0.
  facts->userHeadingDeg = std::fmod(user.orientation.heading * 180.0 / sim::kPi + 360.0, 360.0);
  // Feet per second times 3600 gives feet per hour; dividing by the feet in one arc minute gives
  // arc minutes per hour, which are knots.
  facts->userSpeedKnots = user.speed * 3600.0 / sim::kFeetPerArcMinute;
  // Copied before Run calls Unload, so the report shows the traffic as the last frame left it. The
  // user is skipped, having its own fields above.
  for (const sim::SimObject* object : host.Objects()) {
    if (object->number == 0) continue;
    facts->objects.push_back(sim::StateOf(*object));
  }
}

// DLLKill, the library's unload (its static destruction), then the host's
// checks of what was left.
void Unload(sim::PluginLibrary& library, sim::SimHost& host, sim::RunFacts* facts) {
  // Must come before the library is unloaded, because the function lives in it. CheckUnload
  // follows both, so objects removed by either step are not reported as left alive.
  library.Exports().kill();
  std::string error;
  // A failed unload is noted for the report and does not end the run; the checks and counts below
  // still take place.
  if (!library.Unload(&error)) facts->unloadProblem = error;
  host.CheckUnload();
  host.FlushTrace();
  // Read last, so that objects destroyed during DLLKill and static destruction are counted.
  facts->created = host.CreatedCount();
  facts->destroyed = host.DestroyedCount();
}

// The pictures and the summary; the exit status.
int Report(const Options& o, const sim::RunFacts& facts, const sim::SimHost& host, RunObservers& observers) {
  int status = 0;
  std::string error;
  // A failed picture does not stop the runway log or the summary; each failure prints its own
  // message and sets the status to 1.
  if (!observers.pictures.Write(&error)) {
    Fail(error);
    status = kExitCannotRun;
  }
  if (!observers.runways.Write(&error)) {
    Fail(error);
    status = kExitCannotRun;
  }
  sim::PrintSummary(stdout, facts, host);
  // A failed write outranks a fault: the fault's status is used only when the outputs were
  // written. With several faults, the first one recorded decides.
  if (status == 0 && o.strict && !host.Faults().empty())
    status = sim::FaultExitCode(host.Faults().front().kind);
  return status;
}

// Inputs, settings and output paths are settled before the host exists, so a mistake in them ends
// the run before the plug-in is loaded.
int Run(const Options& o) {
  RunInputs inputs;
  if (!ResolveInputs(o, &inputs)) return kExitCannotRun;
  sim::SimConfig config;
  sim::RunFacts facts;
  if (!BuildConfig(o, inputs.root, &config, &facts)) return kExitCannotRun;
  RunObservers observers;
  if (!PrepareOutputs(o, config, inputs.root, &observers.pictures, &observers.runways)) return kExitCannotRun;
  const double duration = *sim::ParseDurationText(o.duration);

  // Declared before library and so destroyed after it: if an early return leaves the plug-in
  // loaded, the host and its service table outlive the library object.
  sim::SimHost host(config);
  // Frame 0 marks what the plug-in does while it loads and registers; RunFrames numbers its frames
  // from 1.
  host.BeginFrame(0);
  sim::PluginLibrary library;
  sim::PluginCallback frameTick = nullptr;
  sim::PluginOutputRoute pluginOutput;
  if (!LoadAndRegister(inputs, host, library, &facts, &frameTick)) return kExitCannotRun;
  // The data is read as the plug-in starts: its progress line ends before the frames'.
  pluginOutput.Pass();
  pluginOutput.EndLine();
  RunFrames(o, duration, host, frameTick, observers, pluginOutput, &facts);
  Unload(library, host, &facts);
  pluginOutput.Finish();
  return Report(o, facts, host, observers);
}

int Main(int argc, char** argv) {
  CLI::App app{
      "wendrel-sim: a simulated host that loads the wendrel-traffic plug-in as the\n"
      "flight simulator does, runs it for a stretch of simulated time and reports\n"
      "the traffic, messages and faults it saw."};
  app.name("wendrel-sim");
  cli_help::UsePlainHelp(app);
  app.set_version_flag("--version", "wendrel-sim " WT_VERSION, "Print the version and exit");
  Options options;
  AddOptions(app, options);
  std::vector<std::string> args = JoinNegativePositions(argc, argv);
  // CLI11's parse for a vector takes the arguments from the back, so they are handed over in
  // reverse order.
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // Prints the help, version or error text. Help and version requests also arrive as exceptions
    // but with code 0, and stay successful; the library's other codes are folded into 2.
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitBadCommandLine;
  }
  // Separate from the parse above, so an exception during the run gives status 1 and not the
  // command-line status.
  try {
    return Run(options);
  } catch (const std::exception& e) {
    Fail(e.what());
    return kExitCannotRun;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing escapes: what the command line and the run do not catch (memory
  // running out while the options are set up) ends the program with a message.
  try {
    return Main(argc, argv);
  } catch (...) {
    // Writes a fixed text directly instead of calling Fail, whose std::string parameter could need
    // memory that has just run out.
    std::fputs("wendrel-sim: error: out of memory, or an error nothing else caught\n", stderr);
    return kExitCannotRun;
  }
}
