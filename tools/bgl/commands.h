#pragma once

// The subcommands of wendrel-bgl. Each registers itself on the application and
// runs from the callback CLI11 gives it; `exitCode` receives the command's
// exit status.
#include <string>

namespace CLI {
class App;
}

namespace bgl_cli {

// The exit status of every command.
inline constexpr int kExitDone = 0;  // done: compiled, a clean check, a complete load
inline constexpr int kExitFailure =
    1;  // findings, errors in the schedule, files that cannot be read or written
inline constexpr int kExitCommandLine = 2;  // a wrong command line

void AddDumpCommand(CLI::App& app, int& exitCode);
void AddCheckCommand(CLI::App& app, int& exitCode);
void AddCompileCommand(CLI::App& app, int& exitCode);
void AddImportCommand(CLI::App& app, int& exitCode);
// `help [COMMAND]`: the help of the tool or of one command.
void AddHelpCommand(CLI::App& app, int& exitCode);
// The names of the commands added so far, comma separated.
std::string CommandNames(const CLI::App& app);

}  // namespace bgl_cli
