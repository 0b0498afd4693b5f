#pragma once

// The --window-grid option of compile and import: the grid of seconds the
// cell windows' ends fall on (tools/bgl/schedule_cells.h).

#include <CLI/CLI.hpp>
#include <cstdint>

namespace bgl_cli {

// Adds --window-grid SECONDS to command, stored in *seconds: 0 (no grid) or
// a divisor of 3600; schedule::kDefaultWindowGridSeconds when not given.
CLI::Option* AddWindowGridOption(CLI::App* command, uint32_t* seconds);

}  // namespace bgl_cli
