// wendrel-bgl help [COMMAND]
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "tools/bgl/commands.h"
#include "tools/cli_help/plain_help.h"

std::string bgl_cli::CommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return names;
}

void bgl_cli::AddHelpCommand(CLI::App& app, int& exitCode) {
  // The callback runs during parsing, after this function has returned, so the option's string is
  // shared with it; app and exitCode are held by reference and must outlive the parse.
  auto name = std::make_shared<std::string>();
  // Listed before help itself is registered, hence the appended name; a command added after this
  // call would be missing from the text.
  const std::string commands = CommandNames(app) + ", help";
  CLI::App* help = app.add_subcommand("help", "Show the help of wendrel-bgl or of one command");
  help->add_option("COMMAND", *name, "The command: " + commands);
  help->callback([&app, name, commands, &exitCode] {
    if (name->empty()) {
      std::cout << cli_help::AppHelp(app);
      exitCode = kExitDone;
      return;
    }
    try {
      // An unknown name makes get_subcommand throw OptionNotFound, which leads to the error below.
      std::cout << app.get_subcommand(*name)->help(app.get_name());
      exitCode = kExitDone;
      return;
    } catch (const CLI::OptionNotFound&) {
    }
    std::cerr << "wendrel-bgl help: no command '" << *name << "' (" << commands << ")\n";
    exitCode = kExitCommandLine;
  });
}
