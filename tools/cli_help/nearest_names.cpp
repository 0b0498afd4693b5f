/*
 * Suggests known names for a mistyped one. NearestNames measures each candidate with EditDistance,
 * drops those too far off, sorts the rest and cuts the list; NearestHint puts the result into
 * words for a message.
 */
#include "tools/cli_help/nearest_names.h"

#include <algorithm>
#include <cctype>

namespace cli_help {

namespace {

char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Levenshtein distance, case folded, over one row of the table.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // row[j] is the cost of turning the letters of a handled so far into the first j letters of b.
  // Before any letter of a, that is j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // diagonal holds the previous row's value at j - 1, which row[j - 1] has already lost to the
      // current row.
      const std::size_t change = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& wanted, const std::vector<std::string>& names,
                                      std::size_t limit) {
  // The whole-number division gives 1 for a name of 4 letters and 3 for one of 9; max keeps very
  // short names from allowing no change at all.
  const std::size_t most = std::max<std::size_t>(1, wanted.size() / 3);
  struct Near {
    std::size_t distance;
    std::size_t sharedStart;  // letters it begins with in common with the name wanted
    std::string name;
    bool operator<(const Near& other) const {
      if (distance != other.distance) return distance < other.distance;
      // For "LOWX" both "LOWW" and "KOWX" are one change away, but they share 3 and 0 first
      // letters, so "LOWW" comes first.
      if (sharedStart != other.sharedStart) return sharedStart > other.sharedStart;
      return name < other.name;
    }
  };
  std::vector<Near> near;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(wanted, name);
    if (distance > most) continue;
    std::size_t shared = 0;
    while (shared < wanted.size() && shared < name.size() && Folded(wanted[shared]) == Folded(name[shared]))
      ++shared;
    near.push_back(Near{distance, shared, name});
  }
  std::sort(near.begin(), near.end());
  std::vector<std::string> out;
  for (const Near& n : near) {
    if (out.size() == limit) break;
    // A name listed twice is suggested once, and since the limit counts what was put out,
    // duplicates take no place from others.
    if (std::find(out.begin(), out.end(), n.name) == out.end()) out.push_back(n.name);
  }
  return out;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::string NearestHint(const std::string& wanted, const std::vector<std::string>& names) {
  const std::vector<std::string> nearest = NearestNames(wanted, names);
  return nearest.empty() ? std::string() : " (nearest: " + JoinNames(nearest) + ")";
}

}  // namespace cli_help
