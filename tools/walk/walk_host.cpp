/*
 * Drives a simulated host for a walk: the clock is set, then each frame advances it, and positions
 * are read through the installed services. A walk object borrows its host and uses it again on
 * destruction, so the host must outlive it.
 */
#include "tools/walk/walk_host.h"

#include <cstring>
#include <stdexcept>

#include "motion/aircraft_object.h"
#include "sim/host/sim_host.h"

namespace walk {

namespace {

sim::SimConfig WalkConfig() {
  sim::SimConfig config;
  config.printFaults = false;  // no trace, nothing on standard error
  return config;
}

}  // namespace

WalkHost::WalkHost() : sim_(std::make_unique<sim::SimHost>(WalkConfig())) {
  services_.Install(sim_->Table(), sim_->ReferenceNumber());
  sim_->BeginFrame(frame_);
}

// Defined here because the header only declares SimHost, and unique_ptr needs the full type to
// delete it.
WalkHost::~WalkHost() = default;

void WalkHost::StartClock(int32_t secondsOfDay) {
  sim_->SetClock(static_cast<double>(secondsOfDay));
  frame_ = 1;
  sim_->BeginFrame(frame_);
}

void WalkHost::NextFrame(double stepSeconds) {
  sim_->Advance(stepSeconds);
  // The count rises before use, so the first call after StartClock opens frame 2.
  sim_->BeginFrame(++frame_);
}

int32_t WalkHost::ClockSeconds() const { return sim_->ClockSeconds(); }

GeoPosition WalkHost::PositionOf(ObjectRef object) const {
  GeoPosition position{};
  services_.HostGetPosition(object, &position);
  return position;
}

WalkObject::WalkObject(const WalkHost& host) : host_(host) {
  std::strncpy(slot_.modelName, "walk", sizeof slot_.modelName - 1);
  CreateAircraftObject(slot_, host_.Services());
  // Throwing here means no constructed WalkObject starts with a null reference.
  if (slot_.objectRef == nullptr) throw std::runtime_error("the simulated host made no object for the walk");
}

WalkObject::~WalkObject() { DestroyAircraftObject(slot_, host_.Services()); }

}  // namespace walk
