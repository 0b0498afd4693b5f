/*
 * Picks round steps for grid lines, scale bars and time ticks from fixed tables, and writes angles
 * as text. Each search depends on the order of its table and takes the first entry that fits.
 */
#include "sim/picture/map_view.h"

#include <cstdio>
#include <string>

namespace sim {

double GraticuleStep(double pixelsPerDegree, double targetPixels) {
  // Whole minutes of arc that divide a degree, then whole degrees.
  static const double kSteps[] = {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 15.0 / 60, 0.5, 1, 2, 5, 10};
  for (double step : kSteps) {
    if (step * pixelsPerDegree >= targetPixels) return step;
  }
  return 10;
}

double ScaleBarNm(double pixelsPerNm, double maxPixels) {
  static const double kLengths[] = {100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
  for (double nm : kLengths) {
    // Longest first: at 8 pixels per mile and 150 allowed, 20 nm needs 160, so 10 nm is taken.
    if (nm * pixelsPerNm <= maxPixels) return nm;
  }
  return 0.1;
}

double TimeTickStep(double spanSeconds, double widthPixels, double minPixels) {
  static const double kSteps[] = {10,   30,   60,   120,   300,   600,   900,
                                  1800, 3600, 7200, 10800, 21600, 43200, 86400};
  for (double step : kSteps) {
    // An empty span returns the first step before any division by zero.
    if (spanSeconds <= 0 || step / spanSeconds * widthPixels >= minPixels) return step;
  }
  return 86400;
}

std::string DegreesText(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  // Rounds to whole minutes before splitting, so 47.9999 becomes 48 degrees and not 47 degrees 60
  // minutes.
  const long minutes = std::lround(std::fabs(degrees) * 60.0);
  char text[32];
  if (minutes % 60 == 0) {
    std::snprintf(text, sizeof text, "%ld\xC2\xB0%c", minutes / 60, hemisphere);
  } else {
    std::snprintf(text, sizeof text, "%ld\xC2\xB0%02ld'%c", minutes / 60, minutes % 60, hemisphere);
  }
  return text;
}

}  // namespace sim
