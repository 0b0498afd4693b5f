#pragma once

// Which named parts of an object's model are shown. The parts the plug-in
// switches (the gear and the two auxiliary objects) have a fixed place each;
// any other name goes to a small table of its own.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

inline constexpr std::array<std::string_view, 8> kKnownParts = {"gfront", "gleft",  "gright",  "gear_l",
                                                                "gear_r", "gear_n", "object1", "object2"};

class PartTable {
 public:
  void Set(std::string_view name, bool shown);
  // Whether the part was last shown (true) or hidden (false); nothing when
  // the plug-in never named it.
  std::optional<bool> Shown(std::string_view name) const;

  bool operator==(const PartTable&) const = default;

 private:
  enum class State : uint8_t { kNever, kShown, kHidden };
  static std::optional<std::size_t> KnownIndex(std::string_view name);

  std::array<State, kKnownParts.size()> known_{};
  std::map<std::string, bool, std::less<>> others_;
};

}  // namespace sim
