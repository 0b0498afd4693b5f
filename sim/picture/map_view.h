#pragma once

// The map's projection and the spacing of its grid lines and time ticks.

#include <cmath>
#include <string>

namespace sim {

inline constexpr double kNmPerDegree = 60.0;

// Equirectangular view of a square around a centre, in pixels; north is up.
class MapView {
 public:
  MapView(double centreLat, double centreLon, double halfHeightDeg, double x, double y, double size)
      : lat0_(centreLat), lon0_(centreLon), x_(x), y_(y), size_(size) {
    cosLat_ = std::cos(centreLat * 3.141592653589793 / 180.0);
    scale_ = size / (2.0 * halfHeightDeg);
  }
  double X(double lon) const {
    return x_ + size_ / 2 + std::remainder(lon - lon0_, 360.0) * cosLat_ * scale_;
  }
  double Y(double lat) const { return y_ + size_ / 2 - (lat - lat0_) * scale_; }
  double Lat(double y) const { return lat0_ + (y_ + size_ / 2 - y) / scale_; }
  double Lon(double x) const { return lon0_ + (x - x_ - size_ / 2) / (cosLat_ * scale_); }
  double PixelsPerNm() const { return scale_ / kNmPerDegree; }
  double left() const { return x_; }
  double top() const { return y_; }
  double size() const { return size_; }

 private:
  double lat0_, lon0_, x_, y_, size_, cosLat_ = 1, scale_ = 1;
};

// A round step (degrees) for grid lines about targetPixels apart at pixelsPerDegree.
double GraticuleStep(double pixelsPerDegree, double targetPixels);
// A round length in nautical miles for a scale bar of at most maxPixels.
double ScaleBarNm(double pixelsPerNm, double maxPixels);
// A round step in seconds for time labels at least minPixels apart over a span drawn widthPixels wide.
double TimeTickStep(double spanSeconds, double widthPixels, double minPixels);
// An angle as degrees and minutes: 47°30'N.
std::string DegreesText(double degrees, bool latitude);

}  // namespace sim
