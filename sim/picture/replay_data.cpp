/*
 * Turns a run and its picture data into one compact JSON text and sets it into the built-in page
 * template. ReplayHtml chains the two steps, ReplayRunJson and then ReplayPage, and
 * WriteReplayHtml hands the result to the file writer. Tracks and taxi paths are written as whole
 * numbers to keep the text short, while airports, close-up and apron keep plain degrees. The key
 * names and the order inside each array are the contract with the page's script.
 */
#include "sim/picture/replay_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "data/units.h"
#include "sim/picture/pictures.h"
#include "sim/picture/safe_text.h"
#include "sim/picture/svg_text.h"

using namespace wt;

namespace sim {

// Declared outside the unnamed namespace, where the name would be local to this file and could not
// be linked to its definition.
extern const char kReplayPageTemplate[];  // replay_page.html, built into the program

namespace {

constexpr double kKnotsPerFootPerSecond = kSecondsPerHour / double{kFeetPerNauticalMile};
constexpr const char* kDataMark = "__RUN_DATA__";

// Units of 1e-5 degrees, about 1.1 m of latitude: 47.5 becomes 4750000.
long Fixed(double degrees) { return std::lround(degrees * 1e5); }

// The running frame, latitude and longitude carry on across pieces, so a reader must keep summing
// through a jump. They start at 0, which makes the first keyframe absolute.
nlohmann::json KeyframesOf(const AircraftTrack& track) {
  nlohmann::json k = nlohmann::json::array();
  int frame = 0;
  long lat = 0, lon = 0;
  bool first = true;
  for (const TrackPiece& piece : track.pieces) {
    for (std::size_t i = 0; i < piece.points.size(); ++i) {
      const Keyframe& p = piece.points[i];
      int begins = 0;
      // The track's first point counts as appeared whatever its piece says; later pieces give
      // their start plus 1, so kReplaced is written as 2.
      if (i == 0) begins = first ? 1 : 1 + static_cast<int>(piece.start);
      first = false;
      // Rounded before the differences are taken, so rounding errors do not add up along the
      // track.
      const long la = Fixed(p.latitudeDeg), lo = Fixed(p.longitudeDeg);
      // fmod keeps the sign, so -90 needs the turn added to become 270.
      double heading = std::fmod(p.headingRad * 180.0 / 3.141592653589793, 360.0);
      if (heading < 0) heading += 360.0;
      k.push_back(p.frame - frame);
      k.push_back(la - lat);
      k.push_back(lo - lon);
      k.push_back(std::lround(p.altitudeFt));
      // The remainder catches rounding up to a full turn: 359.96 gives 3600, written as 0.
      k.push_back(std::lround(heading * 10) % 3600);
      k.push_back(std::lround(p.speedFtPerSecond * kKnotsPerFootPerSecond));
      // Phases run from 0 to 4 and so fit below 8: an approach (1) that begins re-placed (2) is
      // 17.
      k.push_back(static_cast<int>(p.phase) + 8 * begins);
      frame = p.frame;
      lat = la;
      lon = lo;
    }
  }
  return k;
}

}  // namespace

std::string ReplayRunJson(const RunRecord& run, const PictureData& data) {
  nlohmann::json j;
  j["start"] = run.firstClock;
  j["step"] = run.stepSeconds;
  j["frames"] = run.frames;
  nlohmann::json user = nlohmann::json::array();
  // Unlike an aircraft's keyframes, these hold absolute frames and positions.
  for (const Keyframe& k : run.user) user.push_back({k.frame, Fixed(k.latitudeDeg), Fixed(k.longitudeDeg)});
  j["user"] = user;
  j["closeUp"] = {{"icao", SafeText(data.closeUp.icao)},
                  {"reason", data.closeUp.reason},
                  {"lat", data.closeUp.latitudeDeg},
                  {"lon", data.closeUp.longitudeDeg}};
  j["apron"] = {{"icao", SafeText(data.apron.icao)},
                {"title", SafeText(ApronTitle(data.apron, run, data.closeUp.icao))},
                {"lat", data.apron.latitudeDeg},
                {"lon", data.apron.longitudeDeg},
                {"halfNm", data.apron.halfNm},
                {"frame", data.apron.frame}};
  nlohmann::json airports = nlohmann::json::array();
  for (const MapAirport& a : data.airports)
    airports.push_back({SafeText(a.icao), a.latitudeDeg, a.longitudeDeg});
  j["airports"] = airports;
  nlohmann::json paths = nlohmann::json::array();
  for (const MapTaxiPath& p : data.paths) {
    nlohmann::json points = nlohmann::json::array();
    for (const auto& [lat, lon] : p.points) {
      points.push_back(Fixed(lat));
      points.push_back(Fixed(lon));
    }
    paths.push_back(points);
  }
  j["paths"] = paths;
  j["rebuilds"] = run.rebuildFrames;
  nlohmann::json phases = nlohmann::json::array();
  // kAllPhases is in the order of the enum's values, so entry i describes the phase number i
  // packed into the keyframes.
  for (Phase phase : kAllPhases) phases.push_back({PhaseName(phase), PhaseColour(phase)});
  j["phases"] = phases;
  nlohmann::json aircraft = nlohmann::json::array();
  for (const AircraftTrack& t : run.aircraft) {
    aircraft.push_back({{"tail", SafeText(t.tail)}, {"model", SafeText(t.model)}, {"k", KeyframesOf(t)}});
  }
  j["aircraft"] = aircraft;
  // Invalid UTF-8 is replaced here; the default handler would throw.
  std::string json = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Nothing in the data may end the script element that holds it or open a comment in it ("</script",
  // "<!--", "<script"): every "<" (only ever inside a JSON string) is written as its escape.
  std::string safe;
  safe.reserve(json.size());
  for (char c : json) {
    // This must follow dump, which would double the backslash of an escape put in earlier. Parsing
    // the JSON turns it back into "<".
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

// Inserts runJson as it stands, so it must already be escaped as ReplayRunJson does. Only the
// template's first mark is replaced, and a template without one is returned unchanged.
std::string ReplayPage(const std::string& runJson) {
  std::string page = kReplayPageTemplate;
  const std::size_t at = page.find(kDataMark);
  if (at != std::string::npos) page.replace(at, std::string(kDataMark).size(), runJson);
  return page;
}

std::string ReplayHtml(const RunRecord& run, const PictureData& data) {
  return ReplayPage(ReplayRunJson(run, data));
}

bool WriteReplayHtml(const RunRecord& run, const PictureData& data, const std::string& path,
                     std::string* error) {
  return WriteTextFile(path, ReplayHtml(run, data), error);
}

}  // namespace sim
