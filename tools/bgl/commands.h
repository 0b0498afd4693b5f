#pragma once

// The subcommands of wendrel-bgl. Each registers itself on the application and
// runs from the callback CLI11 gives it; `exitCode` receives the command's
// exit status.
namespace CLI {
class App;
}

namespace bgl_cli {
void AddDumpCommand(CLI::App& app, int& exitCode);
void AddCheckCommand(CLI::App& app, int& exitCode);
void AddCompileCommand(CLI::App& app, int& exitCode);
}  // namespace bgl_cli
