#pragma once

// The values of wendrel-sim's options and the user's place in the data set.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// "HH:MM" or "HH:MM:SS" -> seconds of the day.
std::optional<int32_t> ParseClockText(const std::string& text);
// The longest run: 31 days of simulated time (a run of 1e30 s never ended).
inline constexpr double kMaxRunSeconds = 31.0 * 86400.0;
// "90m", "1h", "1h30m", "45s", "1.5h" or a bare number of seconds -> seconds;
// nothing beyond kMaxRunSeconds.
std::optional<double> ParseDurationText(const std::string& text);
// "LAT,LON" in degrees, north and east positive.
struct Degrees {
  double latitude = 0.0;
  double longitude = 0.0;
};
std::optional<Degrees> ParsePositionText(const std::string& text);

// An airport of the traffic schedule file under root.
struct AirportPlace {
  std::string icao;
  double latitudeDeg = 0.0;   // north positive
  double longitudeDeg = 0.0;  // east positive
  double elevationFt = 0.0;
};

// "airport ICAO is not in PATH (nearest: A, B)", the data set's codes nearest
// to the one asked for named where there are any.
std::string AirportNotInText(const std::string& icao, const std::vector<std::string>& codes,
                             const std::string& path);

// The airport with this code (letter case ignored, first in file order).
// Returns nothing with *error set when the file or the airport is missing.
std::optional<AirportPlace> FindAirportPlace(const std::string& root, const std::string& icao,
                                             std::string* error);
// The data set's hub: the airport most legs fly to (the first in file order of
// those tied). Nothing when the file holds no airport.
std::optional<AirportPlace> FindHub(const std::string& root);

}  // namespace sim
