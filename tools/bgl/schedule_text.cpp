#include "tools/bgl/schedule_text.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "tools/bgl/schedule_times.h"

namespace schedule {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "..." is one word (\" and \\ inside it); '#'
// outside quotes ends the line. Returns false on an unterminated quote.
bool Tokenize(const std::string& line, std::vector<Token>* tokens) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token token{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\' && i < line.size()) q = line[i++];
        token.text.push_back(q);
      }
      if (!closed) return false;
      tokens->push_back(token);
    } else {
      Token token;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        token.text.push_back(line[i++]);
      }
      tokens->push_back(token);
    }
  }
  return true;
}

std::optional<uint64_t> ParseUnsigned(const std::string& text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<int64_t> ParseSigned(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Flight numbers: "101", "101-110", "101,103,120-125".
std::optional<std::vector<uint32_t>> ParseFlightList(const std::string& text) {
  std::vector<uint32_t> numbers;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::size_t dash = item.find('-');
    auto first = ParseUnsigned(item.substr(0, dash));
    auto last = dash == std::string::npos ? first : ParseUnsigned(item.substr(dash + 1));
    if (!first || !last || *last < *first || *last > kMaxFlightNumber) return std::nullopt;
    for (uint64_t n = *first; n <= *last; ++n) numbers.push_back(static_cast<uint32_t>(n));
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

class LineParser {
 public:
  LineParser(const std::string& fileName, Schedule* schedule, std::vector<Error>* errors)
      : fileName_(fileName), schedule_(schedule), errors_(errors) {}

  void Parse(int lineNumber, const std::string& line) {
    at_ = SourceLine{fileName_, lineNumber};
    std::vector<Token> tokens;
    if (!Tokenize(line, &tokens)) return Fail("unterminated quoted text");
    if (tokens.empty()) return;
    const std::string& keyword = tokens[0].text;
    words_.clear();
    options_.clear();
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      std::size_t eq = tokens[i].text.find('=');
      if (!tokens[i].quoted && eq != std::string::npos && eq > 0) {
        options_[tokens[i].text.substr(0, eq)] = tokens[i].text.substr(eq + 1);
      } else {
        words_.push_back(tokens[i].text);
      }
    }
    if (keyword == "airport") return ParseAirport();
    if (keyword == "aircraft") return ParseAircraft();
    if (keyword == "plan") return ParsePlan();
    if (keyword == "leg") return ParseLeg();
    if (keyword == "path") return ParsePath();
    if (keyword == "node") return ParseNode();
    Fail("unknown record '" + keyword + "' (expected airport, aircraft, plan, leg, path or node)");
  }

 private:
  void Fail(const std::string& reason) { errors_->push_back(Error{at_, reason}); }

  bool Count(std::size_t wanted, const char* form) {
    if (words_.size() == wanted) return true;
    Fail(std::string("expected: ") + form);
    return false;
  }

  // Options not consumed by a record are typos.
  bool NoOptionsLeft() {
    if (options_.empty()) return true;
    Fail("unknown option '" + options_.begin()->first + "'");
    return false;
  }

  std::optional<double> Degrees(const std::string& text, double limit, const char* what) {
    auto value = ParseDouble(text);
    if (!value || std::fabs(*value) > limit) {
      Fail(std::string(what) + " '" + text + "' is not a number of degrees within +-" +
           std::to_string(static_cast<int>(limit)));
      return std::nullopt;
    }
    return value;
  }

  std::optional<uint32_t> Unsigned(const std::string& text, uint64_t limit, const char* what) {
    auto value = ParseUnsigned(text);
    if (!value || *value > limit) {
      Fail(std::string(what) + " '" + text + "' is not a whole number from 0 to " + std::to_string(limit));
      return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
  }

  bool TakeFlag(const char* name) {
    for (auto it = words_.begin(); it != words_.end(); ++it) {
      if (*it == name) {
        words_.erase(it);
        return true;
      }
    }
    return false;
  }

  std::optional<std::string> TakeOption(const char* name) {
    auto it = options_.find(name);
    if (it == options_.end()) return std::nullopt;
    std::string value = it->second;
    options_.erase(it);
    return value;
  }

  void ParseAirport() {
    if (!Count(4, "airport ICAO LATITUDE LONGITUDE ELEVATION_METRES") || !NoOptionsLeft()) return;
    Airport airport;
    airport.at = at_;
    airport.icao = words_[0];
    auto lat = Degrees(words_[1], 90, "latitude");
    auto lon = Degrees(words_[2], 180, "longitude");
    auto elevation = ParseSigned(words_[3]);
    if (!elevation || *elevation < -1000 || *elevation > 10000) {
      Fail("elevation '" + words_[3] + "' is not a whole number of metres from -1000 to 10000");
    }
    if (!lat || !lon || !elevation) return;
    airport.latitudeDeg = *lat;
    airport.longitudeDeg = *lon;
    airport.elevationMetres = static_cast<int32_t>(*elevation);
    schedule_->airports.push_back(airport);
  }

  void ParseAircraft() {
    if (!Count(3, "aircraft ID CRUISE_KNOTS \"TITLE\"") || !NoOptionsLeft()) return;
    Aircraft aircraft;
    aircraft.at = at_;
    auto id = Unsigned(words_[0], kMaxAircraftId, "aircraft id");
    auto knots = Unsigned(words_[1], 65535, "cruise speed");
    if (!id || !knots) return;
    aircraft.id = *id;
    aircraft.cruiseKnots = *knots;
    aircraft.title = words_[2];
    schedule_->aircraft.push_back(aircraft);
  }

  void ParsePlan() {
    inPlan_ = false;
    inPath_ = false;
    Plan plan;
    plan.at = at_;
    plan.planFlag = TakeFlag("flag");
    auto percent = TakeOption("percent");
    if (!Count(4, "plan PLAN_ID AIRCRAFT_ID TAIL_NUMBER PERIOD [percent=N] [flag]")) return;
    auto id = Unsigned(words_[0], 0xFFFFFFFFu, "plan id");
    auto aircraft = Unsigned(words_[1], kMaxAircraftId, "aircraft id");
    std::string period = words_[3];
    if (!period.empty() && (period.back() == 'h' || period.back() == 'H')) period.pop_back();
    auto hours = ParseUnsigned(period);
    if (!hours || !PeriodCodeOfHours(static_cast<uint32_t>(*hours))) {
      Fail("period '" + words_[3] + "' is not one of 1h, 2h, 4h, 6h, 8h, 12h, 24h, 168h");
      hours.reset();
    }
    if (percent) {
      auto value = Unsigned(*percent, 100, "percent");
      if (!value) return;
      plan.percent = *value;
    }
    if (!NoOptionsLeft() || !id || !aircraft || !hours) return;
    plan.planId = *id;
    plan.aircraftId = *aircraft;
    plan.tailNumber = words_[2];
    plan.periodHours = static_cast<uint32_t>(*hours);
    schedule_->plans.push_back(plan);
    inPlan_ = true;
  }

  void ParseLeg() {
    if (!inPlan_) return Fail("leg outside a plan (a leg follows its plan line)");
    Leg leg;
    leg.at = at_;
    leg.legFlag = TakeFlag("flag");
    if (!Count(5, "leg DEPART ARRIVE DESTINATION FLIGHT_LEVEL FLIGHT_NUMBER [flag]") || !NoOptionsLeft())
      return;
    auto depart = ParseClockTime(words_[0]);
    auto arrive = ParseClockTime(words_[1]);
    if (!depart) Fail("departure time '" + words_[0] + "' is not HH:MM or HH:MM:SS");
    if (!arrive) Fail("arrival time '" + words_[1] + "' is not HH:MM or HH:MM:SS");
    std::string level = words_[3];
    if (level.size() > 2 && (level.compare(0, 2, "FL") == 0 || level.compare(0, 2, "fl") == 0)) {
      level = level.substr(2);
    }
    auto flightLevel = Unsigned(level, kMaxFlightLevel, "flight level");
    auto flightNumber = Unsigned(words_[4], kMaxFlightNumber, "flight number");
    if (!depart || !arrive || !flightLevel || !flightNumber) return;
    leg.departSeconds = *depart;
    leg.arriveSeconds = *arrive;
    leg.destination = words_[2];
    leg.flightLevel = *flightLevel;
    leg.flightNumber = *flightNumber;
    schedule_->plans.back().legs.push_back(leg);
  }

  void ParsePath() {
    inPlan_ = false;
    inPath_ = false;
    if (!Count(5, "path ICAO CODE FLIGHT_NUMBERS LATITUDE LONGITUDE") || !NoOptionsLeft()) return;
    Path path;
    path.at = at_;
    path.icao = words_[0];
    const std::string& code = words_[1];
    if (code.size() != 1 || std::string("AaDd").find(code[0]) == std::string::npos) {
      return Fail("path code '" + code + "' is not A, a (arrival) or D, d (departure)");
    }
    path.code = code[0];
    auto flights = ParseFlightList(words_[2]);
    if (!flights) {
      return Fail("flight numbers '" + words_[2] + "' are not a list like 101,105-110 of numbers up to " +
                  std::to_string(kMaxFlightNumber));
    }
    path.flightNumbers = *flights;
    auto lat = Degrees(words_[3], 90, "latitude");
    auto lon = Degrees(words_[4], 180, "longitude");
    if (!lat || !lon) return;
    path.latitudeDeg = *lat;
    path.longitudeDeg = *lon;
    schedule_->paths.push_back(path);
    inPath_ = true;
  }

  void ParseNode() {
    if (!inPath_) return Fail("node outside a path (a node follows its path line)");
    Node node;
    node.at = at_;
    auto heading = TakeOption("heading");
    auto length = TakeOption("length");
    auto extra = TakeOption("extra");
    if (!Count(3, "node KIND LATITUDE LONGITUDE [heading=DEG] [length=FT] [extra=N]") || !NoOptionsLeft()) {
      return;
    }
    auto kind = Unsigned(words_[0], 65535, "node kind");
    auto lat = Degrees(words_[1], 90, "latitude");
    auto lon = Degrees(words_[2], 180, "longitude");
    if (!kind || !lat || !lon) return;
    node.kind = *kind;
    node.latitudeDeg = *lat;
    node.longitudeDeg = *lon;
    if (heading) {
      node.headingDeg = ParseDouble(*heading);
      if (!node.headingDeg) return Fail("heading '" + *heading + "' is not a number of degrees");
    }
    if (length) {
      node.lengthFt = ParseDouble(*length);
      if (!node.lengthFt || *node.lengthFt < 0)
        return Fail("length '" + *length + "' is not a number of feet");
    }
    if (extra) {
      auto value = Unsigned(*extra, 65535, "extra code");
      if (!value) return;
      node.extraCode = *value;
    }
    schedule_->paths.back().nodes.push_back(node);
  }

  std::string fileName_;
  Schedule* schedule_;
  std::vector<Error>* errors_;
  SourceLine at_;
  std::vector<std::string> words_;
  std::map<std::string, std::string> options_;
  bool inPlan_ = false;
  bool inPath_ = false;
};

bool PlainCode(const std::string& code) {
  if (code.empty() || code.size() > 4) return false;
  for (char c : code) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// The plug-in finds airports case-insensitively in places and case-sensitively
// in others, so codes are compared both ways.
std::string Folded(const std::string& code) {
  std::string out = code;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

void ValidateCircuit(const Plan& plan, std::vector<Error>* errors) {
  const uint8_t code = *PeriodCodeOfHours(plan.periodHours);
  const uint32_t period = plan.periodHours * 3600;
  for (const Leg& leg : plan.legs) {
    for (uint32_t t : {leg.departSeconds, leg.arriveSeconds}) {
      if (t >= period) {
        errors->push_back(Error{leg.at, "time " + FormatClockTime(t) +
                                            " is not within the plan's period of " +
                                            std::to_string(plan.periodHours) + " hours"});
        return;
      }
    }
  }
  // Walk the circuit as the packed times will read: every time later than
  // the one before it, and the whole circuit within one period.
  std::vector<uint32_t> times;
  for (const Leg& leg : plan.legs) {
    times.push_back(UnpackedSeconds(PackPeriodTime(leg.departSeconds, code)));
    times.push_back(UnpackedSeconds(PackPeriodTime(leg.arriveSeconds, code)));
  }
  uint64_t elapsed = 0;
  for (std::size_t i = 0; i + 1 < times.size(); ++i) {
    uint64_t step = (times[i + 1] + uint64_t{period} - times[i]) % period;
    const Leg& leg = plan.legs[(i + 1) / 2];
    if (step == 0) {
      errors->push_back(Error{leg.at, "leg times do not close the circuit: " +
                                          std::string(i % 2 == 0 ? "arrival equals departure"
                                                                 : "departure equals the previous arrival") +
                                          " once packed into the period"});
      return;
    }
    elapsed += step;
  }
  uint64_t closing = (times.front() + uint64_t{period} - times.back()) % period;
  if (closing == 0 || elapsed + closing > period) {
    errors->push_back(Error{plan.legs.back().at,
                            "leg times do not close the circuit: the legs take longer than the plan's period "
                            "of " +
                                std::to_string(plan.periodHours) + " hours or run out of order"});
  }
}

}  // namespace

std::string FormatError(const Error& error) {
  return error.at.file + ":" + std::to_string(error.at.line) + ": " + error.reason;
}

std::optional<uint32_t> ParseClockTime(const std::string& text) {
  std::stringstream parts(text);
  std::string item;
  std::vector<uint64_t> values;
  while (std::getline(parts, item, ':')) {
    auto value = ParseUnsigned(item);
    if (!value || item.size() > 3) return std::nullopt;
    values.push_back(*value);
  }
  if (values.size() < 2 || values.size() > 3 || text.back() == ':') return std::nullopt;
  if (values[1] > 59 || (values.size() == 3 && values[2] > 59) || values[0] > 999) return std::nullopt;
  uint64_t seconds = values[0] * 3600 + values[1] * 60 + (values.size() == 3 ? values[2] : 0);
  return static_cast<uint32_t>(seconds);
}

std::optional<uint8_t> PeriodCodeOfHours(uint32_t hours) {
  static constexpr uint32_t kHours[8] = {1, 2, 4, 6, 8, 12, 24, 168};
  for (uint8_t code = 0; code < 8; ++code) {
    if (kHours[code] == hours) return code;
  }
  return std::nullopt;
}

void ParseSchedule(std::istream& in, const std::string& fileName, Schedule* schedule,
                   std::vector<Error>* errors) {
  LineParser parser(fileName, schedule, errors);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) parser.Parse(++lineNumber, line);
}

void ValidateSchedule(const Schedule& schedule, std::vector<Error>* errors) {
  std::map<std::string, const Airport*> airports;  // by folded code
  for (const Airport& airport : schedule.airports) {
    if (!PlainCode(airport.icao)) {
      errors->push_back(
          Error{airport.at, "airport code '" + airport.icao + "' is not 1 to 4 printable characters"});
      continue;
    }
    auto [it, fresh] = airports.emplace(Folded(airport.icao), &airport);
    if (!fresh) {
      errors->push_back(Error{airport.at, "airport '" + airport.icao + "' is already defined at line " +
                                              std::to_string(it->second->at.line)});
    }
  }
  auto knownAirport = [&](const std::string& code) {
    auto it = airports.find(Folded(code));
    return it != airports.end() && it->second->icao == code;
  };

  std::map<uint32_t, const Aircraft*> aircraft;
  for (const Aircraft& a : schedule.aircraft) {
    if (a.title.empty() || a.title.size() > kMaxTitleLength) {
      errors->push_back(
          Error{a.at, "title must have 1 to " + std::to_string(kMaxTitleLength) + " characters"});
    } else if (a.title.find('\0') != std::string::npos) {
      errors->push_back(Error{a.at, "title holds a NUL character"});
    }
    if (a.cruiseKnots == 0) errors->push_back(Error{a.at, "cruise speed must be above 0 knots"});
    auto [it, fresh] = aircraft.emplace(a.id, &a);
    if (!fresh) {
      errors->push_back(Error{a.at, "aircraft " + std::to_string(a.id) + " is already defined at line " +
                                        std::to_string(it->second->at.line)});
    }
  }

  std::map<uint32_t, const Plan*> plans;
  for (const Plan& plan : schedule.plans) {
    auto [it, fresh] = plans.emplace(plan.planId, &plan);
    if (!fresh) {
      errors->push_back(Error{plan.at, "plan " + std::to_string(plan.planId) +
                                           " is already defined at line " +
                                           std::to_string(it->second->at.line)});
    }
    if (aircraft.count(plan.aircraftId) == 0) {
      errors->push_back(Error{plan.at, "unknown aircraft " + std::to_string(plan.aircraftId)});
    }
    if (plan.tailNumber.empty() || plan.tailNumber.size() > kMaxTailLength) {
      errors->push_back(Error{plan.at, "tail number '" + plan.tailNumber + "' must have 1 to 8 characters"});
    }
    if (plan.legs.size() < 2) {
      errors->push_back(Error{plan.at, "a plan needs at least two legs: its legs form a closed circuit"});
      continue;
    }
    if (plan.legs.size() > kMaxLegsPerPlan) {
      errors->push_back(Error{plan.legs[kMaxLegsPerPlan].at,
                              "more legs than fit: a plan holds at most " + std::to_string(kMaxLegsPerPlan)});
      continue;
    }
    bool legsKnown = true;
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
      const Leg& leg = plan.legs[i];
      const Leg& previous = plan.legs[(i + plan.legs.size() - 1) % plan.legs.size()];
      if (!knownAirport(leg.destination)) {
        errors->push_back(Error{leg.at, "unknown airport '" + leg.destination + "'"});
        legsKnown = false;
      } else if (leg.destination == previous.destination) {
        errors->push_back(Error{leg.at, "leg flies from " + leg.destination + " to itself"});
        legsKnown = false;
      }
    }
    if (legsKnown) ValidateCircuit(plan, errors);
  }

  for (const Path& path : schedule.paths) {
    if (!knownAirport(path.icao)) errors->push_back(Error{path.at, "unknown airport '" + path.icao + "'"});
    if (path.nodes.empty()) errors->push_back(Error{path.at, "a path needs at least one node"});
  }
}

}  // namespace schedule
