#pragma once

// The input of the importer's fuzz target: FlightGear traffic XML, an
// apt.dat and the ground network of EAAA, laid out as
//
//   0..3   length of the traffic XML (little-endian), cut to what follows
//   4..7   length of the apt.dat, cut to what follows
//   8..    the traffic XML, the apt.dat, then the ground network
//
// Shorter inputs read as zeros where they end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::size_t kImportHeadBytes = 8;

struct ImportInput {
  std::string_view traffic, aptDat, groundNet;
};

inline ImportInput DecodeImportInput(const uint8_t* data, std::size_t size) {
  uint8_t head[kImportHeadBytes] = {};
  std::copy_n(data, std::min(size, kImportHeadBytes), head);
  auto length = [&head](int at) {
    return static_cast<std::size_t>(head[at]) | static_cast<std::size_t>(head[at + 1]) << 8 |
           static_cast<std::size_t>(head[at + 2]) << 16 | static_cast<std::size_t>(head[at + 3]) << 24;
  };
  const std::string_view rest =
      size > kImportHeadBytes
          ? std::string_view(reinterpret_cast<const char*>(data) + kImportHeadBytes, size - kImportHeadBytes)
          : std::string_view();
  ImportInput input;
  const std::size_t trafficBytes = std::min(length(0), rest.size());
  input.traffic = rest.substr(0, trafficBytes);
  const std::size_t aptBytes = std::min(length(4), rest.size() - trafficBytes);
  input.aptDat = rest.substr(trafficBytes, aptBytes);
  input.groundNet = rest.substr(trafficBytes + aptBytes);
  return input;
}

inline std::string EncodeImportInput(const std::string& traffic, const std::string& aptDat,
                                     const std::string& groundNet) {
  std::string out;
  for (const std::size_t n : {traffic.size(), aptDat.size()}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return out + traffic + aptDat + groundNet;
}

}  // namespace fuzz
