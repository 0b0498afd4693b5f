/*
 * Turns the model map's text into rules and answers lookups against them. ReadFile checks and
 * opens the file and hands the stream to Read, which splits each line with SplitRule and appends
 * what parses to rules_. Find then scans rules_ for an aircraft's key, and FillTitle makes the
 * title from the pattern found. Rules stay in the order they were read, which Find needs to settle
 * ties. A malformed line is reported and skipped, while an overlong one ends the reading.
 */
#include "tools/import/model_map.h"

#include <cctype>
#include <fstream>

#include "tools/platform/bounded_read.h"

namespace fgimport {
namespace {

// The casts keep bytes above 127, as in UTF-8 names, from reaching tolower as negative values,
// which is undefined behaviour.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool Matches(const std::string& pattern, const std::string& value) {
  return pattern == "*" || SameText(pattern, value);
}

// Words and one quoted title; '#' outside quotes ends the line.
bool SplitRule(const std::string& line, std::vector<std::string>* words, std::string* title, bool* hasTitle) {
  std::size_t i = 0;
  *hasTitle = false;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      if (*hasTitle) return false;
      // There is no escape for a quote, so a title cannot contain one.
      std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      *title = line.substr(i + 1, close - i - 1);
      *hasTitle = true;
      i = close + 1;
    } else {
      // A word runs to the next blank or '#', so a quote inside it does not open a title: *"X"
      // without a blank is one word, and Read then rejects the line for want of a title.
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#') ++j;
      if (*hasTitle) return false;  // words after the title
      words->push_back(line.substr(i, j - i));
      i = j;
    }
  }
  // A blank or comment line also succeeds, with no words and no title; Read skips it silently.
  return true;
}

}  // namespace

int ModelRule::Wildcards() const { return (type == "*") + (airline == "*") + (livery == "*"); }

ModelRule DefaultModelRule() {
  return ModelRule{SourceRef{"built-in default", 0}, "*", "*", "*", "{type} {airline}"};
}

void ModelMap::Read(std::istream& in, const std::string& fileName, IssueLog* issues) {
  std::string line;
  long number = 0;
  for (;;) {
    const platform::LineRead read = platform::ReadBoundedLine(in, line);
    if (read == platform::LineRead::kEnd) break;
    if (read == platform::LineRead::kTooLong) {
      // The overlong line has not been counted yet, hence number + 1.
      issues->Add("model-map", SourceRef{fileName, number + 1},
                  "a line longer than " + std::to_string(platform::kMaxTextLineBytes) +
                      " bytes; the model map is read no further");
      break;
    }
    ++number;
    // A UTF-8 byte order mark would otherwise become part of the first word, and that rule's type
    // would match no aircraft.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    std::vector<std::string> words;
    std::string title;
    bool hasTitle = false;
    const SourceRef at{fileName, number};
    if (!SplitRule(line, &words, &title, &hasTitle)) {
      issues->Add("model-map", at, "expected: TYPE AIRLINE LIVERY \"TITLE\"");
      continue;
    }
    if (words.empty() && !hasTitle) continue;
    if (words.size() != 3 || !hasTitle || title.empty()) {
      issues->Add("model-map", at, "expected: TYPE AIRLINE LIVERY \"TITLE\"");
      continue;
    }
    rules_.push_back(ModelRule{at, words[0], words[1], words[2], title});
  }
}

bool ModelMap::ReadFile(const std::string& path, IssueLog* issues) {
  if (const std::string reason = platform::NotRegularFileReason(path); !reason.empty()) {
    issues->Add("model-map", SourceRef{path, 0}, "cannot read the model map: it " + reason);
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    issues->Add("model-map", SourceRef{path, 0}, "cannot open the model map");
    return false;
  }
  Read(in, path, issues);
  // True means the file was opened and read; lines that were rejected show only in `issues`.
  return true;
}

// Match::rule points into rules_, so a later Add or Read may leave it dangling.
ModelMap::Match ModelMap::Find(const ModelKey& key) const {
  const ModelRule* best = nullptr;
  for (const ModelRule& rule : rules_) {
    if (!Matches(rule.type, key.type) || !Matches(rule.airline, key.airline) ||
        !Matches(rule.livery, key.livery)) {
      continue;
    }
    // The strict comparison keeps the earlier of two equally specific rules: with "B738 * *"
    // before "* DLH *", both having two wildcards, a DLH B738 gets the first.
    if (!best || rule.Wildcards() < best->Wildcards()) best = &rule;
  }
  static const ModelRule fallback = DefaultModelRule();
  const ModelRule& used = best ? *best : fallback;
  return Match{used.title, best, best && best->Wildcards() < 3};
}

std::string FillTitle(const std::string& pattern, const ModelKey& key, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      std::size_t close = pattern.find('}', i);
      if (close != std::string::npos) {
        const std::string name = pattern.substr(i + 1, close - i - 1);
        const std::string* value = name == "type"           ? &key.type
                                   : name == "airline"      ? &key.airline
                                   : name == "livery"       ? &key.livery
                                   : name == "registration" ? &key.registration
                                   : name == "model"        ? &key.model
                                                            : nullptr;
        if (value) {
          // The value goes to the output and is not scanned again, so braces inside it stay as
          // they are.
          out += *value;
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown name or an unclosed brace ends up here too and is copied literally, character by
    // character.
    out.push_back(pattern[i++]);
  }
  // Collapse blanks left by empty fields.
  std::string clean;
  for (char c : out) {
    // An empty type in "{type} {airline}" leaves " DLH", which becomes "DLH".
    if (c == ' ' && (clean.empty() || clean.back() == ' ')) continue;
    clean.push_back(c);
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  if (clean.size() > limit) clean.resize(limit);
  return clean;
}

}  // namespace fgimport
