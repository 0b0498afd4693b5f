#pragma once

#include <cstddef>
#include <cstdint>

namespace wt {

// Byte layout of the two host-owned records DLLInit writes into. The plug-in
// writes only these places and leaves every other byte as the host had it.
namespace plugin_info {
inline constexpr std::size_t kPluginName = 0;
inline constexpr std::size_t kCompanyName = 128;
inline constexpr std::size_t kAuthorName = 256;
inline constexpr std::size_t kVersionText = 384;
inline constexpr std::size_t kContactEmail = 512;
inline constexpr std::size_t kInfoValue = 640;  // int32
inline constexpr std::size_t kTextBytes = 128;
inline constexpr std::size_t kMinimumSize = kInfoValue + 4;

inline constexpr const char* kPluginNameText = "Wendrel_TRAFFIC DLL";
inline constexpr const char* kCompanyNameText = "Norvane (c)";
inline constexpr const char* kAuthorNameText = "Tavik";
inline constexpr const char* kVersionTextText = "1.00, 03/03/03 2000Z";
inline constexpr const char* kContactEmailText = "traffic@wendrel.invalid";
inline constexpr int32_t kInfoValueNumber = 100;

// Bytes of a text with its terminating zero.
constexpr std::size_t StoredLength(const char* text) {
  std::size_t length = 1;
  while (*text++ != '\0') ++length;
  return length;
}

// The five texts lie one after the other, 128 bytes each, the value right after them.
static_assert(kPluginName == 0 && kCompanyName == kPluginName + kTextBytes &&
              kAuthorName == kCompanyName + kTextBytes && kVersionText == kAuthorName + kTextBytes &&
              kContactEmail == kVersionText + kTextBytes && kInfoValue == kContactEmail + kTextBytes);
static_assert(kInfoValue % alignof(int32_t) == 0 && kMinimumSize == 644);
// Each text fits its field with its terminating zero.
static_assert(StoredLength(kPluginNameText) <= kTextBytes && StoredLength(kCompanyNameText) <= kTextBytes &&
              StoredLength(kAuthorNameText) <= kTextBytes && StoredLength(kVersionTextText) <= kTextBytes &&
              StoredLength(kContactEmailText) <= kTextBytes);
}  // namespace plugin_info

namespace plugin_callbacks {
inline constexpr std::size_t kSpareCallback = 4;   // byte offset in the 32-bit host's record
inline constexpr std::size_t kFrameCallback = 24;  // byte offset in the 32-bit host's record
// Slots of 4-byte pointers in the 32-bit record; the 64-bit build keeps the slot numbers.
inline constexpr std::size_t kPointerBytes32 = 4;
static_assert(kSpareCallback % kPointerBytes32 == 0 && kFrameCallback % kPointerBytes32 == 0);
inline constexpr std::size_t kSpareSlot = kSpareCallback / kPointerBytes32;  // 1
inline constexpr std::size_t kFrameSlot = kFrameCallback / kPointerBytes32;  // 6
}  // namespace plugin_callbacks

inline constexpr int32_t kSdkVersion = 200;

}  // namespace wt
