#pragma once

// The whole import: FlightGear traffic, an apt.dat and (optionally) ground
// networks and a model map in; the compiler's schedule model out, with a
// report of what was imported and what was not, and why.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/bgl/schedule_model.h"
#include "tools/import/day_flights.h"
#include "tools/import/import_issues.h"
#include "tools/import/model_chooser.h"
#include "tools/import/path_walks.h"
#include "tools/import/rotations.h"
#include "tools/import/timing_fit.h"

namespace fgimport {

constexpr std::size_t kTitleLimit = 100;  // what the plug-in keeps of a model title

struct RegionFilter {
  std::set<std::string> airports;            // any of these
  std::optional<std::array<double, 4>> box;  // south, west, north, east (degrees)
  std::string nearIcao;                      // within nearNm of this airport
  double nearNm = 0;
  bool Active() const { return !airports.empty() || box || !nearIcao.empty(); }
};

struct ImportOptions {
  std::vector<std::string> traffic;  // files or folders
  std::string aptDat;
  std::string groundNets;          // folder of ground networks; empty for none
  std::string modelMap;            // empty: the built-in default
  std::string titles;              // the simulator's model titles, one a line; empty: none given
  std::set<std::string> airlines;  // empty: every airline
  RegionFilter region;
  DayOptions day;
  RotationOptions rotation;
  std::map<std::string, std::string> runways;        // airport -> runway end(s) to use: END or L[,L]/T[,T]
  std::function<void(const std::string&)> progress;  // told as each stage begins
};

struct AirportSummary {
  std::string icao;
  std::string network;  // "ground network", "airport file", "none"
  std::string runway;   // the runway in use (the first landing runway)
  std::vector<std::string> landingRunways, takeoffRunways;
  std::string runwayRule;  // how they were chosen
  int realStands = 0, usedStands = 0, generatedStands = 0, peakOnGround = 0;
  int arrivals = 0;
  int overlappingStands = 0;       // pairs of real stands closer than the aircraft they take are wide
  double closestApartMetres = -1;  // two aircraft on the ground at once, nearest (-1: none near)
  std::optional<double> leastWingtipsMetres;  // and the least between the wingtips of two
  // The airport's busiest clock hour as written, and each runway's landings and take-offs in it.
  struct RunwayHour {
    std::string runway;
    int landings = 0, takeoffs = 0;
  };
  int busiestHour = -1;
  std::vector<RunwayHour> busiestHourMovements;
  std::vector<int64_t> delays;  // seconds, of the flights that leave here later than FlightGear's time
  int closerThanSpacing = 0;    // movements closer to the one before on their runway than the spacing
};

struct ImportReport {
  int weekday = 2;
  int64_t timeShiftSeconds = 0;
  std::size_t trafficFiles = 0, aircraftRecords = 0, flightRecords = 0, unusableRecords = 0;
  std::size_t dayFlights = 0;        // flights of the chosen day in the input
  std::size_t askedFlights = 0;      // of those, of the airlines asked for
  std::size_t regionFlights = 0;     // of those, touching the region (all of them without a region)
  std::size_t importedFlights = 0;   // real legs flown by the imported plans
  std::size_t importedInRegion = 0;  // of those, touching the region
  std::size_t positioningLegs = 0;
  std::size_t daysClosedElsewhere = 0;  // chains of positioning legs that end a day away from where it began
  std::size_t staysBroken = 0;          // chains that break a stay across midnight that would not come back
  // Flights of the day (of the airlines asked for, touching the region) not imported, by reason.
  std::map<std::string, std::size_t> notImported;
  std::map<std::string, std::vector<std::string>> notImportedExamples;
  std::map<std::string, std::size_t> missingAirports;  // code -> flights of the day naming it
  std::size_t plans = 0, aircraftTypes = 0, airports = 0, taxiPaths = 0, groundNetworks = 0;
  std::size_t standsUsed = 0, standsGenerated = 0;
  std::vector<AirportSummary> airportSummaries;  // every airport used
  std::vector<AirportSummary> standsShort;       // airports that needed generated stands
  std::size_t longDepartureTaxis = 0;            // take-off later than 750 s after departure
  std::vector<AirportWalk> walks;                // the taxi paths as the plug-in walks them, per airport
  std::map<std::string, std::vector<int64_t>> delays;  // by departure airport, seconds
  std::size_t closerThanSpacing = 0;  // movements closer to the one before on their runway than the spacing
  MisfitDistribution beforeFix, afterFix;
  std::vector<std::pair<std::string, std::size_t>> uncoveredModels;  // "type airline livery" -> aircraft
  struct ModelUse {
    std::string type, airline, livery, title;
    std::size_t aircraft = 0;
    MatchLevel level = MatchLevel::kDefault;
  };
  std::vector<ModelUse> modelUses;  // every type, airline and livery imported, most aircraft first
  std::size_t modelsCovered = 0, modelsDefault = 0;
  struct TitlesRead {
    std::string file;
    std::size_t read = 0, usable = 0;  // titles in the file; of those, left to choose from
    bool byteOrderMark = false, crLf = false;
    std::string generic;  // the title of the last resort
  };
  std::optional<TitlesRead> titles;                 // set when --titles was given
  std::array<std::size_t, kMatchLevels> byLevel{};  // aircraft by how their title was found
  struct TypeCoverage {
    std::string type;  // FlightGear's <actype>
    std::size_t aircraft = 0, belowType = 0;
    std::array<std::size_t, kMatchLevels> byLevel{};
  };
  std::vector<TypeCoverage> worstTypes;  // the ten types with the most aircraft below the type level
};

struct ImportResult {
  schedule::Schedule schedule;
  ImportReport report;
  IssueLog issues{5};
  bool usable = false;  // false: inputs could not be read at all (see issues), or `refused`
  std::string failure;  // when an input could not be used at all: why, naming the file (and line)
  // A value of the command line naming what the input does not have (an
  // airline, an airport, a runway end): the message, option first; nothing
  // was imported.
  std::string refused;
};

ImportResult ImportWorld(const ImportOptions& options);

// Text of the report, for people.
std::string FormatReport(const ImportReport& report, const IssueLog& issues);

// A model map with a rule for every type, airline and livery imported and the
// title it got, for a user to edit (--write-model-map).
std::string FormatModelMap(const ImportReport& report);

}  // namespace fgimport
