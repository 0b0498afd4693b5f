#pragma once

// A flat frame in feet around an airport, on the plug-in's sphere (6077 feet
// to the arc minute): x east, y north. Taxi geometry is laid out here and
// turned back into degrees for the schedule. Its trigonometry is the
// portable one, so that an import gives the same bytes on Linux and Windows.

#include <cmath>

#include "tools/bgl/portable_math.h"

namespace fgimport {

inline constexpr double kFeetPerNm = 6077.0;  // one arc minute of the plug-in's sphere
inline constexpr double kFeetPerMetre = 3.280839895;
inline constexpr double kPi = 3.141592653589793;

struct LocalPoint {
  double x = 0;  // feet east of the origin
  double y = 0;  // feet north of the origin
};

inline LocalPoint operator+(LocalPoint a, LocalPoint b) { return {a.x + b.x, a.y + b.y}; }
inline LocalPoint operator-(LocalPoint a, LocalPoint b) { return {a.x - b.x, a.y - b.y}; }
inline LocalPoint operator*(LocalPoint a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(LocalPoint a, LocalPoint b) { return a.x * b.x + a.y * b.y; }
inline double Length(LocalPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline double Distance(LocalPoint a, LocalPoint b) { return Length(a - b); }

// Unit vector of a heading in radians, clockwise from north.
inline LocalPoint HeadingVector(double headingRad) {
  return {portable::Sin(headingRad), portable::Cos(headingRad)};
}

// Heading of a vector in radians, 0 to 2 pi.
inline double HeadingOf(LocalPoint v) {
  double h = portable::Atan2(v.x, v.y);
  return h < 0 ? h + 2 * kPi : h;
}

class LocalFrame {
 public:
  LocalFrame(double latitudeDeg, double longitudeDeg)
      : lat0_(latitudeDeg), lon0_(longitudeDeg), cosLat_(portable::Cos(latitudeDeg * kPi / 180.0)) {}

  LocalPoint ToLocal(double latitudeDeg, double longitudeDeg) const {
    double dLon = longitudeDeg - lon0_;
    if (dLon > 180) dLon -= 360;
    if (dLon < -180) dLon += 360;
    return {dLon * 60.0 * kFeetPerNm * cosLat_, (latitudeDeg - lat0_) * 60.0 * kFeetPerNm};
  }

  void ToDegrees(LocalPoint p, double* latitudeDeg, double* longitudeDeg) const {
    *latitudeDeg = lat0_ + p.y / (60.0 * kFeetPerNm);
    double lon = lon0_ + p.x / (60.0 * kFeetPerNm * cosLat_);
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    *longitudeDeg = lon;
  }

 private:
  double lat0_, lon0_, cosLat_;
};

}  // namespace fgimport
