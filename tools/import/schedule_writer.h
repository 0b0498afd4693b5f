#pragma once

// The compiler's schedule model written back as the text a designer edits
// and compiles again (docs/schedule-format.md).

#include <ostream>

#include "tools/bgl/schedule_model.h"

namespace fgimport {

void WriteScheduleText(const schedule::Schedule& schedule, std::ostream& out);

}  // namespace fgimport
