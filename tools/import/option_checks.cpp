/*
 * Checks airline, airport and runway options against the day's traffic and the airport data, and
 * words the complaint for the user. Each check returns a message for the first problem it finds,
 * or an empty string. Messages offer near names or list the choices, so that a mistyped value can
 * be corrected from the text alone. CheckRunways goes from the syntax to the number of runways,
 * the names of their ends and finally crossings, each step building on the ones before.
 */
#include "tools/import/option_checks.h"

#include <fmt/format.h>

#include <algorithm>

#include "tools/cli_help/nearest_names.h"
#include "tools/import/runway_configuration.h"

namespace fgimport {

namespace {

constexpr std::size_t kListed = 12;  // values listed when none is near the one asked for

// "A, B, C" for the first few, "... and N more" for the rest.
std::string Listed(const std::vector<std::string>& names) {
  // The minimum keeps the end iterator inside a short list. With 13 names, twelve are shown,
  // followed by " and 1 more".
  std::vector<std::string> first(
      names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(kListed, names.size())));
  std::string text = cli_help::JoinNames(first);
  if (names.size() > kListed) text += " and " + std::to_string(names.size() - kListed) + " more";
  return text;
}

// "; nearest: A, B" for the names near the one wanted, else "".
std::string NearestText(const std::string& wanted, const std::vector<std::string>& names) {
  // Says nothing when no name is near, because the messages that use it go on to list the choices
  // themselves.
  const std::vector<std::string> nearest = cli_help::NearestNames(wanted, names);
  return nearest.empty() ? std::string() : "; nearest: " + cli_help::JoinNames(nearest);
}

// "; nearest: A, B" or, with nothing near, "; none of the N WHAT is near it".
std::string Nearest(const std::string& wanted, const std::vector<std::string>& names,
                    const std::string& what) {
  const std::vector<std::string> nearest = cli_help::NearestNames(wanted, names);
  if (!nearest.empty()) return "; nearest: " + cli_help::JoinNames(nearest);
  // Gives only the count, since a full list of airports would be too long to print.
  return "; none of its " + std::to_string(names.size()) + " " + what + " is near it";
}

}  // namespace

std::string CheckAirlines(const std::set<std::string>& asked, const std::set<std::string>& ofTheDay,
                          const std::string& dayName) {
  // The set is sorted, so the airlines are listed in order of code.
  const std::vector<std::string> airlines(ofTheDay.begin(), ofTheDay.end());
  for (const std::string& code : asked) {
    if (ofTheDay.count(code)) continue;
    return fmt::format(
        "--airline {0}: no flight on {1} is of airline {0}{2}; the airlines that fly that day ({3}): {4}",
        code, dayName, NearestText(code, airlines), airlines.size(), Listed(airlines));
  }
  return "";
}

// `value` is what the user typed and `code` the airport within it, which can differ: "--runway",
// "EDDF=25C" and "EDDF" give "--runway EDDF=25C: no airport EDDF in ...".
std::string CheckAirportCode(const std::string& option, const std::string& value, const std::string& code,
                             const AptData& apt, const std::string& aptPath) {
  for (const std::string& known : apt.codes) {
    if (known == code) return "";
  }
  return option + " " + value + ": no airport " + code + " in " + aptPath +
         Nearest(code, apt.codes, "airports");
}

std::string CheckRunways(const std::map<std::string, std::string>& runways,
                         const std::map<std::string, const AptAirport*>& airports, const AptData& apt,
                         const std::string& aptPath) {
  for (const auto& [code, value] : runways) {
    const std::string option = fmt::format("--runway {}={}", code, value);
    auto airport = airports.find(code);
    if (airport == airports.end())
      return CheckAirportCode("--runway", fmt::format("{}={}", code, value), code, apt, aptPath);
    const std::optional<NamedRunways> named = ParseNamedRunways(value);
    if (!named) return option + ": wants END or LANDING[,LANDING]/TAKEOFF[,TAKEOFF]";
    // The limit holds for each side separately, so landing and take-off may each name that many.
    if (named->landing.size() > std::size_t{kMaxRunwaysASide} ||
        named->takeoff.size() > std::size_t{kMaxRunwaysASide}) {
      return fmt::format("{}: at most {} landing and {} take-off runways", option, kMaxRunwaysASide,
                         kMaxRunwaysASide);
    }
    // Both ends of each runway count, as a user may name either; the list serves the lookup as
    // well as the suggestions.
    std::vector<std::string> ends;
    for (const AptRunway& runway : airport->second->runways) {
      for (const AptRunwayEnd& e : runway.ends) ends.push_back(e.name);
    }
    if (ends.empty()) return fmt::format("{}: {} has no runway in {}", option, code, aptPath);
    // The runways named, each once, with the end it was named by.
    std::vector<std::pair<const AptRunway*, std::string>> picked;
    // Landing comes first, so a runway named on both sides is reported by its landing end.
    for (const auto* side : {&named->landing, &named->takeoff}) {
      for (const std::string& end : *side) {
        if (std::find(ends.begin(), ends.end(), end) == ends.end()) {
          return fmt::format("{}: {} has no runway end {}{}; its ends: {}", option, code, end,
                             NearestText(end, ends), cli_help::JoinNames(ends));
        }
        for (const AptRunway& runway : airport->second->runways) {
          if (runway.ends[0].name != end && runway.ends[1].name != end) continue;
          // Compared by runway, not by end name: opposite ends such as 07L and 25R are one strip,
          // picked once under the first name given. Picked twice, it would be tested for crossing
          // itself.
          const bool seen =
              std::any_of(picked.begin(), picked.end(), [&](const auto& r) { return r.first == &runway; });
          if (!seen) picked.emplace_back(&runway, end);
          break;
        }
      }
    }
    // Guards the front() below, which needs at least one runway.
    if (picked.empty()) continue;
    // All the runways are projected into one local frame, placed at an end of the first one
    // picked, so that their positions can be compared.
    const AptRunwayEnd& origin = picked.front().first->ends[0];
    const LocalFrame frame(origin.latitudeDeg, origin.longitudeDeg);
    for (std::size_t i = 0; i < picked.size(); ++i) {
      // Starting at i + 1 tests each pair once and no runway against itself.
      for (std::size_t j = i + 1; j < picked.size(); ++j) {
        if (!RunwaysCross(RunwayUseOf(*picked[i].first, 0, frame), RunwayUseOf(*picked[j].first, 0, frame))) {
          continue;
        }
        return fmt::format("{}: at {} runways {} and {} cross; name runways that do not", option, code,
                           picked[i].second, picked[j].second);
      }
    }
  }
  return "";
}

}  // namespace fgimport
