/*
 * Reads an airport's ground network from XML attributes into parkings, nodes and arcs, reporting
 * the records it leaves out. Expat's start-tag callback turns the attributes into a map and hands
 * them to a handler, which checks and stores each record. Parkings and nodes go straight into the
 * network, while arcs wait until the document has ended, because an arc may be written before the
 * nodes it names. A malformed document yields no network at all.
 */
#include "tools/import/ground_net.h"

#include <expat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/platform/bounded_read.h"

namespace fgimport {
namespace {

// Accepts text that is a finite number from end to end. The value may be overwritten even when the
// result is false, so callers must not use it then.
bool Number(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno when a number is out of range but never clears it, so an old error would
  // otherwise reject a good number.
  errno = 0;
  *value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && errno == 0 && std::isfinite(*value);
}

// Takes whole numbers in whatever form strtod reads, so "12.0" gives 12 and "12.5" fails. The
// bound of 1e9 keeps the cast within a 32-bit long.
bool Integer(const std::string& text, long* value) {
  double number = 0;
  if (!Number(text, &number) || number != std::floor(number) || std::fabs(number) > 1e9) return false;
  *value = static_cast<long>(number);
  return true;
}

using Attributes = std::map<std::string, std::string>;

class GroundNetHandler {
 public:
  GroundNetHandler(XML_Parser parser, const std::string& file, GroundNet* net, IssueLog* issues)
      : parser_(parser), file_(file), net_(net), issues_(issues) {}

  // Elements are known by name alone, wherever they are nested; others are ignored.
  void Start(const std::string& element, const Attributes& attributes) {
    const SourceRef at{file_, static_cast<long>(XML_GetCurrentLineNumber(parser_))};
    if (element == "Parking") return AddParking(at, attributes);
    if (element == "node") return AddNode(at, attributes);
    if (element == "arc") return AddArc(at, attributes);
  }

  // Arcs to indices that are neither a parking nor a node are left out.
  void Finish() {
    // Runs once, after a successful parse, when the indices of parkings and nodes have been
    // collected.
    std::vector<GroundArc> kept;
    for (const GroundArc& arc : pending_) {
      if (!indices_.count(arc.begin) || !indices_.count(arc.end)) {
        issues_->Add("groundnet-bad-arc", arc.at,
                     "arc " + std::to_string(arc.begin) + " -> " + std::to_string(arc.end) +
                         " names a node that is not in the network; left out");
        continue;
      }
      kept.push_back(arc);
    }
    net_->arcs = std::move(kept);
  }

 private:
  static std::string Get(const Attributes& a, const char* name) {
    auto it = a.find(name);
    return it == a.end() ? std::string() : it->second;
  }

  bool Position(const SourceRef& at, const Attributes& a, double* lat, double* lon, const char* what) {
    auto la = ParseGroundCoordinate(Get(a, "lat"), true);
    auto lo = ParseGroundCoordinate(Get(a, "lon"), false);
    if (!la || !lo) {
      issues_->Add("groundnet-bad-record", at,
                   std::string(what) + " with position '" + Get(a, "lat") + "', '" + Get(a, "lon") +
                       "' that cannot be read; left out");
      return false;
    }
    *lat = *la;
    *lon = *lo;
    return true;
  }

  // Claims the index as well as reading it, so it must be called once per record. Parkings and
  // nodes share the set: a node with the index of an earlier parking is left out.
  bool Index(const SourceRef& at, const Attributes& a, long* index, const char* what) {
    if (!Integer(Get(a, "index"), index) || *index < 0) {
      issues_->Add("groundnet-bad-record", at, std::string(what) + " without an index; left out");
      return false;
    }
    if (!indices_.insert(*index).second) {
      issues_->Add(
          "groundnet-bad-record", at,
          std::string(what) + " index " + std::to_string(*index) + " is used twice; the second is left out");
      return false;
    }
    return true;
  }

  void AddParking(const SourceRef& at, const Attributes& a) {
    GroundParking p;
    p.at = at;
    // The position is checked first, so a record without a usable one does not claim its index and
    // a later record may still take it.
    if (!Position(at, a, &p.latitudeDeg, &p.longitudeDeg, "parking") || !Index(at, a, &p.index, "parking"))
      return;
    // Absent, a heading is 0 and a radius unknown; given, each must be usable.
    const std::string heading = Get(a, "heading"), radius = Get(a, "radius");
    // Number fills the heading as part of the test; a missing attribute skips it and leaves the
    // default 0. Both -360 and 360 are accepted, and the heading is stored as written, not
    // normalised.
    if (!heading.empty() && (!Number(heading, &p.headingDeg) || std::fabs(p.headingDeg) > 360)) {
      issues_->Add("groundnet-bad-record", at,
                   "parking with heading '" + heading + "', not -360 to 360 degrees; left out");
      return;
    }
    if (!radius.empty() &&
        (!Number(radius, &p.radiusMetres) || p.radiusMetres < 0 || p.radiusMetres > 1000)) {
      issues_->Add("groundnet-bad-record", at,
                   "parking with radius '" + radius + "', not 0 to 1000 metres; left out");
      return;
    }
    p.type = Get(a, "type");
    p.name = Get(a, "name");
    p.number = Get(a, "number");
    p.airlineCodes = Get(a, "airlineCodes");
    net_->parkings.push_back(p);
  }

  void AddNode(const SourceRef& at, const Attributes& a) {
    GroundNode n;
    n.at = at;
    if (!Position(at, a, &n.latitudeDeg, &n.longitudeDeg, "node") || !Index(at, a, &n.index, "node")) return;
    // Only the exact value "1" marks a runway node; a missing attribute means it is not on one.
    n.onRunway = Get(a, "isOnRunway") == "1";
    net_->nodes.push_back(n);
  }

  void AddArc(const SourceRef& at, const Attributes& a) {
    GroundArc arc;
    arc.at = at;
    // Only the form of the two ends is checked here; whether they are known indices is left to
    // Finish.
    if (!Integer(Get(a, "begin"), &arc.begin) || !Integer(Get(a, "end"), &arc.end)) {
      issues_->Add("groundnet-bad-arc", at, "arc without begin and end; left out");
      return;
    }
    arc.pushBack = Get(a, "isPushBackRoute") == "1";
    pending_.push_back(arc);
  }

  XML_Parser parser_;
  std::string file_;
  GroundNet* net_;
  IssueLog* issues_;
  // Indices claimed so far by parkings and nodes; arcs are checked against it.
  std::set<long> indices_;
  std::vector<GroundArc> pending_;
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Attributes a;
  // Expat passes names and values in turn, ended by a null pointer. They are copied into strings
  // because its pointers are only good during the callback.
  for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) a[attributes[i]] = attributes[i + 1];
  static_cast<GroundNetHandler*>(data)->Start(name, a);
}

}  // namespace

std::optional<double> ParseGroundCoordinate(const std::string& text, bool latitude) {
  if (text.empty()) return std::nullopt;
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char* positive = latitude ? "N" : "E";
  const char* negative = latitude ? "S" : "W";
  const double limit = latitude ? 90 : 180;
  double value = 0;
  // The letter must suit the axis: "E004 44.492" read as a latitude falls through to the plain
  // number and fails there.
  if (hemisphere == positive[0] || hemisphere == negative[0]) {
    std::istringstream in(text.substr(1));
    double degrees = 0, minutes = 0;
    std::string rest;
    // Both degrees and minutes are required and nothing may follow them, so "N52" and "N52 17.655
    // x" are refused, as are 60 minutes or a minus sign before a non-zero number.
    if (!(in >> degrees >> minutes) || (in >> rest) || degrees < 0 || minutes < 0 || minutes >= 60) {
      return std::nullopt;
    }
    // "N52 17.655" gives 52 + 17.655 / 60 = 52.29425, and "W004 30" gives -4.5.
    value = (degrees + minutes / 60.0) * (hemisphere == negative[0] ? -1 : 1);
  } else if (!Number(text, &value)) {
    return std::nullopt;
  }
  // Applies to both notations; exactly 90 or 180 degrees still passes, but "N90 1" does not.
  if (std::fabs(value) > limit) return std::nullopt;
  return value;
}

std::optional<GroundNet> ReadGroundNet(const std::string& path, IssueLog* issues) {
  std::string content, problem;
  if (!platform::ReadWholeFile(path, kMaxXmlFileBytes, &content, &problem)) {
    issues->Add("groundnet-xml", SourceRef{path, 0}, "the ground network " + problem + "; not used");
    return std::nullopt;
  }
  GroundNet net;
  net.file = path;
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) throw std::bad_alloc();
  GroundNetHandler handler(parser, path, &net, issues);
  XML_SetUserData(parser, &handler);
  XML_SetElementHandler(parser, OnStart, nullptr);
  // The handler writes into net during this call, so records reported as left out stay in the log
  // even if the parse then fails.
  const bool ok = XML_Parse(parser, content.data(), static_cast<int>(content.size()), 1) == XML_STATUS_OK;
  if (!ok) {
    // The line and the error text come from the parser, so the report is made before it is freed.
    issues->Add("groundnet-xml", SourceRef{path, static_cast<long>(XML_GetCurrentLineNumber(parser))},
                std::string("not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(parser)) +
                    "); the ground network is not used");
    XML_ParserFree(parser);
    return std::nullopt;
  }
  XML_ParserFree(parser);
  handler.Finish();
  return net;
}

std::string FindGroundNetFile(const std::string& folder, const std::string& icao) {
  namespace fs = std::filesystem;
  // The I/C/A layout below uses the first three characters, so a shorter code has no path there.
  if (icao.size() < 3) return "";
  const fs::path base(folder);
  const fs::path candidates[] = {
      base / icao / "parking.xml",
      base / icao / (icao + ".groundnet.xml"),
      base / std::string(1, icao[0]) / std::string(1, icao[1]) / std::string(1, icao[2]) /
          (icao + ".groundnet.xml"),
      base / (icao + ".groundnet.xml"),
  };
  std::error_code ec;
  // The first file that exists wins, so parking.xml hides a groundnet file beside it. A path that
  // cannot be examined counts as absent and the next is tried.
  for (const fs::path& p : candidates) {
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

}  // namespace fgimport
