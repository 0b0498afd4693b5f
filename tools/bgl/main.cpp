// wendrel-bgl: the traffic designer's tools for the two data files.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "tools/bgl/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"wendrel-bgl: compile, dump and check wendrel-traffic data files"};
  app.require_subcommand(1);
  int exitCode = 0;
  bgl_cli::AddCompileCommand(app, exitCode);
  bgl_cli::AddDumpCommand(app, exitCode);
  bgl_cli::AddCheckCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    // A command that could not finish (a file that cannot be written, say).
    std::cerr << "wendrel-bgl: error: " << e.what() << "\n";
    return 2;
  }
  return exitCode;
}
