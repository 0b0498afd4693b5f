#pragma once

// The host calls of recorded frames held compactly, for the frame
// reference: eight bytes a call (which entry, which object, which part
// name, where its numbers are) and the numbers of the calls that send any in
// one array beside them. Replaying them reads a few kilobytes a frame
// instead of the recording's 88 bytes a call, so that the reference costs
// the calls and next to nothing else.

#include <cstdint>
#include <vector>

#include "bench/bare_host.h"

namespace bench {

struct CompactCall {
  uint8_t entry = 0;
  uint8_t text = 0;     // into CompactCalls::texts
  uint16_t object = 0;  // into CompactCalls::objects
  uint32_t values = 0;  // first of the call's numbers in CompactCalls::values
};

struct CompactCalls {
  std::vector<ObjectRef> objects;
  std::vector<const char*> texts;
  std::vector<double> values;
  // One list per frame.
  std::vector<std::vector<CompactCall>> frames;
};

// The recorded frames, compacted. Throws std::length_error when they name
// more objects or texts than the compact form numbers.
CompactCalls Compact(const std::vector<std::vector<RecordedCall>>& frames);

// Makes the calls of one frame again, in order, through the wrappers of
// services, with the same arguments as recorded.
void ReplayCompact(const CompactCalls& calls, std::size_t frame, const HostServices& services);

}  // namespace bench
