#pragma once

#include <cstddef>
#include <cstdint>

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
}  // namespace plugin_info

namespace plugin_callbacks {
inline constexpr std::size_t kSpareCallback = 4;   // byte offset in the 32-bit host's record
inline constexpr std::size_t kFrameCallback = 24;  // byte offset in the 32-bit host's record
}  // namespace plugin_callbacks

inline constexpr int32_t kSdkVersion = 200;
