#pragma once

// The compiler's schedule model written back as the text a designer edits
// and compiles again (docs/schedule-format.md).

#include <ostream>

#include "tools/bgl/schedule_model.h"

namespace fgimport {

void WriteScheduleText(const schedule::Schedule& schedule, std::ostream& out);

// Whole steps of 1e-7 degree: at most 0.6 cm from the point worked out.
inline constexpr double kCoordinateStepsPerDegree = 1e7;

// Every airport's reference point (worked out from its runways, as
// 48.353786500000005) rounded to whole steps, so that the text writes it as a
// short decimal ("48.3537865") and what the import compiles is what the text
// says. Taxi paths keep their points as laid out: the plug-in ends their
// segments frame by frame, and where it stops aircraft depends on them.
void RoundAirportCoordinates(schedule::Schedule* schedule);

}  // namespace fgimport
