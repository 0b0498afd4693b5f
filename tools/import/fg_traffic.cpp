/*
 * Parses FlightGear traffic XML with expat and appends the aircraft and flights it finds to a
 * TrafficInput that several files can share. Expat's callbacks pass start tags, text and end tags
 * to one handler per file, which gathers text as it arrives and stores a field when its element
 * closes. Flights nested in an aircraft wait until that aircraft ends, since their pool may depend
 * on fields that come after them. Given a folder, the reader first collects and sorts the paths,
 * then reads the files one by one.
 */
#include "tools/import/fg_traffic.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/platform/bounded_read.h"

namespace fgimport {
namespace {

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Anything else, an empty element included, counts as no.
bool IsYes(const std::string& text) {
  std::string lower;
  for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower == "yes" || lower == "true" || lower == "1";
}

// Collects the text of the leaf elements of one <aircraft> or <flight>.
class TrafficHandler {
 public:
  TrafficHandler(XML_Parser parser, const std::string& file, TrafficInput* input, IssueLog* issues)
      : parser_(parser), file_(file), input_(input), issues_(issues) {}

  void Start(const char* name) {
    path_.push_back(name);
    // Drops what the parent has gathered so far, such as the indentation before this child, so
    // that a leaf holds only its own text.
    text_.clear();
    const std::string element = name;
    if (element == "aircraft") {
      inAircraft_ = true;
      aircraft_ = FgAircraft{};
      aircraft_.at = Here();
      nestedFlights_.clear();
    } else if (element == "flight") {
      inFlight_ = true;
      flight_ = FgFlight{};
      flight_.at = Here();
    }
  }

  // The flight is tested before the aircraft because both flags are set inside a nested flight;
  // the other way round, its callsign or port would be taken for a field of the aircraft.
  void End(const char* name) {
    const std::string element = name;
    const std::string text = Trim(text_);
    text_.clear();
    if (inFlight_ && element != "flight") {
      StoreFlightField(element, text);
    } else if (inFlight_) {
      inFlight_ = false;
      if (inAircraft_) {
        nestedFlights_.push_back(flight_);
      } else {
        input_->flights.push_back(flight_);
      }
    } else if (inAircraft_ && element != "aircraft") {
      StoreAircraftField(element, text);
    } else if (inAircraft_) {
      inAircraft_ = false;
      // Only an aircraft with nested flights falls back on its registration. With registration
      // PH-ABC, no pool and two nested flights that name none, all three records get the pool
      // "PH-ABC". This has to wait for the end tag, as the registration may be written after the
      // flights.
      if (!nestedFlights_.empty() && aircraft_.pool.empty()) aircraft_.pool = aircraft_.registration;
      for (FgFlight& flight : nestedFlights_) {
        if (flight.pool.empty()) flight.pool = aircraft_.pool;
        // Nested flights reach the input only here, so an XML error before </aircraft> drops them
        // together with their aircraft.
        input_->flights.push_back(flight);
      }
      input_->aircraft.push_back(aircraft_);
    }
    // Popped last: Parent() counts on the closing element still being on top of the path while its
    // field is stored.
    if (!path_.empty()) path_.pop_back();
  }

  // Expat may deliver the text of one element in several calls, so pieces are appended here and
  // trimmed only in End.
  void Text(const char* data, int length) { text_.append(data, static_cast<std::size_t>(length)); }

 private:
  // Asks the parser where it stands now: in Start that is the line of the opening tag, in End that
  // of the closing one.
  SourceRef Here() const { return SourceRef{file_, static_cast<long>(XML_GetCurrentLineNumber(parser_))}; }

  // The parent of the element that just ended, e.g. "departure" for <port>.
  std::string Parent() const { return path_.size() >= 2 ? path_[path_.size() - 2] : ""; }

  // Ports and times count only directly below <departure> or <arrival>. Other elements are
  // ignored, and a repeated one overwrites the earlier value.
  void StoreFlightField(const std::string& element, const std::string& text) {
    const std::string parent = Parent();
    if (element == "callsign")
      flight_.callsign = text;
    else if (element == "required-aircraft")
      flight_.pool = text;
    else if (element == "cruise-alt")
      flight_.cruiseAlt = text;
    else if (element == "repeat")
      flight_.repeat = text;
    else if (element == "port" && parent == "departure")
      flight_.departPort = text;
    else if (element == "time" && parent == "departure")
      flight_.departTime = text;
    else if (element == "port" && parent == "arrival")
      flight_.arrivePort = text;
    else if (element == "time" && parent == "arrival")
      flight_.arriveTime = text;
  }

  void StoreAircraftField(const std::string& element, const std::string& text) {
    if (element == "model")
      aircraft_.model = text;
    else if (element == "livery")
      aircraft_.livery = text;
    else if (element == "airline")
      aircraft_.airline = text;
    else if (element == "home-port")
      aircraft_.homePort = text;
    else if (element == "required-aircraft")
      aircraft_.pool = text;
    else if (element == "actype")
      aircraft_.acType = text;
    else if (element == "flighttype")
      aircraft_.flightType = text;
    else if (element == "performance-class")
      aircraft_.performanceClass = text;
    else if (element == "registration")
      aircraft_.registration = text;
    else if (element == "heavy")
      aircraft_.heavy = IsYes(text);
    else if (element == "radius") {
      char* end = nullptr;
      double value = std::strtod(text.c_str(), &end);
      // The whole text must be a number strictly between 0 and 1000: "18.5" passes, while "18.5m"
      // stops at the m and is reported. An empty element is passed over silently and the radius
      // stays 0, meaning not given.
      if (!text.empty() && end && *end == '\0' && value > 0 && value < 1000) {
        aircraft_.radiusMetres = value;
      } else if (!text.empty()) {
        issues_->Add("bad-radius", Here(), "radius '" + text + "' is not a size in metres; left out");
      }
    }
  }

  XML_Parser parser_;
  std::string file_;
  TrafficInput* input_;
  IssueLog* issues_;
  std::vector<std::string> path_;
  std::string text_;
  bool inAircraft_ = false, inFlight_ = false;
  FgAircraft aircraft_;
  FgFlight flight_;
  // Flights of the aircraft being read; cleared at each <aircraft>.
  std::vector<FgFlight> nestedFlights_;
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char**) {
  static_cast<TrafficHandler*>(data)->Start(name);
}
void XMLCALL OnEnd(void* data, const XML_Char* name) { static_cast<TrafficHandler*>(data)->End(name); }
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  static_cast<TrafficHandler*>(data)->Text(text, length);
}

}  // namespace

void ReadTrafficFile(const std::string& path, TrafficInput* input, IssueLog* issues) {
  std::string content, problem;
  if (!platform::ReadWholeFile(path, kMaxXmlFileBytes, &content, &problem)) {
    issues->Add("unreadable-file", SourceRef{path, 0}, "the traffic file " + problem + "; left out");
    return;
  }
  // The input may already hold records of earlier files, so the counts before parsing are kept to
  // report this file's share: 10 aircraft before and 12 at the error give "kept the 2 aircraft".
  const std::size_t aircraftBefore = input->aircraft.size(), flightsBefore = input->flights.size();

  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) throw std::bad_alloc();
  TrafficHandler handler(parser, path, input, issues);
  XML_SetUserData(parser, &handler);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // The final 1 tells expat that this is the whole document, so elements left open at the end are
  // an error too.
  const bool ok = XML_Parse(parser, content.data(), static_cast<int>(content.size()), 1) == XML_STATUS_OK;
  if (!ok) {
    const long line = static_cast<long>(XML_GetCurrentLineNumber(parser));
    issues->Add("xml-error", SourceRef{path, line},
                std::string("not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(parser)) +
                    "); the rest of the file is left out: kept the " +
                    std::to_string(input->aircraft.size() - aircraftBefore) + " aircraft and " +
                    std::to_string(input->flights.size() - flightsBefore) + " flights before it");
  }
  XML_ParserFree(parser);
  // Counts files that were parsed, malformed ones included, but not those that could not be read.
  ++input->files;
}

void ReadTrafficPath(const std::string& path, TrafficInput* input, IssueLog* issues) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With an error code the test does not throw; a path that is no folder, a missing one included,
  // goes to ReadTrafficFile.
  if (!fs::is_directory(path, ec)) return ReadTrafficFile(path, input, issues);
  std::vector<std::string> files;
  // An error while listing ends the walk without an exception; the files found until then are
  // still read.
  for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".xml") files.push_back(it->path().string());
  }
  if (ec) issues->Add("unreadable-file", SourceRef{path, 0}, "cannot list the folder: " + ec.message());
  std::sort(files.begin(), files.end());
  if (files.empty()) issues->Add("no-traffic-files", SourceRef{path, 0}, "no .xml files in this folder");
  for (const std::string& file : files) ReadTrafficFile(file, input, issues);
}

}  // namespace fgimport
