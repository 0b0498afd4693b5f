#include <CLI/CLI.hpp>

#include "tools/bgl/commands.h"

// Placeholder until the compile command lands.
void bgl_cli::AddCompileCommand(CLI::App& app, int& exitCode) {
  app.add_subcommand("compile", "(not available yet)")->callback([&exitCode] { exitCode = 2; });
}
