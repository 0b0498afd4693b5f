// wendrel-bgl: the traffic designer's tools for the two data files.
//
// Exit status of every command: 0 done (a clean check, a complete load), 1
// findings or a failure (the files cannot be read or written, the schedule
// has errors), 2 the command line itself is wrong.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "tools/bgl/commands.h"
#include "tools/cli_help/plain_help.h"
#include "wt_version.h"

namespace {

int Run(int argc, char** argv) {
#if WT_HAVE_IMPORT
  CLI::App app{"wendrel-bgl: compile, dump, check and import wendrel-traffic data files"};
#else
  CLI::App app{"wendrel-bgl: compile, dump and check wendrel-traffic data files"};
#endif
  app.name("wendrel-bgl");
  cli_help::UsePlainHelp(app);
  app.set_version_flag("--version", "wendrel-bgl " WT_VERSION, "Print the version and exit");
  // One command at most; without any, the tool's help and a wrong command line.
  app.require_subcommand(0, 1);
  app.footer(
      "Run `wendrel-bgl help COMMAND` (or `wendrel-bgl COMMAND --help`) for a\n"
      "command's options.\n"
      "Exit status: 0 done, 1 findings or a failure, 2 a wrong command line.");
  int exitCode = 0;
  bgl_cli::AddCompileCommand(app, exitCode);
  bgl_cli::AddDumpCommand(app, exitCode);
  bgl_cli::AddCheckCommand(app, exitCode);
#if WT_HAVE_IMPORT
  bgl_cli::AddImportCommand(app, exitCode);
#else
  app.add_subcommand("import",
                     "Not in this build: import on Linux (docs/import.md) and copy ROOT/database over")
      ->allow_extras()
      ->callback([&exitCode] {
        std::cerr << "wendrel-bgl import: this build has no importer; import on Linux (docs/import.md) "
                     "and copy the two files of ROOT/database over\n";
        exitCode = bgl_cli::kExitFailure;
      });
#endif
  bgl_cli::AddHelpCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help or --version: printed, done
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return bgl_cli::kExitCommandLine;
  }
  if (app.get_subcommands().empty()) {
    std::cout << cli_help::AppHelp(app);
    std::cerr << "wendrel-bgl: give a command (" << bgl_cli::CommandNames(app) << ")\n";
    return bgl_cli::kExitCommandLine;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    // A command that could not finish (out of memory, say).
    std::cerr << "wendrel-bgl: error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "wendrel-bgl: error\n";
  }
  return bgl_cli::kExitFailure;
}
