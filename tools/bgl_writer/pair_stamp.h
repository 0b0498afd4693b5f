#pragma once

// The stamp that ties the two files of a data set together. The plug-in
// never interprets the first 168 bytes of either file (the file header); the
// writer puts 16 bytes at its start:
//
//   bytes 0-7   the mark "wt-pair1"
//   bytes 8-15  the pair id, little-endian: a 64-bit FNV-1a hash over the
//               hashes of both files' bytes as written (the stamp bytes zero)
//
// Both files of one write carry the same id, and the id follows from their
// content, so compiling one schedule twice gives the same bytes. Files whose
// ids differ, or of which only one is stamped, come from two writes: `check`
// and `dump` report them as a mixed pair. A pair that no file of carries a
// stamp (one written by hand or by an older compiler) is not judged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/bgl_writer/bgl_writer.h"

namespace bgl {

inline constexpr uint32_t kPairStampBytes = 16;

// FNV-1a, 64 bits, fed as the bytes are written.
class ContentHash {
 public:
  void Add(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
  }
  uint64_t Value() const { return value_; }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t value_ = 0xcbf29ce484222325ull;
};

// The id of a pair from the hashes of its two files.
uint64_t PairId(uint64_t trafficHash, uint64_t taxiHash);
// The 16 stamp bytes for id.
Bytes PairStampBytes(uint64_t id);
// The id a file is stamped with; nothing when it carries no stamp or is not
// a regular file that can be read.
std::optional<uint64_t> ReadPairStamp(const std::string& path);
// The id as 16 hexadecimal digits.
std::string PairIdText(uint64_t id);

// What is wrong with a pair whose files carry these stamps, in words naming
// both files; empty when they belong together (or neither is stamped).
std::string MixedPairProblem(const std::optional<uint64_t>& traffic, const std::optional<uint64_t>& taxi);

}  // namespace bgl
