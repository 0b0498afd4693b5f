#include "sim/picture/picture_data.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "data/byte_cursor.h"
#include "data/taxi_file.h"
#include "data/traffic_database.h"
#include "data/traffic_file.h"
#include "data/traffic_lists.h"
#include "host/host_services.h"

namespace sim {
namespace {

constexpr double kMetresToFeet = 3.280839895;
constexpr double kParkedAltitudeFt = 50000.0;  // aircraft without a taxi path are parked at 50050 ft
constexpr double kGroundBandFt = 60.0;         // the ground sequences ride 5 or 10 ft above the elevation
constexpr double kNearAirportNm = 8.0;
constexpr double kPitchThreshold = 0.01;  // radians; the approach and climb pitches are 0.08 and more

double LongitudeOfArcSeconds(double arcSeconds) { return std::remainder(arcSeconds / 3600.0, 360.0); }

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  const double r = 3.141592653589793 / 180.0;
  double h = std::sin(lat1 * r) * std::sin(lat2 * r) +
             std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
  return std::acos(std::fmax(-1.0, std::fmin(1.0, h))) / r * 60.0;
}

void ReadDataSet(const std::string& rootDir, PictureData* data) {
  TrafficLists lists;
  HostServices host;  // never installed: load messages stay held and are dropped
  LoadTrafficFile(DataFilePath(rootDir, kTrafficFilePath), lists, host);
  for (const AirportRecord* a = lists.airports; a != nullptr; a = a->next) {
    MapAirport airport;
    airport.icao = a->icao;
    airport.latitudeDeg = a->latDegrees + a->latMinutes / 60.0;
    airport.longitudeDeg = a->lonDegrees + a->lonMinutes / 60.0;
    airport.elevationFt = std::trunc(a->elevation * kMetresToFeet - 15.0);
    data->airports.push_back(airport);
  }
  std::ifstream in(DataFilePath(rootDir, kTaxiFilePath), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteCursor cursor(bytes.data(), bytes.size());
  ReadTaxiData(cursor, lists, nullptr, nullptr);
  for (const TaxiPath* p = lists.taxiPaths; p != nullptr; p = p->next) {
    MapTaxiPath path;
    path.icao.assign(p->icao, strnlen(p->icao, 4));
    path.code = p->pathCode;
    path.points.emplace_back(p->latitude / 3600.0, LongitudeOfArcSeconds(p->longitude));
    for (const TaxiNode* n = p->nodes; n != nullptr; n = n->next) {
      path.points.emplace_back(n->latitude / 3600.0, LongitudeOfArcSeconds(n->longitude));
    }
    data->paths.push_back(std::move(path));
  }
}

void AddUserCells(const ObjectSample& user, PictureData* data) {
  int column = static_cast<int>(std::floor((user.longitudeDeg + 180.0) * 384.0 / 360.0));
  int row = static_cast<int>(std::floor((90.0 - user.latitudeDeg) * 256.0 / 180.0));
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (c < 0 || c > 383 || r < 0 || r > 255) continue;
      data->cells.push_back(CellBox{c, r, 90.0 - r * 180.0 / 256.0, 90.0 - (r + 1) * 180.0 / 256.0,
                                    -180.0 + c * 360.0 / 384.0, -180.0 + (c + 1) * 360.0 / 384.0});
    }
  }
}

}  // namespace

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kCruise:
      return "cruise";
    case Phase::kApproach:
      return "approach";
    case Phase::kGround:
      return "on the ground";
    case Phase::kClimb:
      return "climb-out";
    case Phase::kParked:
      return "parked high (no taxi path)";
  }
  return "";
}

const char* PhaseColour(Phase phase) {
  switch (phase) {
    case Phase::kCruise:
      return "#1f6fd1";
    case Phase::kApproach:
      return "#f28e1c";
    case Phase::kGround:
      return "#2a9d3a";
    case Phase::kClimb:
      return "#d62839";
    case Phase::kParked:
      return "#8a8a8a";
  }
  return "#000000";
}

Phase PhaseOfSample(const ObjectSample& sample, const std::vector<MapAirport>& airports) {
  if (sample.altitudeFt >= kParkedAltitudeFt) return Phase::kParked;
  for (const MapAirport& airport : airports) {
    if (sample.altitudeFt < airport.elevationFt + kGroundBandFt &&
        DistanceNm(sample.latitudeDeg, sample.longitudeDeg, airport.latitudeDeg, airport.longitudeDeg) <
            kNearAirportNm) {
      return Phase::kGround;
    }
  }
  if (sample.pitchRad > kPitchThreshold) return Phase::kApproach;
  if (sample.pitchRad < -kPitchThreshold) return Phase::kClimb;
  return Phase::kCruise;
}

PictureData CollectPictureData(const RunRecord& run) {
  PictureData data;
  ReadDataSet(run.rootDir, &data);
  // One track per tail number: the plug-in recreates its objects at every rebuild.
  std::map<std::string, Track> tracks;
  bool userSeen = false;
  for (const FrameSample& frame : run.frames) {
    if (&frame == &run.frames.front()) data.firstClock = frame.clock;
    data.lastClock = frame.clock;
    for (const ObjectSample& sample : frame.objects) {
      if (sample.object == 0) {
        if (!userSeen) {
          data.userLatitudeDeg = sample.latitudeDeg;
          data.userLongitudeDeg = sample.longitudeDeg;
          AddUserCells(sample, &data);
          userSeen = true;
        }
        continue;
      }
      auto tail = run.tailNumbers.find(sample.object);
      const std::string key =
          tail != run.tailNumbers.end() ? tail->second : "#" + std::to_string(sample.object);
      Track& track = tracks[key];
      if (track.points.empty()) {
        track.object = sample.object;
        track.tail = key;
        auto model = run.models.find(sample.object);
        if (model != run.models.end()) track.model = model->second;
      }
      Phase phase = PhaseOfSample(sample, data.airports);
      if (phase == Phase::kApproach) track.arrives = true;
      track.points.push_back(TrackPoint{frame.clock, sample.latitudeDeg, sample.longitudeDeg,
                                        sample.altitudeFt, sample.headingRad, phase});
    }
  }
  for (auto& entry : tracks) data.tracks.push_back(std::move(entry.second));
  return data;
}

}  // namespace sim
