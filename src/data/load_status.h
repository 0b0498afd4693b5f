#pragma once

namespace wt {

// Results of the data file readers.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadReadError = 5;   // any short, zero-length or malformed read
inline constexpr int kLoadNotOpened = 10;  // the file did not open

}  // namespace wt
