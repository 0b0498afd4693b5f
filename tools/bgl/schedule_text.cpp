/*
 * Reads schedule text a line at a time into the records of a Schedule. LineParser splits each line
 * into words and name=value options, and the first word picks the method that checks the fields
 * and appends the record. Legs and nodes name no parent: they join the latest plan or path, which
 * owner_ remembers between lines, so line order matters. Errors are collected with their line and
 * reading goes on, so one run can report many. ReadScheduleFile adds the checks on the file itself
 * and hands its stream to ParseSchedule.
 */
#include "tools/bgl/schedule_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "data/schedule_time.h"
#include "diag/clock_text.h"
#include "tools/bgl/file_reason.h"
#include "tools/platform/bounded_read.h"

using namespace wt;

namespace schedule {
namespace {

// The longest hours a leg time may give: the checks then hold it to its period.
constexpr uint32_t kMaxClockHours = 999;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// quoted is kept so that a quoted word holding '=' stays a word and is not split into an option.
struct Token {
  std::string text;
  bool quoted = false;
};

// Carriage return counts as blank, so one left at the end of a CRLF line does not stick to the
// last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into words; "..." is one word (\" and \\ inside it); '#'
// outside quotes ends the line. Returns false on an unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>* tokens) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The token is made before any character is read, so "" gives an empty word that still
      // counts as one.
      Token token{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // A backslash makes the next character literal, whichever it is. As the last character of
        // the line it stands for itself, and the quote is then unterminated.
        if (q == '\\' && i < line.size()) q = line[i++];
        token.text.push_back(q);
      }
      if (!closed) return false;
      tokens->push_back(std::move(token));
    } else {
      // Inside an unquoted word a quote mark is an ordinary character: ab"c d" gives the two words
      // ab"c and d". A '#' ends the word even without a blank before it.
      const std::size_t begin = i;
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') ++i;
      tokens->push_back(Token{std::string(line.substr(begin, i - begin)), false});
    }
  }
  return true;
}

// The whole text must be digits: from_chars skips no blanks and takes no sign here, and the end
// test refuses leftovers such as "12x". A value past 64 bits comes back as an error in ec.
std::optional<uint64_t> ParseUnsigned(std::string_view text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// As ParseUnsigned, but a leading minus is accepted; a leading plus is not.
std::optional<int64_t> ParseSigned(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// from_chars also reads "inf" and "nan", hence the finite test. A NaN would otherwise pass the
// range check in Degrees, since comparing it with a limit gives false.
std::optional<double> ParseDouble(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Flight numbers: "101", "101-110", "101,103,120-125".
std::optional<std::vector<uint32_t>> ParseFlightList(std::string_view text) {
  std::vector<uint32_t> numbers;
  std::size_t at = 0;
  // The bound is <= so that the piece after the last comma is looked at too: "101," ends in an
  // empty item and is refused, as is an empty text. After the last item, at is size + 1 and the
  // loop ends.
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = text.substr(at, comma - at);
    const std::size_t dash = item.find('-');
    // Without a dash, substr(0, npos) is the whole item, and last is the same number as first.
    auto first = ParseUnsigned(item.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : ParseUnsigned(item.substr(dash + 1));
    // Checking last before expanding bounds the loop below and keeps the cast exact. A falling
    // range such as 110-105 is refused.
    if (!first || !last || *last < *first || *last > kMaxFlightNumber) return std::nullopt;
    // "101,105-107" gives 101, 105, 106, 107. Repeated numbers are kept as often as they are
    // listed.
    for (uint64_t n = *first; n <= *last; ++n) numbers.push_back(static_cast<uint32_t>(n));
    at = comma + 1;
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

// Holds the state that lasts from one line to the next. The schedule and error list belong to the
// caller and must outlive the parser.
class LineParser {
 public:
  LineParser(const std::string& fileName, Schedule* schedule, std::vector<Error>* errors)
      : file_(std::make_shared<const std::string>(fileName)), schedule_(schedule), errors_(errors) {}

  SourceLine Source() const { return SourceLine{file_, 0}; }

  void Parse(int lineNumber, std::string_view line) {
    // Set before anything can fail, because Fail stamps each error with at_ and the records copy
    // it.
    at_ = SourceLine{file_, lineNumber};
    tokens_.clear();
    if (!Tokenize(line, &tokens_)) return Fail("unterminated quoted text");
    // A blank or comment line leaves owner_ alone, so such lines may stand between a plan and its
    // legs.
    if (tokens_.empty()) return;
    const std::string& keyword = tokens_[0].text;
    words_.clear();
    options_.clear();
    for (std::size_t i = 1; i < tokens_.size(); ++i) {
      const std::string& text = tokens_[i].text;
      const std::size_t eq = text.find('=');
      // The split is at the first '=': a=b=c is option a with value b=c. A word that starts with
      // '=' has no name and stays a word.
      if (!tokens_[i].quoted && eq != std::string::npos && eq > 0) {
        options_.push_back(Option{text.substr(0, eq), text.substr(eq + 1)});
      } else {
        words_.push_back(text);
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
  struct Option {
    std::string name;
    std::string value;
  };

  // Which record the following leg and node lines belong to.
  enum class Owner { kNone, kPlan, kBadPlan, kPath, kBadPath };

  // Records the error and nothing more: the caller must still leave or skip its record, and one
  // line may add several errors.
  void Fail(const std::string& reason) { errors_->push_back(Error{at_, reason}); }

  // Counts the positional words, so a record with flags must take them out with TakeFlag first.
  bool Count(std::size_t wanted, const char* form) {
    if (words_.size() == wanted) return true;
    Fail(std::string("expected: ") + form);
    return false;
  }

  // Options not consumed by a record are typos.
  bool NoOptionsLeft() {
    if (options_.empty()) return true;
    Fail("unknown option '" + options_.front().name + "'");
    return false;
  }

  // The limit itself is allowed, so latitude 90 and longitude -180 both pass.
  std::optional<double> Degrees(const std::string& text, double limit, const char* what) {
    auto value = ParseDouble(text);
    if (!value || std::fabs(*value) > limit) {
      Fail(std::string(what) + " '" + text + "' is not a number of degrees within +-" +
           std::to_string(static_cast<int>(limit)));
      return std::nullopt;
    }
    return value;
  }

  // limit must fit 32 bits, because it is what keeps the final cast from cutting the value.
  std::optional<uint32_t> Unsigned(const std::string& text, uint64_t limit, const char* what) {
    auto value = ParseUnsigned(text);
    if (!value || *value > limit) {
      Fail(std::string(what) + " '" + text + "' is not a whole number from 0 to " + std::to_string(limit));
      return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
  }

  // Removes the first match wherever it stands among the words, so flags may come in any position.
  // A second copy stays behind and upsets the count.
  bool TakeFlag(const char* name) {
    for (auto it = words_.begin(); it != words_.end(); ++it) {
      if (*it == name) {
        words_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Takes the first option of that name. A repeated one is left for NoOptionsLeft to report.
  std::optional<std::string> TakeOption(const char* name) {
    for (auto it = options_.begin(); it != options_.end(); ++it) {
      if (it->name == name) {
        std::string value = std::move(it->value);
        options_.erase(it);
        return value;
      }
    }
    return std::nullopt;
  }

  void ParseAirport() {
    if (!Count(4, "airport ICAO LATITUDE LONGITUDE ELEVATION_METRES") || !NoOptionsLeft()) return;
    Airport airport;
    airport.at = at_;
    airport.icao = words_[0];
    auto lat = Degrees(words_[1], 90, "latitude");
    auto lon = Degrees(words_[2], 180, "longitude");
    // The fields are all parsed before the record is given up, so one run reports a bad latitude,
    // longitude and elevation together.
    auto elevation = ParseSigned(words_[3]);
    if (!elevation || *elevation < -1000 || *elevation > 10000) {
      Fail("elevation '" + words_[3] + "' is not a whole number of metres from -1000 to 10000");
    }
    if (!lat || !lon || !elevation) return;
    airport.latitudeDeg = *lat;
    airport.longitudeDeg = *lon;
    airport.elevationMetres = static_cast<int32_t>(*elevation);
    schedule_->airports.push_back(std::move(airport));
  }

  void ParseAircraft() {
    // A title with spaces must be quoted, or its words are counted separately and the form does
    // not match.
    if (!Count(3, "aircraft ID CRUISE_KNOTS \"TITLE\"") || !NoOptionsLeft()) return;
    Aircraft aircraft;
    aircraft.at = at_;
    auto id = Unsigned(words_[0], kMaxAircraftId, "aircraft id");
    // 65535 is the largest value a 16-bit field can hold.
    auto knots = Unsigned(words_[1], 65535, "cruise speed");
    if (!id || !knots) return;
    aircraft.id = *id;
    aircraft.cruiseKnots = *knots;
    aircraft.title = words_[2];
    schedule_->aircraft.push_back(std::move(aircraft));
  }

  void ParsePlan() {
    // Until the line is known to be good, its legs belong to nothing.
    owner_ = Owner::kBadPlan;
    Plan plan;
    plan.at = at_;
    // The flag and the option are taken out first, so that Count sees the four positional words
    // alone.
    plan.planFlag = TakeFlag("flag");
    auto percent = TakeOption("percent");
    if (!Count(4, "plan PLAN_ID AIRCRAFT_ID TAIL_NUMBER PERIOD [percent=N] [flag]")) return;
    auto id = Unsigned(words_[0], 0xFFFFFFFFu, "plan id");
    auto aircraft = Unsigned(words_[1], kMaxAircraftId, "aircraft id");
    std::string period = words_[3];
    // One trailing h is optional: "24h" and "24" both give 24.
    if (!period.empty() && (period.back() == 'h' || period.back() == 'H')) period.pop_back();
    const auto parsedHours = ParseUnsigned(period);
    // Unreadable text and anything above 168 become 0, which the lookup below refuses; the cap
    // also makes the narrowing cast exact.
    const uint32_t hours =
        parsedHours && *parsedHours <= 168 ? static_cast<uint32_t>(*parsedHours) : 0;  // 0 names no period
    const bool periodKnown = PeriodCodeOfHours(hours) >= 0;
    if (!periodKnown) Fail("period '" + words_[3] + "' is not one of 1h, 2h, 4h, 6h, 8h, 12h, 24h, 168h");
    if (percent) {
      auto value = Unsigned(*percent, 100, "percent");
      if (!value) return;
      plan.percent = *value;
    }
    // NoOptionsLeft comes first so that an unknown option is reported even when another field is
    // bad too.
    if (!NoOptionsLeft() || !id || !aircraft || !periodKnown) return;
    plan.planId = *id;
    plan.aircraftId = *aircraft;
    plan.tailNumber = words_[2];
    plan.periodHours = hours;
    schedule_->plans.push_back(std::move(plan));
    // Set after the push, because ParseLeg appends to plans.back(), which must be this plan.
    owner_ = Owner::kPlan;
  }

  void ParseLeg() {
    // Legs of a rejected plan go on through the checks below, so their own errors show in the same
    // run.
    if (owner_ != Owner::kPlan && owner_ != Owner::kBadPlan) {
      return Fail("leg outside a plan (a leg follows its plan line)");
    }
    Leg leg;
    leg.at = at_;
    leg.legFlag = TakeFlag("flag");
    leg.positioning = TakeFlag("positioning");
    if (!Count(5, "leg DEPART ARRIVE DESTINATION FLIGHT_LEVEL FLIGHT_NUMBER [flag] [positioning]") ||
        !NoOptionsLeft())
      return;
    auto depart = ParseClockTime(words_[0]);
    auto arrive = ParseClockTime(words_[1]);
    if (!depart) Fail("departure time '" + words_[0] + "' is not HH:MM or HH:MM:SS");
    if (!arrive) Fail("arrival time '" + words_[1] + "' is not HH:MM or HH:MM:SS");
    std::string level = words_[3];
    // "FL350" and "fl350" both become "350". A bare "FL" is left whole and fails as a number.
    if (level.size() > 2 && (level.compare(0, 2, "FL") == 0 || level.compare(0, 2, "fl") == 0)) {
      level = level.substr(2);
    }
    auto flightLevel = Unsigned(level, kMaxFlightLevel, "flight level");
    auto flightNumber = Unsigned(words_[4], kMaxFlightNumber, "flight number");
    // The owner is tested last, after the fields have reported their errors. The times are not
    // compared with each other or with the plan's period here.
    if (!depart || !arrive || !flightLevel || !flightNumber || owner_ != Owner::kPlan) return;
    leg.departSeconds = *depart;
    leg.arriveSeconds = *arrive;
    leg.destination = words_[2];
    leg.flightLevel = *flightLevel;
    leg.flightNumber = *flightNumber;
    schedule_->plans.back().legs.push_back(std::move(leg));
  }

  void ParsePath() {
    // Nodes after a path that fails below are still checked, then dropped. The owner becomes kPath
    // once the path is in the list.
    owner_ = Owner::kBadPath;
    if (!Count(5, "path ICAO CODE FLIGHT_NUMBERS LATITUDE LONGITUDE") || !NoOptionsLeft()) return;
    Path path;
    path.at = at_;
    path.icao = words_[0];
    const std::string& code = words_[1];
    // The length is tested first because a quoted word may be empty. The case of the letter is
    // kept in the record.
    if (code.size() != 1 || std::string_view("AaDd").find(code[0]) == std::string_view::npos) {
      return Fail("path code '" + code + "' is not A, a (arrival) or D, d (departure)");
    }
    path.code = code[0];
    auto flights = ParseFlightList(words_[2]);
    if (!flights) {
      return Fail("flight numbers '" + words_[2] + "' are not a list like 101,105-110 of numbers up to " +
                  std::to_string(kMaxFlightNumber));
    }
    path.flightNumbers = std::move(*flights);
    auto lat = Degrees(words_[3], 90, "latitude");
    auto lon = Degrees(words_[4], 180, "longitude");
    if (!lat || !lon) return;
    path.latitudeDeg = *lat;
    path.longitudeDeg = *lon;
    schedule_->paths.push_back(std::move(path));
    owner_ = Owner::kPath;
  }

  void ParseNode() {
    if (owner_ != Owner::kPath && owner_ != Owner::kBadPath) {
      return Fail("node outside a path (a node follows its path line)");
    }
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
    // An option not given leaves its field as Node starts it. BuildNode works out an absent
    // heading or length from the two end points.
    if (heading) {
      node.headingDeg = ParseDouble(*heading);
      if (!node.headingDeg) return Fail("heading '" + *heading + "' is not a number of degrees");
    }
    if (length) {
      node.lengthFt = ParseDouble(*length);
      // Zero is accepted as a length; negative values are not.
      if (!node.lengthFt || *node.lengthFt < 0)
        return Fail("length '" + *length + "' is not a number of feet");
    }
    if (extra) {
      auto value = Unsigned(*extra, 65535, "extra code");
      if (!value) return;
      node.extraCode = *value;
    }
    // ParsePath pushed the owning path last, so paths.back() is the one this node follows.
    if (owner_ == Owner::kPath) schedule_->paths.back().nodes.push_back(std::move(node));
  }

  // One shared string serves every position this parser makes, instead of a copy of the name in
  // each.
  std::shared_ptr<const std::string> file_;
  Schedule* schedule_;
  std::vector<Error>* errors_;
  SourceLine at_;
  std::vector<Token> tokens_;
  std::vector<std::string> words_;
  std::vector<Option> options_;
  // Lasts between lines, while Parse refills the fields above. Airport and aircraft lines leave it
  // alone, so a leg after them still joins the last plan.
  Owner owner_ = Owner::kNone;
};

}  // namespace

std::optional<uint32_t> ParseClockTime(const std::string& text) {
  return ParseClockText(text, kMaxClockHours);
}

void ParseSchedule(std::istream& in, const std::string& fileName, Schedule* schedule,
                   std::vector<Error>* errors) {
  LineParser parser(fileName, schedule, errors);
  schedule->source = parser.Source();
  std::string line;
  int lineNumber = 0;
  for (;;) {
    const platform::LineRead read = platform::ReadBoundedLine(in, line);
    if (read == platform::LineRead::kEnd) break;
    if (read == platform::LineRead::kTooLong) {
      // lineNumber counts the lines already parsed, so the overlong one is the next.
      errors->push_back(Error{SourceLine{fileName, lineNumber + 1},
                              "a line longer than " + std::to_string(platform::kMaxTextLineBytes) +
                                  " bytes; the schedule is read no further"});
      break;
    }
    std::string_view text = line;
    // A mark is dropped on the first line alone; there it would otherwise become part of the
    // keyword and make the record unknown.
    if (lineNumber == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      text.remove_prefix(kByteOrderMark.size());
    }
    parser.Parse(++lineNumber, text);
  }
}

void ReadScheduleFile(const std::string& path, Schedule* schedule, std::vector<Error>* errors) {
  // Set before the checks, so the schedule names its file even when nothing can be read.
  schedule->source = SourceLine{path, 0};
  const std::string unreadable = UnreadableFileReason(path);
  if (!unreadable.empty()) {
    errors->push_back(Error{SourceLine{path, 0}, unreadable});
    return;
  }
  // Binary mode leaves line ends as they are in the file; IsBlank deals with the carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors->push_back(Error{SourceLine{path, 0}, std::string("cannot be opened: ") + std::strerror(errno)});
    return;
  }
  ParseSchedule(in, path, schedule, errors);
  // bad() tells a read failure from the normal end of the file. Records read before the failure
  // stay in the schedule.
  if (in.bad()) errors->push_back(Error{SourceLine{path, 0}, "cannot be read to its end"});
}

}  // namespace schedule
