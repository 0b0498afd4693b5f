#pragma once

// The text schedule: one record per line, '#' starts a comment.
// docs/schedule-format.md describes the format.

#include <istream>
#include <string>
#include <vector>

#include "tools/bgl/schedule_model.h"

namespace schedule {

// Reads the text; appends the records to *schedule and every syntax error to
// *errors. fileName labels the records and errors. A UTF-8 byte-order mark at
// the start is skipped. A record line that cannot be read takes the lines that
// belong to it along (a plan's legs, a path's nodes): they are checked for
// errors of their own but add nothing, and never count as outside a plan.
void ParseSchedule(std::istream& in, const std::string& fileName, Schedule* schedule,
                   std::vector<Error>* errors);

// Reads the schedule file at path. A path that is not a readable regular
// file gives one error naming the reason ("no such file", "is a directory",
// the system's reason for a failed open) and no records.
void ReadScheduleFile(const std::string& path, Schedule* schedule, std::vector<Error>* errors);

// "HH:MM" or "HH:MM:SS" (hours may exceed 23 for weekly periods) in seconds.
std::optional<uint32_t> ParseClockTime(const std::string& text);

}  // namespace schedule
