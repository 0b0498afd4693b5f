/*
 * Collects a sample of the host's live objects per call and at the end turns the record into the
 * map and replay files. The recorder doubles as the switch: Prepare creates it only when a picture
 * is asked for and any close-up airport is found, and without it Sample and Write return at once.
 * Prepare therefore comes first, then one Sample per frame, then Write.
 */
#include "sim/cli/picture_output.h"

#include "sim/cli/run_values.h"
#include "sim/host/sphere.h"
#include "sim/picture/pictures.h"

namespace sim {

bool PictureOutput::Prepare(const PictureRequest& request, const std::string& root, double stepSeconds,
                            std::string* error) {
  request_ = request;
  if (request.mapPath.empty() && request.htmlPath.empty()) return true;
  data_ = ReadPictureData(root);
  options_.closeUpIcao = request.closeUpIcao;
  if (!request.closeUpIcao.empty() && FindMapAirport(data_.airports, request.closeUpIcao) == nullptr) {
    *error = "--close-up: airport " + request.closeUpIcao + " is not in " + root + "/database/traffic.bgl";
    return false;
  }
  if (const auto hub = FindHub(root)) options_.hubIcao = hub->icao;
  recorder_ = std::make_unique<RunRecorder>(data_.airports, stepSeconds, request.startClock);
  return true;
}

void PictureOutput::Sample(const SimHost& host) {
  if (!recorder_) return;
  // Objects made in this frame (numbers go up), then those still alive: the cost follows the
  // traffic, not every object a long run ever made.
  if (namedUpTo_ < 0) {
    // Number 0 is named on its own because the loop below increments before it looks up, and so
    // starts at 1. The host must hold object 0 by the first sample.
    namedUpTo_ = 0;
    NameObject(*host.ObjectByNumber(0));
  }
  while (namedUpTo_ < host.CreatedCount()) {
    // Names are given right after creation, within the frame that creates the object.
    if (const SimObject* made = host.ObjectByNumber(++namedUpTo_)) NameObject(*made);
  }
  objects_.clear();
  // Compacts live_ in place: kept never passes the read position, so survivors slide down in
  // order. With 0, 4, 7 listed and 4 destroyed, the list becomes 0, 7 and the resize drops the
  // leftover entry.
  std::size_t kept = 0;
  for (int number : live_) {
    const SimObject* object = host.ObjectByNumber(number);
    if (object == nullptr) continue;  // destroyed
    live_[kept++] = number;
    ObjectSample s;
    s.object = object->number;
    s.latitudeDeg = object->position.latitude / 3600.0;
    double lon = NormalizedLongitude(object->position.longitude) / 3600.0;
    // Brings the longitude to the signed form, west negative: 270 becomes -90.
    if (lon > 180.0) lon -= 360.0;
    s.longitudeDeg = lon;
    s.altitudeFt = object->position.altitude;
    s.headingRad = object->orientation.heading;
    s.pitchRad = object->orientation.pitch;
    s.speedFtPerSecond = object->speed;
    objects_.push_back(s);
  }
  live_.resize(kept);
  recorder_->AddFrame(host.ClockSeconds(), objects_);
}

void PictureOutput::NameObject(const SimObject& object) {
  recorder_->NameObject(object.number, object.names[0], object.number == 0 ? "user" : object.model);
  live_.push_back(object.number);
}

bool PictureOutput::Write(std::string* error) {
  if (!recorder_) return true;
  const RunRecord run = recorder_->Finish();
  // Must come before both writers, since it is given data_ to work on and they take it afterwards.
  ArrangePictures(run, options_, &data_);
  std::string failure;
  if (!request_.mapPath.empty() && !WriteTrafficMapSvg(run, data_, request_.mapPath, &failure)) {
    *error = "cannot write the map " + request_.mapPath + ": " + failure;
    return false;
  }
  if (!request_.htmlPath.empty() && !WriteReplayHtml(run, data_, request_.htmlPath, &failure)) {
    *error = "cannot write the replay " + request_.htmlPath + ": " + failure;
    return false;
  }
  return true;
}

}  // namespace sim
