#pragma once

namespace wt {

// The texts the readers show or write when a data file cannot be read;
// the tools quote them as they stand.

// Shown through HostShowMessage (argument 35) when the traffic schedule file
// cannot be read: twice when it does not open, once after a read error.
inline constexpr const char* kTrafficFileMessage = "ERR_UNABLE_TO_OPEN_FILE : traffic.bgl";
// Shown once when the taxi path file cannot be read; it names "TaxiPath.bgl"
// although the file read is taxipark.bgl.
inline constexpr const char* kTaxiFileMessage = "ERR_UNABLE_TO_OPEN_FILE : TaxiPath.bgl";

// Written into the working directory when the taxi path file does not open.
inline constexpr const char* kTaxiErrorFileName = "__DDEBUG_TP.txt";
inline constexpr const char* kTaxiErrorFileText = "ERR_UNABLE_TO_OPEN_FILE!\n";

}  // namespace wt
