/*
 * Packs recorded frames of host calls into small entries that point into shared tables, and plays
 * one frame back from them. Compact numbers the distinct objects and texts through NumberOf and
 * lets AppendValues add each call's numbers to one long array. ReplayCompact looks them up again
 * and calls the host's wrappers. AppendValues and ReplayCompact must agree for each entry on the
 * count and order of its numbers, since nothing in the data marks them.
 */
#include "bench/compact_calls.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace bench {
namespace {

// Numbers keys in the order they first appear. Texts are compared by address, so equal strings at
// two addresses get two numbers, and a null pointer gets a number like any other key.
template <typename Key, typename Index>
Index NumberOf(Key key, std::vector<Key>& table, std::unordered_map<Key, Index>& numbers) {
  const auto found = numbers.find(key);
  if (found != numbers.end()) return found->second;
  // Checked before the cast, which would otherwise wrap to a number already in use. With an 8-bit
  // index, 256 keys fit, numbered 0 to 255, and the next one throws.
  if (table.size() > std::numeric_limits<Index>::max()) throw std::length_error("too many for compact calls");
  const auto number = static_cast<Index>(table.size());
  table.push_back(key);
  numbers.emplace(key, number);
  return number;
}

// The numbers a call sends, in the order ReplayCompact reads them back.
void AppendValues(const RecordedCall& c, std::vector<double>& values) {
  switch (c.entry) {
    case host_entry::kSetPosition:
      values.insert(values.end(), {c.position.latitude, c.position.longitude, c.position.altitude});
      break;
    case host_entry::kSetOrientation:
      values.insert(values.end(), {c.vector.east, c.vector.up, c.vector.north});
      break;
    case host_entry::kSetSpeed:
      // The float is widened to double without loss, so the cast back in ReplayCompact gives the
      // same speed.
      values.push_back(c.speed);
      break;
    case host_entry::kOffsetPosition:
    case host_entry::kOrientationBetween:
      values.insert(values.end(), {c.position.latitude, c.position.longitude, c.position.altitude,
                                   c.vector.east, c.vector.up, c.vector.north});
      break;
    default:
      break;
  }
}

}  // namespace

CompactCalls Compact(const std::vector<std::vector<RecordedCall>>& frames) {
  CompactCalls out;
  // Both maps live outside the loop over frames, so an object keeps its number in all of them.
  std::unordered_map<ObjectRef, uint16_t> objects;
  std::unordered_map<const char*, uint8_t> texts;
  for (const std::vector<RecordedCall>& frame : frames) {
    std::vector<CompactCall>& list = out.frames.emplace_back();
    list.reserve(frame.size());
    for (const RecordedCall& c : frame) {
      // The start of the call's numbers must fit in 32 bits, so this is checked before the
      // narrowing below.
      if (out.values.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("too many numbers for compact calls");
      }
      CompactCall call;
      call.entry = static_cast<uint8_t>(c.entry);
      call.object = NumberOf(c.object, out.objects, objects);
      call.text = NumberOf(c.text, out.texts, texts);
      // Taken before AppendValues runs. If the first call sets a position and the second a speed,
      // their starts are 0 and 3, and the third call's is 4. A call without numbers gets a start
      // too, which is never read.
      call.values = static_cast<uint32_t>(out.values.size());
      AppendValues(c, out.values);
      list.push_back(call);
    }
  }
  return out;
}

// The frame number is not checked and must be below calls.frames.size().
void ReplayCompact(const CompactCalls& calls, std::size_t frame, const HostServices& host) {
  const double* numbers = calls.values.data();
  for (const CompactCall& c : calls.frames[frame]) {
    const ObjectRef object = calls.objects[c.object];
    const double* v = numbers + c.values;
    switch (c.entry) {
      case host_entry::kGetUserObject: {
        HostObjectRecord record;
        host.HostGetUserObject(&record);
        break;
      }
      case host_entry::kGetPosition: {
        GeoPosition position;
        host.HostGetPosition(object, &position);
        break;
      }
      case host_entry::kGetOrientation: {
        Orientation orientation;
        host.HostGetOrientation(object, &orientation);
        break;
      }
      case host_entry::kSetPosition:
        host.HostSetPosition(object, GeoPosition{v[0], v[1], v[2]});
        break;
      case host_entry::kSetOrientation:
        host.HostSetOrientation(object, Orientation{v[0], v[1], v[2]});
        break;
      case host_entry::kSetSpeed:
        host.HostSetSpeed(object, static_cast<float>(v[0]));
        break;
      case host_entry::kShowPart:
        host.HostShowPart(object, calls.texts[c.text]);
        break;
      case host_entry::kHidePart:
        host.HostHidePart(object, calls.texts[c.text]);
        break;
      case host_entry::kActivateObject:
        host.HostActivateObject(object);
        break;
      case host_entry::kOffsetPosition:
        host.HostOffsetPosition(GeoPosition{v[0], v[1], v[2]}, OffsetVector{v[3], v[4], v[5]});
        break;
      case host_entry::kOrientationBetween:
        host.HostOrientationBetween(GeoPosition{v[0], v[1], v[2]}, GeoPosition{v[3], v[4], v[5]});
        break;
      case host_entry::kGetTimeOfDay:
        host.HostGetTimeOfDay();
        break;
      default:
        // Creation, destruction, names and messages do not occur in a frame's update.
        break;
    }
  }
}

}  // namespace bench
