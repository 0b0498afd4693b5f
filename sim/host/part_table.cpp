/*
 * Remembers the last shown or hidden state of each part, in a fixed slot for a known name and in a
 * map for the others.
 */
#include "sim/host/part_table.h"

namespace sim {

std::optional<std::size_t> PartTable::KnownIndex(std::string_view name) {
  for (std::size_t i = 0; i < kKnownParts.size(); ++i) {
    if (kKnownParts[i] == name) return i;
  }
  return std::nullopt;
}

void PartTable::Set(std::string_view name, bool shown) {
  if (const auto index = KnownIndex(name)) {
    known_[*index] = shown ? State::kShown : State::kHidden;
  } else {
    others_[std::string(name)] = shown;
  }
}

std::optional<bool> PartTable::Shown(std::string_view name) const {
  if (const auto index = KnownIndex(name)) {
    if (known_[*index] == State::kNever) return std::nullopt;
    return known_[*index] == State::kShown;
  }
  // A string_view can be looked up without making a std::string, since the map compares with
  // std::less<>.
  const auto found = others_.find(name);
  if (found == others_.end()) return std::nullopt;
  return found->second;
}

}  // namespace sim
