#pragma once

#include <string>

namespace sim {

// The self-contained replay page around the run's data (a JSON object).
// Opened with "#selftest" it moves the slider itself and writes what it saw
// into the element "selftest".
std::string ReplayPage(const std::string& runJson);

}  // namespace sim
