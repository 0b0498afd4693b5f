#include "sim/picture/pictures.h"

// Placeholder until the map and the replay page land.
namespace sim {
bool WriteTrafficMapSvg(const RunRecord&, const std::string&, std::string* error) {
  if (error != nullptr) *error = "maps are not drawn yet";
  return false;
}
bool WriteReplayHtml(const RunRecord&, const std::string&, std::string* error) {
  if (error != nullptr) *error = "replay pages are not written yet";
  return false;
}
}  // namespace sim
