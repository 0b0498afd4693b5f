/*
 * Filters the titles read from a model list down to those an import can use. Each title goes
 * through the length check, the quote check and then the duplicate check; the first one it fails
 * logs one issue and drops it. Titles that pass are appended in file order, and a list that leaves
 * none makes the call fail.
 */
#include "tools/import/title_list.h"

#include <cctype>
#include <map>

namespace fgimport {
namespace {

std::string Lower(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

bool ReadUsableTitles(const std::string& path, std::size_t limit, UsableTitles* out, IssueLog* issues,
                      std::string* failure) {
  sim::ModelList list;
  if (!sim::ReadModelList(path, &list)) {
    *failure = "cannot read the titles list " + path;
    return false;
  }
  // Set before the filtering, so `read` counts the dropped titles too, and these fields stay
  // filled when the call fails below for lack of a usable title.
  out->file = path;
  out->read = list.titles.size();
  out->byteOrderMark = list.byteOrderMark;
  out->crLf = list.crLf;
  // The values point into `list.titles`, which must not change while this map is in use.
  std::map<std::string, const sim::ListedTitle*> seen;  // lower-case title -> where it came first
  for (const sim::ListedTitle& title : list.titles) {
    const SourceRef at{path, title.line};
    if (title.text.size() > limit) {
      issues->Add("title-too-long", at,
                  "longer than the " + std::to_string(limit) + " characters the plug-in keeps; not used");
      continue;
    }
    if (title.text.find('"') != std::string::npos) {
      issues->Add("title-quote", at, "a double quote cannot be written in a model map; not used");
      continue;
    }
    const auto [first, fresh] = seen.emplace(Lower(title.text), &title);
    if (!fresh) {
      const std::string earlier = std::to_string(first->second->line);
      std::string text = first->second->text == title.text ? "the same title as line " : "differs from line ";
      text += earlier;
      if (first->second->text != title.text) text += " only in letter case";
      text += "; the one on line ";
      text += earlier;
      text += " is used";
      issues->Add("title-twice", at, text);
      continue;
    }
    out->titles.push_back(title);
  }
  if (out->titles.empty()) {
    *failure = list.titles.empty() ? "the titles list " + path + " holds no title"
                                   : "the titles list " + path + " holds no title the plug-in can show";
    return false;
  }
  return true;
}

}  // namespace fgimport
