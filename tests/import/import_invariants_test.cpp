// What the importer writes, read back as the plug-in will fly it, for every
// world the importer's tests use: no two aircraft on one stand at one
// moment, no tail number flown by two aircraft at once, no leg that departs
// before the aircraft has come to its stand from the leg before, and nothing
// the compiler or the check command would point out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/check_findings.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/dump_loading.h"
#include "tools/import/import_world.h"

namespace {

using namespace fgimport;

constexpr int64_t kDay = 86400;
// The plug-in's arrival: touchdown 450 s after the scheduled arrival, the
// landing roll at 40 ft/s, the taxi at 20 ft/s.
constexpr int64_t kTouchdownSeconds = 450;
constexpr double kRollFeetPerSecond = 40, kTaxiFeetPerSecond = 20;
// The importer leaves an aircraft parked at least this long before it leaves.
constexpr int64_t kParkedSeconds = 60;
// Flight numbers name stands: k + 1, 5001 + k and 10001 + k all name stand k.
constexpr uint32_t kStandNumbers = 5000;
constexpr double kFeetPerDegree = 60 * 6077.0;
constexpr double kPi = 3.141592653589793;

int64_t Mod(int64_t t) { return ((t % kDay) + kDay) % kDay; }

std::string Clock(int64_t t) {
  t = Mod(t);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t / 3600),
                static_cast<int>(t / 60 % 60), static_cast<int>(t % 60));
  return text;
}

double FeetBetween(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * kFeetPerDegree;
  const double east = (lon2 - lon1) * kFeetPerDegree * std::cos((lat1 + lat2) / 2 * kPi / 180);
  return std::hypot(north, east);
}

// Seconds from touchdown until the aircraft stands at the end of the path.
double ArrivalTaxiSeconds(const schedule::Path& path) {
  double seconds = 0, lat = path.latitudeDeg, lon = path.longitudeDeg;
  for (std::size_t i = 0; i < path.nodes.size(); ++i) {
    const schedule::Node& n = path.nodes[i];
    const double feet = n.lengthFt ? *n.lengthFt : FeetBetween(lat, lon, n.latitudeDeg, n.longitudeDeg);
    seconds += feet / (i == 0 ? kRollFeetPerSecond : kTaxiFeetPerSecond);
    lat = n.latitudeDeg;
    lon = n.longitudeDeg;
  }
  return seconds;
}

// One aircraft on one stand, from..until on a running clock (until - from < 24 h).
struct Hold {
  std::string tail;
  int64_t from = 0, until = 0;
};

bool Together(const Hold& a, const Hold& b) {
  return Mod(b.from - a.from) <= a.until - a.from || Mod(a.from - b.from) <= b.until - b.from;
}

// Every breach of the invariants in an imported schedule, for people.
std::vector<std::string> Breaches(const schedule::Schedule& s) {
  std::vector<std::string> out;
  std::map<std::pair<std::string, uint32_t>, double> taxiIn;  // (airport, flight number) -> seconds
  for (const schedule::Path& p : s.paths) {
    if (p.code != 'A' && p.code != 'a') continue;
    for (uint32_t number : p.flightNumbers) taxiIn[{p.icao, number}] = ArrivalTaxiSeconds(p);
  }
  std::map<std::string, int> planesOfTail;
  std::map<std::pair<std::string, uint32_t>, std::vector<Hold>> stands;  // (airport, stand) -> holds
  for (const schedule::Plan& plan : s.plans) {
    const std::string& tail = plan.tailNumber;
    if (++planesOfTail[tail] == 2) out.push_back("tail " + tail + " is flown by two plans");
    const std::size_t n = plan.legs.size();
    // The legs on a running clock: each time the first at or after the one before.
    std::vector<int64_t> depart(n + 1), arrive(n);
    int64_t clock = plan.legs.empty() ? 0 : plan.legs[0].departSeconds;
    auto next = [&clock](uint32_t t) { return clock += Mod(static_cast<int64_t>(t) - clock); };
    for (std::size_t i = 0; i < n; ++i) {
      depart[i] = i == 0 ? clock : next(plan.legs[i].departSeconds);
      arrive[i] = next(plan.legs[i].arriveSeconds);
    }
    if (n > 0) depart[n] = next(plan.legs[0].departSeconds);
    if (n > 0 && depart[n] - depart[0] != kDay) {
      out.push_back(tail + ": a leg departs before the leg before it arrives (the day's legs take " +
                    std::to_string(depart[n] - depart[0]) + " s)");
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const schedule::Leg& leg = plan.legs[i];
      const std::string what = tail + " to " + leg.destination + " at " + Clock(arrive[i]);
      if (leg.flightNumber == 0) continue;  // parks nowhere
      const auto path = taxiIn.find({leg.destination, leg.flightNumber});
      // A positioning leg comes unseen: it stands on its stand only as it leaves.
      int64_t onStand = depart[i + 1];
      if (!leg.positioning) {
        if (path == taxiIn.end()) {
          out.push_back(what + ": no arrival path for flight " + std::to_string(leg.flightNumber));
          continue;
        }
        onStand = arrive[i] + kTouchdownSeconds + static_cast<int64_t>(std::ceil(path->second));
        if (onStand + kParkedSeconds > depart[i + 1]) {
          out.push_back(what + ": parked at " + Clock(onStand) + ", leaves at " + Clock(depart[i + 1]));
          continue;
        }
      }
      const uint32_t stand = (leg.flightNumber - 1) % kStandNumbers;
      stands[{leg.destination, stand}].push_back(Hold{tail, onStand, depart[i + 1]});
    }
  }
  for (const auto& [where, holds] : stands) {
    for (std::size_t a = 0; a < holds.size(); ++a) {
      for (std::size_t b = a + 1; b < holds.size(); ++b) {
        if (holds[a].tail == holds[b].tail || !Together(holds[a], holds[b])) continue;
        out.push_back(where.first + " stand " + std::to_string(where.second) + ": " + holds[a].tail + " " +
                      Clock(holds[a].from) + "-" + Clock(holds[a].until) + " and " + holds[b].tail + " " +
                      Clock(holds[b].from) + "-" + Clock(holds[b].until));
      }
    }
  }
  return out;
}

// The plans' real legs against the timetable they were imported from: each
// one is a flight of the day at its departure time, from where the leg before
// left the aircraft, and the aircraft's next real leg departs no sooner than
// a turnaround after that flight's timetabled arrival (the next day's first
// one included).
std::vector<std::string> TimetableBreaches(const schedule::Schedule& s, const DaySelection& day,
                                           int64_t turnaroundSeconds) {
  std::vector<std::string> out;
  std::map<const DayFlight*, std::string> flownBy;  // each flight of the day, flown by one aircraft at most
  for (const schedule::Plan& plan : s.plans) {
    std::vector<const DayFlight*> flown;  // the real legs' flights, in flying order
    const std::size_t n = plan.legs.size();
    for (std::size_t i = 0; i < n; ++i) {
      const schedule::Leg& leg = plan.legs[i];
      if (leg.positioning) continue;
      const std::string& from = plan.legs[(i + n - 1) % n].destination;
      const DayFlight* match = nullptr;
      for (const DayFlight& f : day.flights) {
        if (f.from == from && f.to == leg.destination && f.depart == leg.departSeconds) match = &f;
      }
      if (match == nullptr) {
        out.push_back(plan.tailNumber + ": " + from + "-" + leg.destination + " at " +
                      Clock(leg.departSeconds) + " is no flight of the timetable");
        continue;
      }
      flown.push_back(match);
      const auto [first, fresh] = flownBy.emplace(match, plan.tailNumber);
      if (!fresh)
        out.push_back(match->callsign + " is flown by " + first->second + " and " + plan.tailNumber);
    }
    for (std::size_t k = 0; k < flown.size(); ++k) {
      const DayFlight& a = *flown[k];
      const DayFlight& b = *flown[(k + 1) % flown.size()];
      const int64_t untilNext = flown.size() == 1 ? kDay : Mod(b.depart - a.depart);
      if (a.arrive - a.depart + turnaroundSeconds > untilNext) {
        out.push_back(plan.tailNumber + ": " + b.callsign + " departs at " + Clock(b.depart) +
                      ", sooner than a turnaround of " + std::to_string(turnaroundSeconds / 60) +
                      " min after " + a.callsign + " lands at " + Clock(a.arrive));
      }
    }
  }
  return out;
}

// The schedule compiled and read back as the check command reads it: what
// the compiler notes (cruises that end away from their arrivals) and every
// finding, one plan in two windows a rebuild places at once (two aircraft
// with one tail) among them.
std::vector<std::string> CompiledFindings(const schedule::Schedule& s, const std::string& root) {
  std::vector<std::string> out;
  schedule::CompileReport compiled;
  if (!schedule::CompileDataSet(s, root, {}, &compiled)) {
    for (const schedule::Error& e : compiled.errors) out.push_back(schedule::FormatError(e));
    return out;
  }
  for (const schedule::TimingNote& note : compiled.timing) {
    out.push_back(s.plans[note.plan].tailNumber + " leg " + std::to_string(note.leg) +
                  ": its cruise ends away from its arrival");
  }
  for (const bgl_cli::Finding& f : bgl_cli::CheckDataSet(bgl_cli::LoadDataSet(root))) {
    out.push_back(bgl_cli::FindingLine(f));
  }
  return out;
}

// Every world the importer's tests read, and the options it is imported with.
struct World {
  const char* name;
  std::string traffic;
  std::function<void(ImportOptions&)> options;
};

// Days that begin and end at a spoke's two stands: their nights there run
// from the last arrival across midnight to the first departure of the day,
// while a third aircraft visits at midday and a fourth in the night.
std::string NightsAtTheSpoke() {
  using import_fixtures::TrafficXml;
  return TrafficXml({{"TST-SPK", "320", "D-ATSF", "EBBB", "jet_transport", 18},
                     {"TST-SPK", "320", "D-ATSG", "EBBB", "jet_transport", 18},
                     {"TST-VIS", "320", "D-ATSH", "EAAA", "jet_transport", 18},
                     {"TST-NGT", "738", "D-ATSI", "EAAA", "jet_transport", 18}},
                    {{"TST500", "TST-SPK", "EBBB", "06:00:00", "EAAA", "06:40:00", "24Hr"},
                     {"TST501", "TST-SPK", "EAAA", "07:30:00", "EBBB", "08:10:00", "24Hr"},
                     {"TST502", "TST-SPK", "EBBB", "06:30:00", "EAAA", "07:10:00", "24Hr"},
                     {"TST503", "TST-SPK", "EAAA", "18:00:00", "EBBB", "18:40:00", "24Hr"},
                     {"TST510", "TST-VIS", "EAAA", "10:00:00", "EBBB", "10:40:00", "24Hr"},
                     {"TST511", "TST-VIS", "EBBB", "12:00:00", "EAAA", "12:40:00", "24Hr"},
                     {"TST520", "TST-NGT", "EAAA", "01:00:00", "EBBB", "01:40:00", "24Hr"},
                     {"TST521", "TST-NGT", "EBBB", "04:00:00", "EAAA", "04:40:00", "24Hr"}});
}

// Flights ten minutes after the one before lands, with the shortest
// turnaround the import command takes: the aircraft must be parked in time.
std::string QuickTurns() {
  using import_fixtures::TrafficXml;
  return TrafficXml({{"TST-QCK", "320", "D-ATSJ", "EAAA", "jet_transport", 18}},
                    {{"TST600", "TST-QCK", "EAAA", "14:00:00", "EBBB", "14:40:00", "24Hr"},
                     {"TST601", "TST-QCK", "EBBB", "14:50:00", "EAAA", "15:30:00", "24Hr"},
                     {"TST602", "TST-QCK", "EAAA", "15:40:00", "ECCC", "16:20:00", "24Hr"},
                     {"TST603", "TST-QCK", "ECCC", "16:30:00", "EAAA", "17:10:00", "24Hr"},
                     // Five minutes after it lands: no aircraft of the pool can fly it.
                     {"TST604", "TST-QCK", "EAAA", "17:15:00", "EBBB", "17:55:00", "24Hr"}});
}

std::vector<World> Worlds() {
  auto shift = [](int64_t seconds) {
    return [seconds](ImportOptions& o) { o.day.timeShiftSeconds = seconds; };
  };
  return {
      {"the hand-written world", import_fixtures::TrafficText(), [](ImportOptions&) {}},
      {"the hand-written world six hours later", import_fixtures::TrafficText(), shift(6 * 3600)},
      {"the hand-written world ten hours earlier", import_fixtures::TrafficText(), shift(-10 * 3600)},
      {"the hand-written world on a Thursday", import_fixtures::TrafficText(),
       [](ImportOptions& o) { o.day.weekday = 3; }},
      {"the hand-written world with two-hour turnarounds", import_fixtures::TrafficText(),
       [](ImportOptions& o) { o.rotation.turnaroundSeconds = 2 * 3600; }},
      {"nights at the spoke", NightsAtTheSpoke(), [](ImportOptions&) {}},
      {"nights at the spoke, the clock five hours on", NightsAtTheSpoke(), shift(5 * 3600)},
      {"quick turns", QuickTurns(), [](ImportOptions& o) { o.rotation.turnaroundSeconds = 600; }},
  };
}

// The world imported, and the day of its timetable as the import chose it.
struct Imported {
  ImportResult result;
  DaySelection day;
  int64_t turnaroundSeconds = 0;
};

Imported Import(const World& world) {
  const std::string data = ScratchDir("import_invariants_fg");
  import_fixtures::WriteFgData(data, world.traffic);
  ImportOptions options;
  options.traffic = {data + "/AI/Traffic"};
  options.aptDat = data + "/Airports/apt.dat";
  options.groundNets = data + "/AI/Airports";
  world.options(options);
  Imported imported{ImportWorld(options), {}, options.rotation.turnaroundSeconds};
  TrafficInput input;
  IssueLog issues;
  ReadTrafficPath(options.traffic[0], &input, &issues);
  imported.day = SelectDay(input, options.day, &issues);
  return imported;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ImportedSchedules, EveryWorldFliesWithoutSharedStandsTwinTailsOrHurriedDeparturesAndChecksClean) {
  for (const World& world : Worlds()) {
    SCOPED_TRACE(world.name);
    const Imported imported = Import(world);
    const ImportResult& result = imported.result;
    ASSERT_TRUE(result.usable);
    EXPECT_FALSE(result.schedule.plans.empty());
    EXPECT_EQ(Lines(Breaches(result.schedule)), "");
    EXPECT_EQ(Lines(TimetableBreaches(result.schedule, imported.day, imported.turnaroundSeconds)), "");
    // The report counts the flights the plans fly.
    std::size_t realLegs = 0;
    for (const schedule::Plan& plan : result.schedule.plans) {
      for (const schedule::Leg& leg : plan.legs) realLegs += leg.positioning ? 0 : 1;
    }
    EXPECT_EQ(realLegs, result.report.importedFlights);
    EXPECT_EQ(Lines(CompiledFindings(result.schedule, ScratchDir("import_invariants_root"))), "");
  }
}

// The checks above are only as good as what they notice: each change to a
// good import that a user would see is named.
TEST(ImportedSchedules, EachBreachIsNamed) {
  const Imported imported = Import(World{"nights at the spoke", NightsAtTheSpoke(), [](ImportOptions&) {}});
  const ImportResult& good = imported.result;
  ASSERT_TRUE(good.usable);
  ASSERT_EQ(Lines(Breaches(good.schedule)), "");
  ASSERT_EQ(Lines(TimetableBreaches(good.schedule, imported.day, imported.turnaroundSeconds)), "");
  struct Case {
    const char* name;
    std::function<void(schedule::Schedule&)> change;
    const char* breach;  // a part of a breach's text
  };
  const Case cases[] = {
      {"a second plan with the first one's tail",
       [](schedule::Schedule& s) { s.plans[1].tailNumber = s.plans[0].tailNumber; }, "is flown by two plans"},
      {"a departure an hour before the arrival before it",
       [](schedule::Schedule& s) {
         schedule::Leg& leg = s.plans[0].legs[1];
         leg.departSeconds = (s.plans[0].legs[0].arriveSeconds + 86400 - 3600) % 86400;
       },
       "departs before the leg before it arrives"},
      {"a second plan flying the first one's first flight",
       [](schedule::Schedule& s) {
         s.plans[1].legs = {s.plans[0].legs[1], s.plans[0].legs[0]};
         s.plans[1].tailNumber = "D-ATSZ";
       },
       "TST520 is flown by D-ATSI and D-ATSZ"},
      {"a departure ten minutes after its flight's",
       [](schedule::Schedule& s) { s.plans[0].legs[0].departSeconds += 600; },
       "is no flight of the timetable"},
      {"a departure as the aircraft reaches its stand",
       [](schedule::Schedule& s) {
         const schedule::Leg& in = s.plans[0].legs[0];
         s.plans[0].legs[1].departSeconds = (in.arriveSeconds + 500) % 86400;
       },
       ", leaves at "},
      {"every arrival on one stand",
       [](schedule::Schedule& s) {
         for (schedule::Plan& plan : s.plans) {
           for (schedule::Leg& leg : plan.legs) {
             if (leg.flightNumber != 0) leg.flightNumber = s.plans[0].legs[0].flightNumber;
           }
         }
       },
       " stand "},
  };
  for (const Case& c : cases) {
    schedule::Schedule s = good.schedule;
    c.change(s);
    const std::string text =
        Lines(Breaches(s)) + Lines(TimetableBreaches(s, imported.day, imported.turnaroundSeconds));
    EXPECT_NE(text.find(c.breach), std::string::npos) << c.name << "\n" << text;
  }
  // The same schedule read with turnarounds of three hours: D-ATSF turns in 50 minutes at the hub.
  const std::string text = Lines(TimetableBreaches(good.schedule, imported.day, 3 * 3600));
  EXPECT_NE(text.find("D-ATSF: TST501 departs at 07:30:00, sooner than a turnaround of 180 min after TST500 "
                      "lands at 06:40:00"),
            std::string::npos)
      << text;
}

}  // namespace
