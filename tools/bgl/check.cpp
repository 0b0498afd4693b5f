// wendrel-bgl check: what the plug-in will do with a data set that its
// designer would not expect, one line per finding.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "sim/host/model_list.h"
#include "tools/bgl/check_findings.h"
#include "tools/bgl/check_walk.h"
#include "tools/bgl/commands.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl/interrupted_write.h"
#include "tools/bgl/terminal.h"
#include "tools/cli_help/root_hint.h"

namespace bgl_cli {
namespace {

// Reads the options of the check command, loads the data set and reports what the checks find in
// it. AddCheckCommand binds the command line to a CheckRequest, and its callback hands that to
// RunCheck. The data set checks and the optional walk push their findings into one sink, which
// prints each at once and counts it by code. Findings go to standard output, while notes, totals
// and the per-airport lines of a text run go to standard error. The count decides both the JSON
// punctuation and the exit status.
struct CheckRequest {
  std::string root;
  bool json = false;
  std::string models;  // a list of the simulator's model titles, one a line
  bool walk = false;   // the plug-in's walk over the taxi paths as well
  // Only jumpMetres is set from the command line; the other limits keep their defaults.
  WalkLimits walkLimits;
};

// The titles of a model list, read as wendrel-sim --models reads them.
bool ReadTitles(const std::string& path, std::set<std::string>* titles) {
  // Read into a local list first, so titles stays untouched when the file cannot be read. The set
  // then folds repeated titles into one.
  sim::ModelList list;
  if (!sim::ReadModelList(path, &list)) return false;
  for (const sim::ListedTitle& title : list.titles) titles->insert(title.text);
  return true;
}

// "3 findings in ROOT: 2 no-arrival-path, 1 unknown-aircraft"
std::string Totals(std::size_t count, const std::map<std::string, std::size_t>& byCode,
                   const std::string& root) {
  std::string text = std::to_string(count) + (count == 1 ? " finding" : " findings") + " in " + root;
  // The colon goes before the first code and a comma before each later one. With no codes the text
  // ends after the root, as in "0 findings in ROOT".
  const char* separator = ": ";
  for (const auto& [code, codeCount] : byCode) {
    text += separator + std::to_string(codeCount) + " " + code;
    separator = ", ";
  }
  return text;
}

// The ordered JSON type writes members in the order they are assigned, here path, status,
// messages.
nlohmann::ordered_json FileJson(const FileLoad& load) {
  nlohmann::ordered_json file;
  file["path"] = load.path;
  file["status"] = load.report.status;
  file["messages"] = load.messages;
  return file;
}

nlohmann::ordered_json FindingJson(const Finding& f) {
  return {
      {"code", f.code}, {"file", f.file}, {"record", f.record}, {"problem", f.problem}, {"effect", f.effect}};
}

// A finding's JSON object, filled again for every finding: its members stay
// and only their texts change, so that a data set of a million findings does
// not build a million objects.
class FindingJsonText {
 public:
  // The object is built first from an empty finding, so that all five members exist as strings
  // before the references are bound to them. A copy of this class would still refer to the strings
  // of the one it was copied from.
  FindingJsonText()
      : object_(FindingJson(Finding{})),
        code_(Text("code")),
        file_(Text("file")),
        record_(Text("record")),
        problem_(Text("problem")),
        effect_(Text("effect")) {}

  // Takes the finding's texts and returns the shared object, which holds them only until the next
  // call; dump or copy it before then.
  nlohmann::ordered_json& Of(Finding&& f) {
    code_ = std::move(f.code);
    file_ = std::move(f.file);
    record_ = std::move(f.record);
    problem_ = std::move(f.problem);
    effect_ = std::move(f.effect);
    return object_;
  }

 private:
  // The key must be one that FindingJson writes. Another key would be inserted as null, get_ref
  // would throw, and the insertion could move the members that earlier references point to.
  std::string& Text(const char* key) { return object_[key].get_ref<std::string&>(); }

  // Must stay declared above the references: members are initialised in declaration order, and
  // Text reads this object.
  nlohmann::ordered_json object_;
  std::string& code_;
  std::string& file_;
  std::string& record_;
  std::string& problem_;
  std::string& effect_;
};

nlohmann::ordered_json AirportJson(const walk::AirportFigures& a) {
  using walk::Metres;
  nlohmann::ordered_json airport;
  airport["icao"] = a.icao;
  airport["arrivalPaths"] = a.arrivals;
  airport["departurePaths"] = a.departures;
  airport["standMissMedianMetres"] = Metres(a.MedianStandMissFt());
  // The last miss is taken as the worst, which relies on ascending order. An airport without any
  // recorded miss reports 0, since back() on an empty vector is undefined.
  airport["standMissWorstMetres"] = a.standMissFt.empty() ? 0.0 : Metres(a.standMissFt.back());
  airport["rebuildJumpWorstMetres"] = Metres(a.worstJumpFt);
  airport["pathsJumpingOver30Metres"] = a.jumpsOver30m;
  airport["rollOffCentreWorstMetres"] = Metres(a.worstRollOffCentreFt);
  airport["liftOffPastRollEndWorstMetres"] = Metres(a.worstLiftOffPastEndFt);
  return airport;
}

// Names and titles come from file bytes that need not be UTF-8. The replace handler puts a
// replacement character for bad bytes, where the default one would throw in the middle of the
// output. An indent of -1 gives a single line.
std::string Dumped(const nlohmann::ordered_json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Findings go out as they are found, so a large data set's are never all held.
int RunCheck(const CheckRequest& request) {
  CheckOptions options;
  // Without a model list knownTitles stays unset and the title check is skipped. A list that reads
  // but holds no titles still sets it, so every aircraft title becomes a finding.
  if (!request.models.empty()) {
    std::set<std::string> titles;
    if (!ReadTitles(request.models, &titles)) {
      std::cerr << "wendrel-bgl check: cannot read the model list " << request.models << "\n";
      return kExitFailure;
    }
    options.knownTitles = std::move(titles);
  }
  // Comes before the load, so that the load sees the folder as this call leaves it.
  EndInterruptedWrites(request.root, "check");
  const DataSetLoad set = LoadDataSet(request.root);
  // The files are findings all the same; this says where they may be.
  if (const std::string note = cli_help::MissingDatabaseNote(request.root); !note.empty())
    std::cerr << "wendrel-bgl check: " << note << "\n";
  options.progress = !request.json && StderrIsTerminal();
  std::map<std::string, std::size_t> byCode;
  std::size_t count = 0;
  if (request.json) {
    nlohmann::ordered_json head;
    head["root"] = request.root;
    head["traffic"] = FileJson(set.traffic);
    head["taxi"] = FileJson(set.taxi);
    const std::string text = Dumped(head, 2);
    // The indented dump ends in a line break and a closing brace. Cutting those two characters
    // leaves the object open, so that the findings can be streamed into it as an array.
    std::cout << text.substr(0, text.size() - 2) << ",\n  \"findings\": [";
  }
  FindingJsonText findingJson;
  const FindingSink sink = [&](Finding&& finding) {
    // Counted before the JSON branch below moves the texts out of the finding.
    ++byCode[finding.code];
    if (request.json) {
      // count is still 0 for the first finding, which therefore gets no comma before it; it is
      // raised only after printing.
      std::cout << (count == 0 ? "\n    " : ",\n    ") << Dumped(findingJson.Of(std::move(finding)), -1);
    } else {
      std::cout << FindingLine(finding) << "\n";
    }
    ++count;
  };
  CheckDataSet(set, options, sink);
  DataSetWalk walked;
  // Uses the same sink, so walk findings follow the others in the same array and the same totals.
  // Without --walk the result stays empty.
  if (request.walk) walked = CheckWalk(set, request.walkLimits, options.progress, sink);
  if (request.json) {
    nlohmann::ordered_json totals(byCode);
    // With no findings the array closes on its own line as []; otherwise the bracket goes on a new
    // line.
    std::cout << (count == 0 ? "]" : "\n  ]");
    if (request.walk) {
      nlohmann::ordered_json airports = nlohmann::ordered_json::array();
      for (const walk::AirportFigures& a : walked.airports) airports.push_back(AirportJson(a));
      std::cout << ",\n  \"walk\": " << Dumped(airports, -1);
    }
    // The last brace closes the object left open when the head was written.
    std::cout << ",\n  \"totals\": " << Dumped(totals, -1) << ",\n  \"count\": " << count << "\n}\n";
  }
  // Puts the findings out before the summary lines, which then come last where both streams share
  // a terminal.
  std::cout.flush();
  if (request.walk && !request.json) {
    for (const walk::AirportFigures& a : walked.airports) std::cerr << AirportFiguresLine(a) << "\n";
  }
  std::cerr << "wendrel-bgl check: " << Totals(count, byCode, request.root) << "\n";
  return count == 0 ? kExitDone : kExitFailure;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& exitCode) {
  // The options write into this request and the callback reads it during parsing, after this
  // function has returned. The callback's copy of the pointer keeps it alive; exitCode is held by
  // reference and must outlive the parse too.
  auto request = std::make_shared<CheckRequest>();
  CLI::App* check = app.add_subcommand("check", "Lint a data set the way the plug-in will see it");
  check
      ->add_option("ROOT", request->root,
                   "Data set folder holding database/traffic.bgl and database/taxipark.bgl")
      ->required();
  check->add_flag("--json", request->json, "Write the findings as one JSON object");
  check
      ->add_option("--models", request->models,
                   "The model titles the simulator has, one a line: aircraft of other titles are findings")
      ->type_name("FILE");
  CLI::Option* walkFlag =
      check->add_flag("--walk", request->walk,
                      "Also walk every taxi path as the plug-in steps it and list the paths it does not fit");
  check
      ->add_option("--jump-limit", request->walkLimits.jumpMetres,
                   "With --walk: the largest rebuild jump that is no finding (default 5)")
      ->type_name("METRES")
      ->check(
          [](const std::string& text) -> std::string {
            char* end = nullptr;
            const double metres = std::strtod(text.c_str(), &end);
            // An empty text means the value is accepted. "5m" fails because strtod stops at the m,
            // an empty value because nothing was read, and "inf", "nan" or an overflowing number
            // because it is not finite.
            if (end != text.c_str() && *end == '\0' && std::isfinite(metres) && metres > 0) return "";
            return "a distance in metres above 0, got \"" + text + "\"";
          },
          "METRES")
      ->needs(walkFlag);
  check->footer(
      "One line per finding: the file, the record it concerns, the problem, and what the user will\n"
      "see in the simulator, with a short code in brackets; the number of findings of each code goes\n"
      "to standard error at the end. Findings: files that cannot be read [not-opened, read-error],\n"
      "a traffic.bgl and a taxipark.bgl from two different writes [mixed-pair],\n"
      "record sizes with a remainder [size-remainder], duplicate airport codes, aircraft ids, plan ids\n"
      "and cells [duplicate-*], titles longer than 100 characters [long-title], titles not in the\n"
      "--models list [unknown-title], plans naming an\n"
      "aircraft that is not in the file [unknown-aircraft], period codes 8 to 15 [period-code], legs\n"
      "to airports that are not in the file [unknown-airport] or differ from it in case\n"
      "[airport-case], legs without an arrival or departure taxi path for their airport and flight\n"
      "number [no-arrival-path, no-departure-path], legs whose cruise ends more than 120 s before or\n"
      "after their scheduled arrival [arrival-after-cruise, arrival-before-cruise], cell entries\n"
      "naming missing plans [missing-plan] or whose window start selects no leg [no-leg], and two\n"
      "windows of one plan that hold the same second [overlapping-windows].\n"
      "--walk runs the plug-in's own ground sequences over a simulated host for every taxi path\n"
      "the plug-in takes (each distinct path once), at 60 frames a second and at 1 s steps, from\n"
      "an on-time touchdown or departure, and its placement after a rebuild at every whole second\n"
      "of the taxi. Findings: an arrival that stops more than 1 m from the end of its last node\n"
      "[stand-miss], a rebuild that places the aircraft more than --jump-limit metres from where\n"
      "the walk has it [rebuild-jump], a take-off roll (the first node of kind 30) that begins more\n"
      "than 3 m off that node's line [roll-off-centre], a walk that never ends [walk-unended].\n"
      "Then one line per airport on standard error (a \"walk\" member with --json): the arrivals'\n"
      "distance from the stand (median, worst), the worst rebuild jump and how many paths jump\n"
      "over 30 m, the worst roll start off the centre line and lift-off past the roll node's end.\n"
      "On a terminal a progress line shows while a large data set is checked.\n"
      "Exit status: 0 clean, 1 findings (a file that cannot be read is one), 2 a wrong command line.");
  check->callback([request, &exitCode] { exitCode = RunCheck(*request); });
}

}  // namespace bgl_cli
