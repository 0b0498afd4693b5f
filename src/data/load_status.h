#pragma once

#include <cstdint>
#include <ostream>

namespace wt {

// Results of the data file readers.
enum class LoadStatus : int32_t {
  kOk = 0,
  kReadError = 5,   // any short, zero-length or malformed read
  kNotOpened = 10,  // the file did not open
};

inline constexpr LoadStatus kLoadOk = LoadStatus::kOk;
inline constexpr LoadStatus kLoadReadError = LoadStatus::kReadError;
inline constexpr LoadStatus kLoadNotOpened = LoadStatus::kNotOpened;

// The status as the number the readers have always given (0, 5 or 10).
inline constexpr int32_t StatusNumber(LoadStatus status) { return static_cast<int32_t>(status); }

// Written as its number, as the dumps and the tests show it.
inline std::ostream& operator<<(std::ostream& out, LoadStatus status) { return out << StatusNumber(status); }

}  // namespace wt
