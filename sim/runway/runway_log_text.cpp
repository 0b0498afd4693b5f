/*
 * Renders a run as text that can be read by eye or split on spaces. RunwayLogText writes a '#'
 * header, partly from the same constants that the grouping and spacing code uses, then takes the
 * records RunwayUses computes and hands those of the wanted airports to WriteUse. Gaps and busiest
 * hours point to movements by index, so the uses must come from the same watch that is passed
 * along with them.
 */
#include "sim/runway/runway_log_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "sim/host/sim_host.h"
#include "sim/picture/safe_text.h"
#include "sim/runway/runway_use.h"

namespace sim {
namespace {

// The column order has to match what WriteUse prints. The spacing columns are missing here because
// they depend on kSpacingSeconds; RunwayLogText writes them between this text and kBusiestColumns.
const char* kColumns =
    "# runway AIRPORT RUNWAY HEADING TOUCHDOWNS ROLLS LIFT-OFFS\n"
    "#   HEADING in true degrees; flown movements counted; RUNWAY ? (HEADING -): on none of them\n"
    "# movement AIRPORT RUNWAY TIME TAIL EVENT HOW\n"
    "#   TIME of the host's clock; EVENT touchdown, roll or lift-off; HOW flown, or placed by the\n"
    "#   plug-in part-way in the frame that made the object (a rebuild): not counted below\n"
    "# gap AIRPORT RUNWAY PAIR SECONDS TIME TAIL TIME TAIL\n"
    "#   the smallest between flown touchdowns (PAIR touchdown-touchdown), rolls (roll-roll), or a\n"
    "#   touchdown and a roll either way (touchdown-roll); none when fewer than two\n";
const char* kBusiestColumns =
    "# busiest AIRPORT RUNWAY WHAT COUNT FROM LANDINGS TAKE-OFFS\n"
    "#   the 3600 s from FROM with the most flown touchdowns (WHAT landings), rolls (take-offs) or both\n";

// One word: text from the data shown safe, a space written as \x20 as other characters are escaped.
std::string Word(const std::string& text) {
  // An empty field would shift the columns after it, so it becomes a dash.
  if (text.empty()) return "-";
  std::string word;
  for (char c : SafeText(text)) {
    if (c == ' ') {
      word += "\\x20";
    } else {
      word += c;
    }
  }
  return word;
}

// Whole values print without decimals, others with one: 90 gives "90" and 12.5 gives "12.5". The
// tolerance absorbs rounding left from multiplying frames by the step.
std::string Seconds(double seconds) {
  char text[32];
  if (std::fabs(seconds - std::round(seconds)) < 1e-9) {
    std::snprintf(text, sizeof text, "%.0f", seconds);
  } else {
    std::snprintf(text, sizeof text, "%.1f", seconds);
  }
  return text;
}

// An empty list asks for every airport. This form of std::equal also compares lengths, so a prefix
// of a code does not match, and the casts keep toupper defined for negative char values.
bool Asked(const std::vector<std::string>& airports, const std::string& icao) {
  if (airports.empty()) return true;
  return std::any_of(airports.begin(), airports.end(), [&](const std::string& a) {
    return std::equal(a.begin(), a.end(), icao.begin(), icao.end(), [](char x, char y) {
      return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
  });
}

void WriteUse(const RunwayWatch& watch, const RunwayUse& use, std::ostream& out) {
  const std::vector<Movement>& all = watch.Movements();
  const std::string where =
      Word(use.icao) + " " + (use.runway == kNoRunway ? std::string("?") : watch.Runways()[use.runway].label);
  // kNoRunway is the largest size_t and no index, so it is tested before Runways() is indexed.
  char heading[16] = "-";
  if (use.runway != kNoRunway)
    std::snprintf(heading, sizeof heading, "%.1f", watch.Runways()[use.runway].headingDeg);
  out << "runway " << where << " " << heading << " " << use.touchdowns << " " << use.rolls << " "
      << use.liftOffs << "\n";
  // Placed movements are listed too, so there can be more lines here than the totals above add up
  // to.
  for (std::size_t i : use.movements) {
    const Movement& m = all[i];
    out << "movement " << where << " " << FormatClock(m.clock) << " " << Word(m.tail) << " "
        << MovementName(m.kind) << " " << (m.placed ? "placed" : "flown") << "\n";
  }
  for (GapKind kind : kAllGapKinds) {
    const Spacing& spacing = use.spacing[static_cast<std::size_t>(kind)];
    // Without a pair neither a gap nor a spacing line is written, so a PAIRS count of 0 does not
    // appear.
    if (!spacing.smallest) continue;
    const Gap& gap = *spacing.smallest;
    const Movement &a = all[gap.first], &b = all[gap.second];
    out << "gap " << where << " " << GapName(kind) << " " << Seconds(gap.seconds) << " "
        << FormatClock(a.clock) << " " << Word(a.tail) << " " << FormatClock(b.clock) << " " << Word(b.tail)
        << "\n";
    out << "spacing " << where << " " << GapName(kind) << " " << spacing.pairs;
    for (int below : spacing.below) out << " " << below;
    out << "\n";
  }
  for (HourKind kind : kAllHourKinds) {
    const auto& hour = use.busiest[static_cast<std::size_t>(kind)];
    if (!hour) continue;
    // Must choose as Busiest does, or the count shown is not the one that won: an hour with 5
    // landings and 7 take-offs prints 7 for take-offs and 12 for both.
    const int count = kind == HourKind::kLandings   ? hour->landings
                      : kind == HourKind::kTakeOffs ? hour->takeOffs
                                                    : hour->landings + hour->takeOffs;
    out << "busiest " << where << " " << HourName(kind) << " " << count << " "
        << FormatClock(all[hour->from].clock) << " " << hour->landings << " " << hour->takeOffs << "\n";
  }
}

}  // namespace

std::string RunwayLogText(const RunwayWatch& watch, const std::vector<std::string>& airports) {
  std::ostringstream out;
  out << "# wendrel-sim runway log: " << watch.Frames() << " frames " << Seconds(watch.StepSeconds())
      << " s apart from " << FormatClock(watch.FirstClock()) << "\n";
  // Which lines make a runway: docs/runway-log.md.
  out << "# Runways are told from the data set's taxi paths: the landing roll of each arrival path and\n"
         "# the take-off roll of each departure path; lines within "
      << kSameHeadingDeg << " degrees of one heading and " << kSameRunwayFt
      << " ft across it\n"
         "# are one runway, named by the number of its true heading (it may differ by one from the\n"
         "# published number), with L, C, R left to right for runways of one number.\n"
      << kColumns << "# spacing AIRPORT RUNWAY PAIR PAIRS";
  // One column per threshold, in the order in which WriteUse prints Spacing::below.
  for (double below : kSpacingSeconds) out << " BELOW_" << below;
  out << "\n#   of that PAIR: the pairs of flown movements next to each other, and how many are less than";
  for (double below : kSpacingSeconds) out << " " << below;
  out << " s apart\n" << kBusiestColumns;
  for (const RunwayUse& use : RunwayUses(watch)) {
    if (Asked(airports, use.icao)) WriteUse(watch, use, out);
  }
  return out.str();
}

}  // namespace sim
