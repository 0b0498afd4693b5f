/*
 * Records a run frame by frame and turns the record into a map, a replay or both. Prepare must
 * come first: it creates the recorder only when a picture is wanted, and without one Sample and
 * Write do nothing and succeed. Write closes the record, arranges the picture data from it and
 * then writes the files.
 */
#include "sim/cli/picture_output.h"

#include "sim/cli/run_values.h"
#include "sim/picture/pictures.h"

namespace sim {

bool PictureOutput::Prepare(const PictureRequest& request, const std::string& root, double stepSeconds,
                            std::string* error) {
  request_ = request;
  if (request.mapPath.empty() && request.htmlPath.empty()) return true;
  data_ = ReadPictureData(root);
  options_.closeUpIcao = request.closeUpIcao;
  // An unknown close-up airport is refused here, before the run, so no recorder is made.
  if (!request.closeUpIcao.empty() && FindMapAirport(data_.airports, request.closeUpIcao) == nullptr) {
    *error = "--close-up: " + AirportNotInText(request.closeUpIcao, AirportCodes(data_.airports),
                                               root + "/database/traffic.bgl");
    return false;
  }
  if (const auto hub = FindHub(root)) options_.hubIcao = hub->icao;
  recorder_ = std::make_unique<RunRecorder>(data_.airports, stepSeconds, request.startClock);
  return true;
}

void PictureOutput::Sample(const HostSampler& frame) {
  if (!recorder_) return;
  // Names are registered before the frame is added, so objects made in this frame are already
  // known.
  for (const MadeObject& made : frame.Made())
    recorder_->NameObject(made.object, made.tail, made.object == 0 ? "user" : made.model);
  recorder_->AddFrame(frame.Clock(), frame.Objects());
}

bool PictureOutput::Write(std::string* error) {
  if (!recorder_) return true;
  const RunRecord run = recorder_->Finish();
  ArrangePictures(run, options_, &data_);
  std::string failure;
  // A failed map returns at once, leaving the replay unwritten.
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
