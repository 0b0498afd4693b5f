/*
 * Turns a schedule path into the plug-in's own form by writing it as a one-record taxi file in
 * memory and reading that back, so a walk sees the values as the file format carries them.
 */
#include "tools/walk/model_path.h"

#include <stdexcept>

#include "data/byte_cursor.h"
#include "data/taxi_file.h"
#include "tools/bgl/taxi_path_record.h"
#include "tools/bgl_writer/bgl_writer.h"

namespace walk {

ModelPath::ModelPath(const schedule::Path& path, const std::string& icao)
    : lists_(std::make_unique<TrafficLists>()) {
  bgl::TaxiFile file;
  file.paths.push_back(schedule::BuildTaxiPathRecord(path, icao));
  file.paths.back().flightNumber =
      static_cast<uint16_t>(path.flightNumbers.empty() ? 0 : path.flightNumbers.front());
  const bgl::Bytes bytes = bgl::WriteTaxiFile(file);
  const LoadStatus status = ReadTaxiData(ByteCursor(bytes.data(), bytes.size()), *lists_, nullptr, nullptr);
  // Path() takes the front of this list unchecked, so exactly one record must have arrived.
  if (status != kLoadOk || lists_->taxiPaths.size() != 1)
    throw std::runtime_error("the taxi path of " + icao + " cannot be read back as the plug-in reads it");
}

PathWalk WalkModelPath(WalkHost& host, const schedule::Path& path) {
  // Must live until the walk returns, since it owns the record being walked.
  const ModelPath loaded(path);
  return WalkPath(host, loaded.Path());
}

}  // namespace walk
