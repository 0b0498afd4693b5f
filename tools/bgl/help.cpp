// wendrel-bgl help [COMMAND]
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "tools/bgl/commands.h"

void bgl_cli::AddHelpCommand(CLI::App& app, int& exitCode) {
  // The callback runs during parsing, after this function has returned, so it holds the string
  // through a shared pointer, which also keeps the option's target alive. app and exitCode must
  // outlive the parse.
  auto name = std::make_shared<std::string>();
  CLI::App* help = app.add_subcommand("help", "Show the help of wendrel-bgl or of one command");
  help->add_option("COMMAND", *name, "The command (compile, dump, check)");
  help->callback([&app, name, &exitCode] {
    if (name->empty()) {
      std::cout << app.help();
      exitCode = kExitDone;
      return;
    }
    // An unknown name makes get_subcommand throw OptionNotFound, which falls through to the
    // message below.
    try {
      std::cout << app.get_subcommand(*name)->help(app.get_name());
      exitCode = kExitDone;
      return;
    } catch (const CLI::OptionNotFound&) {
    }
    std::cerr << "wendrel-bgl help: no command '" << *name << "' (compile, dump, check, help)\n";
    exitCode = kExitCommandLine;
  });
}
