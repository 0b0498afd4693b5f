#include <CLI/CLI.hpp>

#include "tools/bgl/commands.h"

// Placeholder until the check command lands.
void bgl_cli::AddCheckCommand(CLI::App& app, int& exitCode) {
  app.add_subcommand("check", "(not available yet)")->callback([&exitCode] { exitCode = 2; });
}
