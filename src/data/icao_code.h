#pragma once

#include <cstddef>

namespace wt {

// Airport codes are four-character fields, NUL-padded when shorter. They are
// always copied whole: a shorter code written over a longer one must not
// leave the old trailing bytes behind, because the index compares all four.

// Copies at most four characters of src (stopping at a NUL), pads the rest of
// the four with NUL and terminates dst[4].
inline void CopyIcaoField(char (&dst)[5], const char* src) {
  std::size_t i = 0;
  if (src != nullptr) {
    for (; i < 4 && src[i] != '\0'; ++i) dst[i] = src[i];
  }
  for (; i < 5; ++i) dst[i] = '\0';
}

}  // namespace wt
