#include <CLI/CLI.hpp>

#include "tools/bgl/commands.h"

// Placeholder until the dump command lands.
void bgl_cli::AddDumpCommand(CLI::App& app, int& exitCode) {
  app.add_subcommand("dump", "(not available yet)")->callback([&exitCode] { exitCode = 2; });
}
