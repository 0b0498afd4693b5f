/*
 * Lays out CLI11's help as plain text in two columns, names on the left and wrapped descriptions
 * on the right. UsePlainHelp installs PlainFormatter on an app; CLI11 then calls its make_ methods
 * for the parts of a help page. Options and subcommands go through Entry, which sets the columns,
 * while descriptions and footers use the full width. Both ways end in Wrap, which leaves lines
 * that fit as they are and lays out again just the paragraphs that do not.
 */
#include "tools/cli_help/plain_help.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace cli_help {

namespace {

constexpr std::size_t kNameColumn = 30;  // where descriptions begin

std::size_t LeadingSpaces(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? 0 : first;
}

// A colon counts as an end too, so a line that introduces a list is not run together with the
// list.
bool EndsSentence(const std::string& line) {
  return !line.empty() && (line.back() == '.' || line.back() == ':');
}

// One line wrapped at spaces under its own indentation; a word longer than a
// line stays whole.
void WrapLine(const std::string& line, std::size_t width, std::string* out) {
  const std::size_t indent = LeadingSpaces(line);
  std::istringstream words(line.substr(indent));
  std::string current(indent, ' ');
  bool empty = true;
  std::string word;
  while (words >> word) {
    // The 1 is the space before the word. The test for empty keeps a word wider than the line from
    // putting out a blank line before itself.
    if (!empty && current.size() + 1 + word.size() > width) {
      *out += current + "\n";
      current.assign(indent, ' ');
      empty = true;
    }
    if (!empty) current += ' ';
    current += word;
    empty = false;
  }
  *out += empty ? std::string() : current;
}

// CLI11's type name without the validators' text it appends (":" and each
// validator's description); empty for a flag.
std::string PlainTypeName(const CLI::Option* option) {
  // CLI11 hands validators out only through a non-const call that reads them.
  auto* readable = const_cast<CLI::Option*>(option);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  // The validators' descriptions are added up with one for each colon, and that many characters
  // are cut from the end. With a type name "TEXT:FILE" and a validator described as "FILE", 1 + 4
  // characters go and "TEXT" is left.
  std::size_t appended = 0;
  // The number of validators is not asked for: the loop counts up until CLI11 throws
  // OptionNotFound for an index past the last one.
  for (int i = 0;; ++i) {
    try {
      const std::string description = readable->get_validator(i)->get_description();
      if (!description.empty()) appended += 1 + description.size();
    } catch (const CLI::OptionNotFound&) {
      break;
    }
  }
  const std::string name = option->get_type_name();
  // min keeps the subtraction from wrapping below zero when the descriptions add up to more than
  // the name holds.
  return name.substr(0, name.size() - std::min(appended, name.size()));
}

// CLI11 marks an option without an upper limit on its values with this number as its expected
// maximum.
bool TakesMany(const CLI::Option* option) {
  return option->get_expected_max() == CLI::detail::expected_max_vector_size;
}

}  // namespace

std::string Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // Text that ends in a newline gives a last, empty line here, so the newline comes out again
    // below.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    if (lines[i].size() <= width) {
      out += lines[i];
      continue;
    }
    // A line too long: it and the lines of its paragraph after it (the same
    // indentation, up to the one ending a sentence) are laid out again.
    const std::size_t indent = LeadingSpaces(lines[i]);
    std::string paragraph = lines[i];
    // Joining stops at a blank line, at another indentation or after a sentence's end, so list
    // items and separate paragraphs stay apart. The ++i below also takes the joined line out of
    // the outer loop.
    while (!EndsSentence(paragraph) && i + 1 < lines.size() && !lines[i + 1].empty() &&
           LeadingSpaces(lines[i + 1]) == indent) {
      paragraph += " " + lines[++i].substr(indent);
    }
    WrapLine(paragraph, width, &out);
  }
  return out;
}

PlainFormatter::PlainFormatter() { column_width(kNameColumn); }

std::string PlainFormatter::Entry(const std::string& left, const std::string& description) const {
  std::string out = left;
  if (description.empty()) return out + "\n";
  const std::string margin(kNameColumn, ' ');
  // At least one space must separate the columns. A left part of 29 characters gets one space and
  // the description beside it; one of 30 stands alone, and the description starts on the next
  // line.
  if (out.size() + 1 > kNameColumn) {
    out += "\n" + margin;
  } else {
    out.append(kNameColumn - out.size(), ' ');
  }
  // Each line of the description wrapped to the right column, under the margin.
  std::string wrapped = Wrap(description, kHelpColumns - kNameColumn);
  std::size_t at = 0;
  while ((at = wrapped.find('\n', at)) != std::string::npos) {
    wrapped.insert(at + 1, margin);
    // Steps over the newline and the margin just inserted, so the search goes on in text not yet
    // handled.
    at += 1 + margin.size();
  }
  return out + wrapped + "\n";
}

std::string PlainFormatter::make_option(const CLI::Option* option, bool isPositional) const {
  return Entry("  " + make_option_name(option, isPositional) + make_option_opts(option),
               make_option_desc(option));
}

std::string PlainFormatter::make_option_opts(const CLI::Option* option) const {
  // A text set by hand on the option replaces everything below, the "(required)" mark included.
  if (!option->get_option_text().empty()) return " " + option->get_option_text();
  std::string out;
  // A positional's value name already stands in the left column as its own name, so no type is
  // added.
  if (option->get_positional()) {
    if (TakesMany(option)) out += " ...";
  } else if (const std::string value = PlainTypeName(option);
             option->get_type_size() != 0 && !value.empty()) {
    out += " " + value;
    if (TakesMany(option)) out += " ...";
  }
  if (option->get_required()) out += " (required)";
  return out;
}

// An optional positional FILE that takes any number of values reads "[FILE...]", a required one
// "FILE...".
std::string PlainFormatter::make_option_usage(const CLI::Option* option) const {
  std::string name = make_option_name(option, true);
  if (TakesMany(option)) name += "...";
  return option->get_required() ? name : "[" + name + "]";
}

std::string PlainFormatter::make_subcommand(const CLI::App* command) const {
  return Entry("  " + command->get_display_name(), command->get_description());
}

std::string PlainFormatter::make_description(const CLI::App* app) const {
  const std::string description = app->get_description();
  return description.empty() ? std::string() : Wrap(description, kHelpColumns) + "\n";
}

std::string PlainFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? std::string() : Wrap(footer, kHelpColumns) + "\n";
}

// CLI11 copies the formatter into a subcommand when that is added, so call this before adding
// subcommands that should share it.
void UsePlainHelp(CLI::App& app) { app.formatter(std::make_shared<PlainFormatter>()); }

// Goes to the formatter directly because CLI11's own App::help hands over to a subcommand that was
// parsed, and this gives the page of the app passed in.
std::string AppHelp(const CLI::App& app) {
  return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
}

}  // namespace cli_help
