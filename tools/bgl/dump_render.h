#pragma once

// Every record of a loaded data file as readable text or as JSON.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "data/traffic_lists.h"
#include "diag/clock_text.h"
#include "tools/bgl/dump_loading.h"

using namespace wt;

namespace bgl_cli {

// A fixed-size text field of the data files, read up to a NUL or maxBytes,
// with quotes, backslashes and bytes outside printable ASCII written as
// escapes (\", \\, \xNN).
std::string PrintableField(const char* field, std::size_t maxBytes);

void WriteTextDump(std::ostream& out, const FileLoad& load, const TrafficLists& lists);

nlohmann::ordered_json JsonDump(const FileLoad& load, const TrafficLists& lists);

}  // namespace bgl_cli
