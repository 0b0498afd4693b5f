#pragma once

// The troubleshooting dumps of a whole data set: the slot table of a
// neighbourhood at a time of day, the taxi paths and the section index,
// written with the plug-in's own dump routines.

#include <cstdint>
#include <string>

#include "tools/bgl/dump_loading.h"

namespace bgl_cli {

struct SlotDumpRequest {
  uint16_t column = 0;       // 0..383
  uint16_t row = 0;          // 0..255
  int32_t secondsOfDay = 0;  // 0..86399
};

// Reads "COL,ROW" or "LAT,LON" (degrees, north and east positive; exactly one
// of the two given) and "HH:MM" or "HH:MM:SS". False with error set when a
// value is missing or out of range.
bool ParseSlotRequest(const std::string& cell, const std::string& position, const std::string& time,
                      SlotDumpRequest& request, std::string& error);

// Loads the data set under rootDir, rebuilds the slot table around the cell
// with a simulated host whose clock shows the time, and appends the table to
// __DDEBUG1.txt under outDir. Returns the dump exit status.
int RunSlotDump(const std::string& rootDir, const std::string& outDir, const SlotDumpRequest& request);

// Writes the traffic schedule file's section index under outDir/database.
int WriteSectionIndexDump(const FileLoad& traffic, const std::string& outDir);

// Appends the loaded taxi paths to __DDEBUG_TAXIPATH.txt under outDir.
int WriteTaxiPathDump(const TrafficLists& lists, const std::string& outDir);

}  // namespace bgl_cli
