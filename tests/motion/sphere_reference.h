#pragma once

// Reference geometry for the tests, worked with unit vectors rather than with
// the spherical trigonometry of the code under test.

#include <cmath>

namespace sphere_reference {

inline constexpr double kPi = 3.141592653589793;

struct Vec {
  double x, y, z;
};

inline Vec FromDegrees(double latDeg, double lonDeg) {
  const double lat = latDeg * kPi / 180.0;
  const double lon = lonDeg * kPi / 180.0;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

inline double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Degrees of latitude and east longitude (-180..180) of a point.
struct Degrees {
  double lat, lon;
};

inline Degrees ToDegrees(const Vec& v) {
  return {std::atan2(v.z, std::hypot(v.x, v.y)) * 180.0 / kPi, std::atan2(v.y, v.x) * 180.0 / kPi};
}

// Great-circle distance in nautical miles (arc minutes).
inline double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  const Vec a = FromDegrees(lat1, lon1);
  const Vec b = FromDegrees(lat2, lon2);
  const Vec c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b)) * 180.0 / kPi * 60.0;
}

// The point distanceNm along the great circle from (lat1, lon1) towards (lat2, lon2).
inline Degrees Towards(double lat1, double lon1, double lat2, double lon2, double distanceNm) {
  const Vec a = FromDegrees(lat1, lon1);
  const Vec b = FromDegrees(lat2, lon2);
  const double along = Dot(a, b);
  Vec t{b.x - along * a.x, b.y - along * a.y, b.z - along * a.z};
  const double n = std::sqrt(Dot(t, t));
  t = {t.x / n, t.y / n, t.z / n};
  const double d = distanceNm / 60.0 * kPi / 180.0;
  return ToDegrees({std::cos(d) * a.x + std::sin(d) * t.x, std::cos(d) * a.y + std::sin(d) * t.y,
                    std::cos(d) * a.z + std::sin(d) * t.z});
}

// Initial course from 1 to 2 in degrees clockwise from north, 0..360.
inline double CourseDeg(double lat1, double lon1, double lat2, double lon2) {
  const Vec b = FromDegrees(lat2, lon2);
  const Vec north{-std::sin(lat1 * kPi / 180) * std::cos(lon1 * kPi / 180),
                  -std::sin(lat1 * kPi / 180) * std::sin(lon1 * kPi / 180), std::cos(lat1 * kPi / 180)};
  const Vec east{-std::sin(lon1 * kPi / 180), std::cos(lon1 * kPi / 180), 0.0};
  const double c = std::atan2(Dot(b, east), Dot(b, north)) * 180.0 / kPi;
  return c < 0 ? c + 360.0 : c;
}

// The point distanceNm from (lat1, lon1) along the great circle leaving it on courseDeg.
inline Degrees OnCourse(double lat1, double lon1, double courseDeg, double distanceNm) {
  const double lat = lat1 * kPi / 180, lon = lon1 * kPi / 180, c = courseDeg * kPi / 180;
  const Vec a = FromDegrees(lat1, lon1);
  const Vec north{-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  const Vec east{-std::sin(lon), std::cos(lon), 0.0};
  const Vec t{std::cos(c) * north.x + std::sin(c) * east.x, std::cos(c) * north.y + std::sin(c) * east.y,
              std::cos(c) * north.z + std::sin(c) * east.z};
  const double d = distanceNm / 60.0 * kPi / 180.0;
  return ToDegrees({std::cos(d) * a.x + std::sin(d) * t.x, std::cos(d) * a.y + std::sin(d) * t.y,
                    std::cos(d) * a.z + std::sin(d) * t.z});
}

// Signed distance in nautical miles of (lat, lon) from the great circle that
// leaves (lat1, lon1) on courseDeg, positive to the right of that course.
inline double CrossTrackNm(double lat1, double lon1, double courseDeg, double lat, double lon) {
  const double la = lat1 * kPi / 180, lo = lon1 * kPi / 180, c = courseDeg * kPi / 180;
  const Vec a = FromDegrees(lat1, lon1);
  const Vec north{-std::sin(la) * std::cos(lo), -std::sin(la) * std::sin(lo), std::cos(la)};
  const Vec east{-std::sin(lo), std::cos(lo), 0.0};
  const Vec t{std::cos(c) * north.x + std::sin(c) * east.x, std::cos(c) * north.y + std::sin(c) * east.y,
              std::cos(c) * north.z + std::sin(c) * east.z};
  // The circle's pole on the right-hand side: t x a.
  const Vec pole{t.y * a.z - t.z * a.y, t.z * a.x - t.x * a.z, t.x * a.y - t.y * a.x};
  return std::asin(Dot(FromDegrees(lat, lon), pole)) * 180.0 / kPi * 60.0;
}

}  // namespace sphere_reference
