#pragma once

// The model map: which model title the simulator shows for an aircraft of a
// type, airline and livery. A plain text file a user edits for the models
// they have installed, one rule a line:
//
//   TYPE AIRLINE LIVERY "TITLE"      # '*' matches anything
//
// The most specific rule wins (fewest '*'; among equals the first). The title
// may name {type}, {airline}, {livery}, {registration} and {model} (the
// FlightGear model path), filled in from the aircraft. A title that names
// nothing the simulator knows shows no aircraft, so `import` lists the
// aircraft that only the catch-all rule (or the built-in default) covers.

#include <istream>
#include <string>
#include <vector>

#include "tools/import/import_issues.h"

namespace fgimport {

struct ModelRule {
  SourceRef at;
  std::string type, airline, livery;  // "*" for any
  std::string title;                  // may hold {placeholders}
  int Wildcards() const;
};

// The rule used when the map has none that matches: "{type} {airline}".
ModelRule DefaultModelRule();

struct ModelKey {
  std::string type, airline, livery, registration, model;
};

class ModelMap {
 public:
  // Reads rules; lines that cannot be read are reported ("model-map") and skipped (the
  // import stops on any: ModelAssignment::Load).
  void Read(std::istream& in, const std::string& fileName, IssueLog* issues);
  bool ReadFile(const std::string& path, IssueLog* issues);
  void Add(const ModelRule& rule) { rules_.push_back(rule); }

  struct Match {
    std::string title;
    const ModelRule* rule = nullptr;  // null: the built-in default
    bool covered = false;             // a rule more specific than '* * *' matched
  };
  Match Find(const ModelKey& key) const;
  const std::vector<ModelRule>& Rules() const { return rules_; }

 private:
  std::vector<ModelRule> rules_;
};

// The title with the placeholders filled in, blanks collapsed, cut to `limit` characters.
std::string FillTitle(const std::string& pattern, const ModelKey& key, std::size_t limit);

}  // namespace fgimport
