#pragma once

// Troubleshooting views of the loaded data and of the slot table. Nothing in
// the plug-in's normal flow calls them; `wendrel-bgl dump` reaches them from
// the command line. Every dump writes into a file under outputDir (the host's
// working directory in the plug-in; empty means the current directory). A
// file that cannot be opened gives no output and no message; write errors are
// ignored. None of them changes the data it shows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wt {

struct TrafficSlot;
struct TaxiPath;
struct SectionIndex;

// File names as the host's working directory knows them.
inline constexpr const char* kSlotDumpFile = "__DDEBUG1.txt";
inline constexpr const char* kTaxiPathDumpFile = "__DDEBUG_TAXIPATH.txt";
inline constexpr const char* kSectionIndexDumpFile = "database\\_DEBUG.TXT";

// Appends the slot table, headed by the cell it was expanded around (column
// 0..383, row 0..255, as the expansion was given them), to kSlotDumpFile.
void DumpSlotTable(std::span<const TrafficSlot> slots, uint16_t column, uint16_t row,
                   const std::string& outputDir);

// Appends one line per taxi path, in order, to kTaxiPathDumpFile.
void DumpTaxiPaths(std::span<const TaxiPath> paths, const std::string& outputDir);

// Writes the section index to kSectionIndexDumpFile under outputDir's
// database folder, replacing the file. The folder is not created.
void DumpSectionIndex(const SectionIndex& index, const std::string& outputDir);

// The longest clock text, "4294967295 s" as "1193046:28:15", and its terminator.
inline constexpr std::size_t kHoursMinutesBufferSize = 14;

// Writes seconds as "HH:MM:SS" (withSeconds non-zero) or "HH:MM" into buffer,
// hours not reduced modulo 24 and at least two digits. The text is cut short
// rather than overrun a buffer smaller than kHoursMinutesBufferSize bytes;
// a bufferSize of 0 writes nothing.
void FormatHoursMinutes(uint32_t seconds, char* buffer, std::size_t bufferSize, int withSeconds);

// A coordinate in arc-seconds as the dumps print it: the fraction dropped,
// kept inside the 32-bit range (a value that is not a number prints as 0).
int32_t WholeArcSeconds(double arcSeconds);

}  // namespace wt
