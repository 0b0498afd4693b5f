/*
 * Picks a title for each aircraft and tallies the picks in the import's report. Load comes first:
 * it fills the model map and, when a titles list is given, creates the chooser, whose presence
 * then decides the path Choose takes. TitleOf caches what Choose returns and hands every aircraft
 * to Count, which writes into the shared report. Finish sorts and trims those figures, so it runs
 * once, after the last TitleOf.
 */
#include "tools/import/model_assignment.h"

#include <algorithm>

#include "tools/import/title_list.h"

namespace fgimport {

bool ModelAssignment::Load(const std::string& modelMap, const std::string& titles,
                           const TrafficInput& traffic, std::string* failure) {
  if (!modelMap.empty()) {
    // A separate log lets a single bad line reject the whole map. The message quotes one line and
    // counts the rest, so three bad lines end in "(and 2 more lines)".
    IssueLog mapIssues(1);
    if (!map_.ReadFile(modelMap, &mapIssues) || !mapIssues.Empty()) {
      const Issue& first = mapIssues.Groups().begin()->second.examples.front();
      *failure = FormatSource(first.at) + ": " + first.text;
      if (mapIssues.Total() > 1)
        *failure += " (and " + std::to_string(mapIssues.Total() - 1) + " more lines)";
      return false;
    }
  }
  if (titles.empty()) return true;
  UsableTitles usable;
  if (!ReadUsableTitles(titles, kTitleLimit, &usable, &issues_, failure)) return false;
  std::set<std::string> codes;
  // Codes come from all the traffic read, so that the chooser can recognise these airlines in
  // titles and liveries.
  for (const FgAircraft& a : traffic.aircraft) codes.insert(Squeeze(a.airline));
  chooser_.emplace(usable.titles, codes);
  report_.titles = ImportReport::TitlesRead{usable.file,          usable.read, usable.titles.size(),
                                            usable.byteOrderMark, usable.crLf, chooser_->GenericTitle()};
  return true;
}

ModelAssignment::Chosen ModelAssignment::Choose(const FgAircraft& aircraft) {
  const std::size_t limit = kTitleLimit;
  const ModelKey key{aircraft.acType, aircraft.airline, aircraft.livery, aircraft.registration,
                     aircraft.model};
  const ModelMap::Match match = map_.Find(key);
  if (!chooser_) {
    return Chosen{FillTitle(match.title, key, limit),
                  match.covered ? MatchLevel::kModelMap : MatchLevel::kDefault};
  }
  if (match.rule) {
    const std::string filled = FillTitle(match.title, key, limit);
    if (const std::string* listed = chooser_->Listed(filled)) return Chosen{*listed, MatchLevel::kModelMap};
    // The insert succeeds only the first time, so the issue shows the title this rule gave its
    // first unlisted aircraft.
    if (rulesNotListed_.insert(match.rule).second) {
      issues_.Add("model-map-title", match.rule->at,
                  "gives \"" + filled + "\", which the titles list lacks; its aircraft are matched instead");
    }
  }
  const TitleChoice choice = chooser_->Choose(aircraft);
  return Chosen{*choice.title, choice.level};
}

std::string ModelAssignment::TitleOf(const FgAircraft& aircraft) {
  // Registration matters only to map rules; leaving it empty without them lets aircraft that
  // differ in nothing else here share one choice.
  const Key key{aircraft.acType,           aircraft.airline,
                aircraft.livery,           aircraft.model,
                aircraft.performanceClass, map_.Rules().empty() ? "" : aircraft.registration};
  auto it = chosen_.find(key);
  if (it == chosen_.end()) it = chosen_.emplace(key, Choose(aircraft)).first;
  // Counting stays outside the cache test, or aircraft served from the cache would be missing from
  // the report.
  Count(aircraft, it->second);
  return it->second.title;
}

void ModelAssignment::Count(const FgAircraft& aircraft, const Chosen& chosen) {
  const auto useKey = std::tuple{aircraft.acType, aircraft.airline, aircraft.livery};
  auto use = useOf_.find(useKey);
  if (use == useOf_.end()) {
    // The entry keeps the title and level of the first aircraft counted under this type, airline
    // and livery. Its index is stored, not its address, because the vector may move as it grows.
    report_.modelUses.push_back(
        {aircraft.acType, aircraft.airline, aircraft.livery, chosen.title, 0, chosen.level});
    use = useOf_.emplace(useKey, report_.modelUses.size() - 1).first;
  }
  ++report_.modelUses[use->second].aircraft;
  ++report_.byLevel[static_cast<std::size_t>(chosen.level)];
  // With a titles list, an aircraft matched by the chooser adds to neither covered nor default and
  // shows only in byLevel.
  if (chosen.level == MatchLevel::kModelMap) {
    ++report_.modelsCovered;
  } else if (!chooser_) {
    ++report_.modelsDefault;
    ++uncovered_[aircraft.acType + " " + aircraft.airline + " " + aircraft.livery];
  }
  ImportReport::TypeCoverage& type = types_[aircraft.acType];
  type.type = aircraft.acType;
  ++type.aircraft;
  ++type.byLevel[static_cast<std::size_t>(chosen.level)];
  // Relies on the levels running from best to worst: the right type in another airline's colours
  // is not below.
  if (chosen.level > MatchLevel::kType) ++type.belowType;
}

void ModelAssignment::Finish() {
  // Sorting makes the indexes in useOf_ stale, so nothing may be counted afterwards. Equal counts
  // stay in the order they were first met.
  std::stable_sort(report_.modelUses.begin(), report_.modelUses.end(),
                   [](const ImportReport::ModelUse& a, const ImportReport::ModelUse& b) {
                     return a.aircraft > b.aircraft;
                   });
  for (auto& [key, count] : uncovered_) report_.uncoveredModels.push_back({key, count});
  std::sort(report_.uncoveredModels.begin(), report_.uncoveredModels.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  if (!chooser_) return;
  for (auto& [name, coverage] : types_) {
    if (coverage.belowType > 0) report_.worstTypes.push_back(coverage);
  }
  std::sort(report_.worstTypes.begin(), report_.worstTypes.end(), [](const auto& a, const auto& b) {
    return a.belowType != b.belowType ? a.belowType > b.belowType : a.type < b.type;
  });
  // Cut only after sorting, so the ten kept are the worst.
  if (report_.worstTypes.size() > 10) report_.worstTypes.resize(10);
}

}  // namespace fgimport
