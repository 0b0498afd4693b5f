#pragma once

// The help of the tools, laid out for an 80-column terminal: option names and
// their plain value names on the left (`--altitude FEET`, never the argument
// library's type and validator text), descriptions wrapped on the right, and
// every line of the description, the command list and the footer within 80
// columns.

#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>
#include <string>

namespace cli_help {

inline constexpr std::size_t kHelpColumns = 80;

// Text laid out in lines of at most `width` columns, wrapped at spaces. Lines
// that fit stay as they are (tables, examples); a line too long is laid out
// again with the lines of its paragraph that follow it: those of the same
// indentation, up to the first that ends with '.' or ':'.
std::string Wrap(const std::string& text, std::size_t width);

class PlainFormatter : public CLI::Formatter {
 public:
  PlainFormatter();
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_usage(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  std::string Entry(const std::string& left, const std::string& description) const;
};

// Gives the application (and the commands added to it afterwards) the plain
// formatter.
void UsePlainHelp(CLI::App& app);

// The whole help of the application itself, even while one of its commands
// is being run (CLI11's own help() then shows that command's).
std::string AppHelp(const CLI::App& app);

}  // namespace cli_help
