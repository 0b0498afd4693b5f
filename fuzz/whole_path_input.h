#pragma once

// The input of the whole-path fuzz target: a few bytes that choose the run,
// then both data files. Laid out as
//
//   0..1   the cell the user stands in: a cell schedule of the file, by number
//   2..4   time of day of frame 1: seconds, taken modulo a day
//   5..8   four frame steps, used in turn: 1 + 7 x byte seconds (1..1786)
//   9      share of object creations that fail: none below 128, else (byte - 128) / 127
//   10     the user's speed: 0 standing, else 20 x byte knots
//   11     the user's heading: byte x 360 / 256 degrees
//   12..15 length of the traffic schedule file (little-endian), cut to what follows
//   16..   the traffic schedule file, then the taxi path file
//
// Shorter inputs read as zeros where they end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz {

inline constexpr std::size_t kScenarioBytes = 16;

struct WholePathInput {
  uint16_t cellPick = 0;
  uint32_t startSeconds = 0;  // 0..86399
  uint32_t steps[4] = {1, 1, 1, 1};
  double failCreateRate = 0.0;
  double speedKnots = 0.0;
  double headingDeg = 0.0;
  std::span<const uint8_t> traffic;
  std::span<const uint8_t> taxi;
};

inline WholePathInput DecodeWholePathInput(const uint8_t* data, std::size_t size) {
  uint8_t head[kScenarioBytes] = {};
  std::copy_n(data, std::min(size, kScenarioBytes), head);
  WholePathInput in;
  in.cellPick = static_cast<uint16_t>(head[0] | (head[1] << 8));
  in.startSeconds = static_cast<uint32_t>(head[2] | (head[3] << 8) | (head[4] << 16)) % 86400u;
  for (int i = 0; i < 4; ++i) in.steps[i] = 1u + 7u * head[5 + i];
  in.failCreateRate = head[9] < 128 ? 0.0 : (head[9] - 128) / 127.0;
  in.speedKnots = 20.0 * head[10];
  in.headingDeg = head[11] * 360.0 / 256.0;
  const uint32_t trafficSize =
      static_cast<uint32_t>(head[12] | (head[13] << 8) | (head[14] << 16)) | (uint32_t{head[15]} << 24);
  const std::size_t rest = size > kScenarioBytes ? size - kScenarioBytes : 0;
  const std::size_t traffic = std::min<std::size_t>(trafficSize, rest);
  const uint8_t* files = size > kScenarioBytes ? data + kScenarioBytes : data;
  in.traffic = {files, traffic};
  in.taxi = {files + traffic, rest - traffic};
  return in;
}

// An input for the run: standing in cell schedule `cellPick` from
// startSeconds, frames stepSeconds apart, with both files.
inline std::vector<uint8_t> EncodeWholePathInput(uint16_t cellPick, uint32_t startSeconds, uint8_t stepByte,
                                                 const std::vector<uint8_t>& traffic,
                                                 const std::vector<uint8_t>& taxi) {
  std::vector<uint8_t> out(kScenarioBytes, 0);
  out[0] = static_cast<uint8_t>(cellPick);
  out[1] = static_cast<uint8_t>(cellPick >> 8);
  out[2] = static_cast<uint8_t>(startSeconds);
  out[3] = static_cast<uint8_t>(startSeconds >> 8);
  out[4] = static_cast<uint8_t>(startSeconds >> 16);
  for (std::size_t i = 0; i < 4; ++i) out[5 + i] = stepByte;
  const auto size = static_cast<uint32_t>(traffic.size());
  for (std::size_t i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(size >> (8 * i));
  out.insert(out.end(), traffic.begin(), traffic.end());
  out.insert(out.end(), taxi.begin(), taxi.end());
  return out;
}

}  // namespace fuzz
