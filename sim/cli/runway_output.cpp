/*
 * Feeds a run's frames to a RunwayWatch and writes what it gathered as text. Prepare() comes
 * first, as it checks the airport codes and builds the watch; Sample() then passes on each frame,
 * and Write() saves the log. With an empty path no watch is built, Sample() does nothing and
 * Write() reports success.
 */
#include "sim/cli/runway_output.h"

#include <fstream>
#include <sstream>

#include "sim/cli/run_values.h"
#include "sim/picture/picture_data.h"
#include "sim/runway/runway_lines.h"
#include "sim/runway/runway_log_text.h"
#include "sim/runway/runways.h"

namespace sim {

bool RunwayOutput::Prepare(const RunwayLogRequest& request, const std::string& root, double stepSeconds,
                           std::string* error) {
  request_ = request;
  if (request.path.empty()) return true;
  PictureData data = ReadPictureData(root);
  for (const std::string& icao : request.airports) {
    if (FindMapAirport(data.airports, icao) == nullptr) {
      *error = "--runway-log-airports: " +
               AirportNotInText(icao, AirportCodes(data.airports), root + "/database/traffic.bgl");
      return false;
    }
  }
  // RunwaysOf() needs the airports, so it must run before the next line moves them into the watch.
  std::vector<Runway> runways = RunwaysOf(RunwayLinesOf(data.paths), data.airports);
  watch_ = std::make_unique<RunwayWatch>(std::move(runways), std::move(data.airports), stepSeconds);
  return true;
}

void RunwayOutput::Sample(const HostSampler& frame) {
  if (watch_) watch_->Frame(frame);
}

bool RunwayOutput::Write(std::string* error) const {
  if (!watch_) return true;
  std::ofstream out(request_.path, std::ios::trunc);
  out << RunwayLogText(*watch_, request_.airports);
  // Closing flushes the stream, so a failure in the last write also shows in the test below.
  out.close();
  if (!out) {
    *error = "cannot write the runway log " + request_.path;
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ParseAirportList(const std::string& text) {
  std::vector<std::string> codes;
  std::istringstream in(text);
  std::string code;
  while (std::getline(in, code, ',')) {
    // "EHAM,,EBBR" gives an empty code in the middle and the whole list is refused.
    if (code.empty() || code.size() > 4) return std::nullopt;
    codes.push_back(code);
  }
  if (codes.empty()) return std::nullopt;
  return codes;
}

}  // namespace sim
