/*
 * Makes, reads and compares the stamps that show whether two data files belong together. A writer
 * turns the two content hashes into an id with PairId and into bytes with PairStampBytes; a reader
 * gets the ids back with ReadPairStamp and passes both to MixedPairProblem.
 */
#include "tools/bgl_writer/pair_stamp.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace bgl {
namespace {

constexpr std::array<char, 8> kMark = {'w', 't', '-', 'p', 'a', 'i', 'r', '1'};

}  // namespace

// Each hash is fed in lowest byte first by shifting, so the id is the same whatever the machine's
// byte order. The order of the arguments counts: swapped hashes generally give another id.
uint64_t PairId(uint64_t trafficHash, uint64_t taxiHash) {
  ContentHash hash;
  for (const uint64_t part : {trafficHash, taxiHash}) {
    for (int i = 0; i < 8; ++i) {
      const auto byte = static_cast<uint8_t>(part >> (8 * i));
      hash.Add(&byte, 1);
    }
  }
  return hash.Value();
}

Bytes PairStampBytes(uint64_t id) {
  Bytes out(kMark.begin(), kMark.end());
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(id >> (8 * i)));
  return out;
}

std::optional<uint64_t> ReadPairStamp(const std::string& path) {
  std::error_code error;
  // Only a regular file is opened: a pipe or a device would never end.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::array<char, kPairStampBytes> head{};
  // A file shorter than the stamp fails this read and counts as unstamped.
  if (!in.read(head.data(), head.size())) return std::nullopt;
  if (!std::equal(kMark.begin(), kMark.end(), head.begin())) return std::nullopt;
  uint64_t id = 0;
  // The cast to uint8_t comes first because char may be signed: 0xFF would otherwise widen to all
  // ones and overwrite the higher bytes.
  for (std::size_t i = 0; i < 8; ++i) id |= uint64_t{static_cast<uint8_t>(head[8 + i])} << (8 * i);
  return id;
}

std::string PairIdText(uint64_t id) {
  std::string text(16, '0');
  // Filled from the right, four bits a step, so leading zeros stay: 0x1a gives "000000000000001a".
  // ParseJournal relies on the fixed 16 digits.
  for (int i = 15; i >= 0; --i, id >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[id & 0xF];
  return text;
}

std::string MixedPairProblem(const std::optional<uint64_t>& traffic, const std::optional<uint64_t>& taxi) {
  if (traffic && taxi && *traffic != *taxi) {
    return "traffic.bgl is stamped as pair " + PairIdText(*traffic) + ", taxipark.bgl as pair " +
           PairIdText(*taxi) + ": the two files come from two different writes";
  }
  if (traffic && !taxi) {
    return "traffic.bgl is stamped as pair " + PairIdText(*traffic) +
           " but taxipark.bgl carries no pair stamp: the two files come from two different writes";
  }
  if (taxi && !traffic) {
    return "taxipark.bgl is stamped as pair " + PairIdText(*taxi) +
           " but traffic.bgl carries no pair stamp: the two files come from two different writes";
  }
  return "";
}

}  // namespace bgl
