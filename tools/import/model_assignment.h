#pragma once

// The stage that gives each imported aircraft its model title: a rule of the
// user's model map where one matches; else, with a titles list, the title the
// chooser finds (model_chooser.h); else the default "{type} {airline}". With a
// list, a title not in it is never written: a map rule whose title the list
// lacks is named once and the aircraft matched instead. It counts what it
// chose for the report.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "tools/import/fg_traffic.h"
#include "tools/import/import_issues.h"
#include "tools/import/import_world.h"
#include "tools/import/model_chooser.h"
#include "tools/import/model_map.h"

namespace fgimport {

class ModelAssignment {
 public:
  ModelAssignment(ImportReport* report, IssueLog* issues) : report_(*report), issues_(*issues) {}

  // Reads the model map and the titles list (either path may be empty). False, with
  // `failure` naming the file (and line), when one cannot be used: nothing is imported.
  bool Load(const std::string& modelMap, const std::string& titles, const TrafficInput& traffic,
            std::string* failure);

  // The title of an aircraft, cut to the kTitleLimit the plug-in keeps; counted for the report.
  std::string TitleOf(const FgAircraft& aircraft);

  // Sorts the figures into the report.
  void Finish();

 private:
  struct Chosen {
    std::string title;
    MatchLevel level = MatchLevel::kDefault;
  };
  Chosen Choose(const FgAircraft& aircraft);
  void Count(const FgAircraft& aircraft, const Chosen& chosen);

  ImportReport& report_;
  IssueLog& issues_;
  ModelMap map_;
  std::optional<TitleChooser> chooser_;
  std::set<const ModelRule*> rulesNotListed_;
  using Key = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
  std::map<Key, Chosen> chosen_;
  std::map<std::tuple<std::string, std::string, std::string>, std::size_t> useOf_;  // index in modelUses
  std::map<std::string, std::size_t> uncovered_;
  std::map<std::string, ImportReport::TypeCoverage> types_;
};

}  // namespace fgimport
