/*
 * Goes through a schedule and appends an error, with the source line of the record to blame, for
 * the problems it finds. ValidateSchedule is the way in: it runs the airport, aircraft, plan and
 * path checks in that order, all writing to the caller's one list. The plan and path checks share
 * a lookup of airports by folded code and the object that words unknown-airport messages. A plan
 * reaches the circuit check after its period, its number of legs and its airports have proved
 * usable, because that check relies on them.
 */
#include "tools/bgl/schedule_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "data/schedule_time.h"
#include "diag/clock_text.h"
#include "motion/angles.h"
#include "tools/bgl/path_segment.h"
#include "tools/bgl_writer/bgl_writer.h"
#include "tools/cli_help/nearest_names.h"

using namespace wt;

namespace schedule {
namespace {

// The bounds shut out the space, control characters and DEL. Bytes beyond ASCII fail too, whether
// char is signed (negative, so below the space) or unsigned (above '~').
bool PlainCode(const std::string& code) {
  if (code.empty() || code.size() > kIcaoFieldBytes) return false;
  for (char c : code) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string LineText(const SourceLine& at) { return std::to_string(at.line); }

// "unknown airport 'LOWX'" with the nearest codes the schedule defines, worked
// out for the first few codes unknown only (a schedule naming thousands is
// not slowed down; their errors name the code alone).
class UnknownAirportText {
 public:
  explicit UnknownAirportText(const std::vector<Airport>& airports) {
    codes_.reserve(airports.size());
    for (const Airport& airport : airports) codes_.push_back(airport.icao);
  }

  std::string operator()(const std::string& code) {
    std::string text = "unknown airport '" + code + "'";
    // The key is the code as spelled, so "lowx" and "LOWX" take two places. A code met again finds
    // its text here without a new search, even once the places are used up.
    auto it = hints_.find(code);
    if (it == hints_.end()) {
      // The size is tested before the insert: the 20th distinct code still gets a hint, the 21st
      // gets the plain text.
      if (hints_.size() >= kHintedCodes) return text;
      it = hints_.emplace(code, Hint(code)).first;
    }
    return text + it->second;
  }

 private:
  static constexpr std::size_t kHintedCodes = 20;

  std::string Hint(const std::string& code) const {
    const std::vector<std::string> nearest = cli_help::NearestNames(code, codes_);
    if (!nearest.empty()) return "; the nearest the schedule defines: " + cli_help::JoinNames(nearest);
    return "; none of the " + std::to_string(codes_.size()) + " airports the schedule defines is near it";
  }

  std::vector<std::string> codes_;
  std::unordered_map<std::string, std::string> hints_;
};

void CheckAirports(const Schedule& schedule, std::vector<Error>* errors) {
  std::unordered_map<std::string, const Airport*> seen;
  for (const Airport& airport : schedule.airports) {
    if (!PlainCode(airport.icao)) {
      errors->push_back(
          Error{airport.at, "airport code '" + airport.icao + "' is not 1 to 4 printable characters"});
      // A bad code stays out of the duplicate test, so two records with the same bad code give two
      // errors about the code and none about a duplicate.
      continue;
    }
    // emplace leaves an existing entry alone, so a third definition is reported against the first,
    // not the second.
    auto [it, fresh] = seen.emplace(FoldedCode(airport.icao), &airport);
    if (!fresh) {
      const std::string spelling = it->second->icao == airport.icao
                                       ? ""
                                       : " as '" + it->second->icao + "' (letter case does not count)";
      errors->push_back(Error{airport.at, "airport '" + airport.icao + "' is already defined" + spelling +
                                              " at line " + LineText(it->second->at)});
    }
  }
}

void CheckAircraft(const Schedule& schedule, std::vector<Error>* errors) {
  std::unordered_map<uint32_t, const Aircraft*> seen;
  for (const Aircraft& a : schedule.aircraft) {
    if (a.title.empty() || a.title.size() > kMaxTitleLength) {
      errors->push_back(
          Error{a.at, "title must have 1 to " + std::to_string(kMaxTitleLength) + " characters"});
    } else if (a.title.find('\0') != std::string::npos) {
      // A std::string can carry a NUL in its middle and counts it in its size, so the length test
      // does not catch it.
      errors->push_back(Error{a.at, "title holds a NUL character"});
    }
    // 65534 + 1 still fits the reader's 16 bits as 65535; 65535 + 1 would wrap to 0.
    if (a.id > kMaxAircraftId) {
      errors->push_back(
          Error{a.at, "aircraft id " + std::to_string(a.id) + " is above " + std::to_string(kMaxAircraftId)});
    }
    if (a.cruiseKnots == 0 || a.cruiseKnots > 65535) {
      errors->push_back(Error{a.at, "cruise speed must be 1 to 65535 knots"});
    }
    // A record with a bad title, id or speed still takes part in the duplicate test, so one run
    // reports both problems.
    auto [it, fresh] = seen.emplace(a.id, &a);
    if (!fresh) {
      errors->push_back(Error{a.at, "aircraft " + std::to_string(a.id) + " is already defined at line " +
                                        LineText(it->second->at)});
    }
  }
}

// The circuit as the packed times will read: every time later than the one
// before it, and the whole circuit within one period. The leg whose time
// breaks the order is the one named.
void CheckCircuit(const Plan& plan, std::vector<Error>* errors) {
  // The cast relies on CheckPlans having turned away a period without a code, which comes back
  // negative. Taking the front leg below relies on its test for at least two legs.
  const auto code = static_cast<uint32_t>(PeriodCodeOfHours(plan.periodHours));
  const uint32_t period = PeriodSecondsOfCode(code);
  for (const Leg& leg : plan.legs) {
    for (uint32_t t : {leg.departSeconds, leg.arriveSeconds}) {
      // The period itself is already out of range: a 24-hour plan takes 0 to 86399. All legs are
      // tested before a gap is worked out, because the gap arithmetic expects times within one
      // period.
      if (t >= period) {
        errors->push_back(Error{leg.at, "time " + ClockText(t) + " is not within the plan's period of " +
                                            std::to_string(plan.periodHours) + " hours"});
        return;
      }
    }
  }
  // The packed step is 1/8192 of the period, about 10.5 s for 24 hours, so two written times a few
  // seconds apart can become equal and be refused below.
  auto packed = [code](uint32_t t) { return UnpackScheduleTime(PackScheduleTime(t, code)); };
  // Times are compared as the packed file holds them and shown as written.
  struct Step {
    const Leg* leg;
    bool arrival;
    uint32_t written;
    uint32_t previousWritten;
    uint64_t gap;  // seconds from the time before, forward around the period
  };
  std::vector<Step> steps;
  const uint32_t firstWritten = plan.legs.front().departSeconds;
  const uint32_t first = packed(firstWritten);
  uint32_t previous = first;
  uint32_t previousWritten = firstWritten;
  uint64_t elapsed = 0;
  const std::string periodText = std::to_string(plan.periodHours) + " hours";
  // Callers return straight after this, so the circuit check adds at most one error for a plan.
  auto fail = [&](const Leg& leg, const std::string& reason) {
    errors->push_back(Error{leg.at, "leg times do not close the circuit: " + reason});
  };
  for (std::size_t i = 0; i < plan.legs.size(); ++i) {
    const Leg& leg = plan.legs[i];
    for (int which = 0; which < 2; ++which) {
      if (i == 0 && which == 0) continue;  // the first departure starts the clock
      const bool arrival = which == 1;
      const uint32_t written = arrival ? leg.arriveSeconds : leg.departSeconds;
      const uint32_t t = packed(written);
      // Adding the period first keeps the unsigned difference from going below zero across the
      // period's end: from 23:00 (82800) to 01:00 (3600) in 24 hours gives 3600 + 86400 - 82800 =
      // 7200. Equal times give 0, not a whole period.
      const uint64_t gap = (t + uint64_t{period} - previous) % period;
      const std::string what = arrival ? "arrival " : "departure ";
      // A positioning leg may arrive as the next leg departs.
      const bool handOver = !arrival && i > 0 && plan.legs[i - 1].positioning;
      // The exception covers the departure after a positioning leg, not an arrival: a positioning
      // leg must itself still last at least one packed step.
      if (gap == 0 && !handOver) {
        return fail(leg, what + ClockText(written) +
                             (arrival ? " equals the departure" : " equals the previous arrival") +
                             " once packed into the period (times are stored to 1/8192 of it)");
      }
      // Stored before the total is tested, so that the time which breaks the limit can itself be
      // found as the backward jump.
      steps.push_back(Step{&leg, arrival, written, previousWritten, gap});
      elapsed += gap;
      const bool lastTime = arrival && i + 1 == plan.legs.size();
      // Arriving exactly at the first departure makes the total a full period, not 0. This is the
      // hand-over after a positioning leg, seen across the circuit's end, and it must come before
      // the two tests below, which would refuse it.
      if (lastTime && elapsed == period && leg.positioning) return;  // arrives as the first leg departs
      if (lastTime && elapsed == period) {
        return fail(leg, "the last arrival " + ClockText(written) +
                             " equals the first departure once packed into the period");
      }
      if (elapsed >= period) {
        // A time that jumps back (a gap of more than half the period) is the
        // likely mistake; otherwise the circuit is simply too long.
        const Step* back = nullptr;
        // Example for 24 hours: a departure at 10:00 and an arrival at 09:00 give a gap of 82800,
        // still under 86400. The next departure at 12:00 adds 10800, and the total of 93600 fails.
        // The search then names the 09:00 arrival instead of the 12:00 departure. A long gap alone
        // is no error: a stand of 14 hours passes if the circuit fits.
        for (const Step& step : steps) {
          if (step.gap * 2 > period && (back == nullptr || step.gap > back->gap)) back = &step;
        }
        if (back != nullptr) {
          return fail(*back->leg, std::string(back->arrival ? "arrival " : "departure ") +
                                      ClockText(back->written) + " comes before the time before it, " +
                                      ClockText(back->previousWritten) +
                                      ": the legs must run in order around the circuit within the plan's "
                                      "period of " +
                                      periodText);
        }
        std::string problem = what;
        problem += ClockText(written);
        problem += " runs past the first departure ";
        problem += ClockText(firstWritten);
        problem += ": the circuit takes longer than the plan's period of ";
        problem += periodText;
        return fail(leg, problem);
      }
      previous = t;
      previousWritten = written;
    }
  }
}

// The traffic file up to its cell schedules: its head, the airports, the
// aircraft and the plans; the plan that makes it too long is named.
void CheckTrafficLength(const Schedule& schedule, std::vector<Error>* errors) {
  // Summed in 64 bits, so that a total beyond the 32-bit limit can be compared with it instead of
  // wrapping round.
  uint64_t fileBytes = kFirstSectionOffset + 4 * kTrafficSectionHeaderBytes +
                       uint64_t{kAirportRecordBytes} * schedule.airports.size();
  for (const Aircraft& a : schedule.aircraft) fileBytes += bgl::AircraftRecordBytes(a.title.size());
  for (const Plan& plan : schedule.plans) {
    fileBytes += bgl::FlightPlanRecordBytes(plan.legs.size());
    // The total grows with the plans, so the first one over the limit is named and the count ends.
    // If the airports and aircraft alone exceed it, that is the first plan.
    if (fileBytes > kMaxFileBytes) {
      errors->push_back(Error{plan.at, "the traffic file would hold " + std::to_string(fileBytes) +
                                           " bytes up to this plan, more than the " +
                                           std::to_string(kMaxFileBytes) + " its 32-bit positions address"});
      return;
    }
  }
}

void CheckPlans(const Schedule& schedule, const AirportLookup& airports, UnknownAirportText& unknownAirport,
                std::vector<Error>* errors) {
  CheckTrafficLength(schedule, errors);
  std::unordered_map<uint32_t, const Aircraft*> aircraft;
  for (const Aircraft& a : schedule.aircraft) aircraft.emplace(a.id, &a);
  std::unordered_map<uint32_t, const Plan*> plans;
  plans.reserve(schedule.plans.size());
  for (const Plan& plan : schedule.plans) {
    auto [it, fresh] = plans.emplace(plan.planId, &plan);
    if (!fresh) {
      errors->push_back(Error{plan.at, "plan " + std::to_string(plan.planId) +
                                           " is already defined at line " + LineText(it->second->at)});
    }
    if (aircraft.count(plan.aircraftId) == 0) {
      errors->push_back(Error{plan.at, "unknown aircraft " + std::to_string(plan.aircraftId)});
    }
    if (plan.tailNumber.empty() || plan.tailNumber.size() > kMaxTailLength) {
      errors->push_back(Error{plan.at, "tail number '" + plan.tailNumber + "' must have 1 to 8 characters"});
    }
    if (PeriodCodeOfHours(plan.periodHours) < 0) {
      errors->push_back(Error{plan.at, "period of " + std::to_string(plan.periodHours) +
                                           " hours is not one of 1, 2, 4, 6, 8, 12, 24, 168"});
      // Without a valid period there is nothing to measure the leg times against; the plan's
      // percent and legs are not looked at in this run.
      continue;
    }
    if (plan.percent > 100) errors->push_back(Error{plan.at, "percent must be 0 to 100"});
    if (plan.legs.size() < 2) {
      errors->push_back(Error{plan.at, "a plan needs at least two legs: its legs form a closed circuit"});
      continue;
    }
    // all_of is true for an empty list, so the leg count has to be tested first for a plan without
    // legs to get the fitting message.
    if (std::all_of(plan.legs.begin(), plan.legs.end(), [](const Leg& leg) { return leg.positioning; })) {
      errors->push_back(Error{plan.at, "a plan needs a leg that is not a positioning leg"});
      continue;
    }
    if (plan.legs.size() > kMaxLegsPerPlan) {
      // The index equal to the limit is the first leg too many, here the 4097th.
      errors->push_back(Error{plan.legs[kMaxLegsPerPlan].at,
                              "more legs than fit: a plan holds at most " + std::to_string(kMaxLegsPerPlan)});
      continue;
    }
    bool legsKnown = true;
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
      const Leg& leg = plan.legs[i];
      // The circuit is closed, so the leg before the first is the last: with 3 legs, i = 0 gives
      // (0 + 3 - 1) % 3 = 2.
      const Leg& previous = plan.legs[(i + plan.legs.size() - 1) % plan.legs.size()];
      const auto to = airports.Find(leg.destination);
      // An unknown airport here is not reported at this leg: it is the previous leg's destination
      // and is reported there. Indexes are compared rather than codes, so a leg from "LSZH" to
      // "lszh" counts as flying to itself.
      const auto from = airports.Find(previous.destination);
      if (leg.flightLevel > kMaxFlightLevel || leg.flightNumber > kMaxFlightNumber) {
        errors->push_back(Error{leg.at, "flight level or flight number out of range"});
      }
      if (!to) {
        errors->push_back(Error{leg.at, unknownAirport(leg.destination)});
        legsKnown = false;
      } else if (from && *from == *to) {
        errors->push_back(Error{leg.at, "leg flies from " + previous.destination + " to itself"});
        legsKnown = false;
      }
    }
    // A flight level or number out of range does not hold this back, since the circuit check reads
    // just the times.
    if (legsKnown) CheckCircuit(plan, errors);
  }
}

// Whole feet, or the number as it is written when it is far beyond any length.
std::string FeetText(double feet) {
  // The bound keeps the cast within int64_t, where a larger double would be undefined behaviour.
  // The cast drops the fraction: 1234.9 shows as 1234.
  if (std::fabs(feet) < 1e15) return std::to_string(static_cast<int64_t>(feet));
  return fmt::format("{:g}", feet);
}

LatLon PointOf(double latitudeDeg, double longitudeDeg) {
  return LatLon{latitudeDeg * angles::kDegreesToRadians, longitudeDeg * angles::kDegreesToRadians};
}

// A node's heading and segment as the compiler writes them: given, or worked
// out from the segment's two points.
void CheckNodes(const Path& path, std::vector<Error>* errors) {
  // The first node's segment starts at the path's reference point.
  LatLon from = PointOf(path.latitudeDeg, path.longitudeDeg);
  for (const Node& node : path.nodes) {
    const LatLon to = PointOf(node.latitudeDeg, node.longitudeDeg);
    // Written as a negated "within" test so that NaN, which fails every comparison, is refused
    // too; the length test below does the same.
    if (node.headingDeg && !(std::fabs(*node.headingDeg) <= kMaxHeadingDegrees)) {
      errors->push_back(Error{node.at, "heading is not within +-360 degrees"});
    }
    const double length = node.lengthFt ? *node.lengthFt : PathSegmentShape(from, to).lengthFt;
    if (!(length >= 0.0 && length <= kMaxSegmentFeet)) {
      errors->push_back(
          Error{node.at,
                std::string(node.lengthFt ? "length " : "the segment from the point before is ") +
                    (std::isfinite(length) ? FeetText(length) + " ft" : std::string("not a number of feet")) +
                    ": a node's segment is 0 to " + FeetText(kMaxSegmentFeet) + " ft (10 nm) long"});
    }
    // The next segment starts at this node's point even when this node's length was given or
    // refused.
    from = to;
  }
}

void CheckPaths(const Schedule& schedule, const AirportLookup& airports, UnknownAirportText& unknownAirport,
                std::vector<Error>* errors) {
  // The taxi path file so far, to find the path that makes it too long.
  uint64_t fileBytes = kFirstSectionOffset + kTaxiSectionHeaderBytes;
  // Keeps the length error to one for the file while the loop goes on, since the later paths still
  // need their other checks.
  bool tooLong = false;
  for (const Path& path : schedule.paths) {
    if (!airports.Find(path.icao)) errors->push_back(Error{path.at, unknownAirport(path.icao)});
    if (path.nodes.empty()) errors->push_back(Error{path.at, "a path needs at least one node"});
    if (path.nodes.size() > kMaxNodesPerPath) {
      errors->push_back(Error{path.nodes[kMaxNodesPerPath].at, "more nodes than a path may have: at most " +
                                                                   std::to_string(kMaxNodesPerPath)});
    }
    CheckNodes(path, errors);
    // A path with three flight numbers counts three times; one with none adds nothing and gets its
    // own error below.
    fileBytes += bgl::TaxiPathRecordBytes(path.nodes.size()) * path.flightNumbers.size();
    if (!tooLong && fileBytes > kMaxFileBytes) {
      tooLong = true;
      errors->push_back(Error{path.at, "the taxi path file would hold " + std::to_string(fileBytes) +
                                           " bytes up to this path, more than the " +
                                           std::to_string(kMaxFileBytes) +
                                           " its 32-bit positions address (a path is written once for each "
                                           "flight number)"});
    }
    if (path.flightNumbers.empty()) errors->push_back(Error{path.at, "a path needs a flight number"});
    for (uint32_t flight : path.flightNumbers) {
      if (flight > kMaxFlightNumber) {
        errors->push_back(Error{path.at, "flight number " + std::to_string(flight) + " is above " +
                                             std::to_string(kMaxFlightNumber)});
        // One flight number out of range is enough to report; the rest of the path's list is
        // skipped.
        break;
      }
    }
    if (path.code != 'A' && path.code != 'a' && path.code != 'D' && path.code != 'd') {
      errors->push_back(Error{path.at, "path code is not A, a, D or d"});
    }
  }
}

}  // namespace

std::string FoldedCode(const std::string& code) {
  std::string out = code;
  for (char& c : out) {
    // Plain arithmetic on a-z does not depend on the locale, and digits and punctuation pass
    // through unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

AirportLookup::AirportLookup(const std::vector<Airport>& airports) {
  byFoldedCode_.reserve(airports.size());
  // The index is the position in the caller's list, counting the records skipped for a bad code.
  // Of duplicates the first is kept, the one CheckAirports refers to.
  for (std::size_t i = 0; i < airports.size(); ++i) {
    if (PlainCode(airports[i].icao))
      byFoldedCode_.emplace(FoldedCode(airports[i].icao), static_cast<uint32_t>(i));
  }
}

std::optional<uint32_t> AirportLookup::Find(const std::string& code) const {
  if (!PlainCode(code)) return std::nullopt;
  auto it = byFoldedCode_.find(FoldedCode(code));
  if (it == byFoldedCode_.end()) return std::nullopt;
  return it->second;
}

void ValidateSchedule(const Schedule& schedule, std::vector<Error>* errors) {
  // Can be built before the airports are checked, because it copes with bad and duplicate codes
  // itself.
  const AirportLookup airports(schedule.airports);
  CheckAirports(schedule, errors);
  CheckAircraft(schedule, errors);
  // One object serves both calls, so its limit on hints spans plans and paths together.
  UnknownAirportText unknownAirport(schedule.airports);
  CheckPlans(schedule, airports, unknownAirport, errors);
  CheckPaths(schedule, airports, unknownAirport, errors);
  if (schedule.plans.empty()) {
    errors->push_back(
        Error{schedule.source, "the schedule has no plans: the data files would hold no traffic"});
  }
}

}  // namespace schedule
