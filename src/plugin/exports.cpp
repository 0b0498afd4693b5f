// The plug-in's C ABI: the five exports the host finds by name, the two
// callbacks DLLInit installs, and the single static traffic manager. Nothing
// thrown inside may leave any of these functions.

#include <cstdint>
#include <cstring>
#include <optional>

#include "host/calling_convention.h"
#include "host/host_entries.h"
#include "host/host_services.h"
#include "plugin/plugin_records.h"
#include "plugin/traffic_manager.h"

using wt::HostEntry;
using wt::HostServices;
using wt::TrafficManager;

namespace {

using Callback = void(WT_CALL*)();
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(Callback) == wt::plugin_callbacks::kPointerBytes32);
#endif

// Constructed before the manager (same translation unit, declared first), so
// messages the loaders raise during construction are held here.
HostServices gHostServices;

// The single traffic manager, built in place at library load (its
// construction reads the data files) and destroyed at unload. A construction
// that fails leaves the plug-in without traffic rather than taking the
// loading process down.
struct ManagerHolder {
  std::optional<TrafficManager> manager;
  ManagerHolder() noexcept {
    try {
      manager.emplace(gHostServices, "");
    } catch (...) {
      manager.reset();
    }
  }
  ~ManagerHolder() noexcept {
    try {
      manager.reset();
    } catch (...) {
    }
  }
};
ManagerHolder gManager;

void WriteText(unsigned char* info, std::size_t offset, const char* text) noexcept {
  std::memcpy(info + offset, text, std::strlen(text) + 1);
}

// Stores function in the record's slot (numbered as in the 32-bit host's record).
void WriteCallback(unsigned char* callbacks, std::size_t slot, Callback function) noexcept {
  std::memcpy(callbacks + slot * sizeof(Callback), &function, sizeof(Callback));
}

extern "C" void WT_CALL NoOpCallback() noexcept {}

extern "C" void WT_CALL FrameTick() noexcept {
  if (!gManager.manager) return;
  try {
    gManager.manager->FrameTick();
  } catch (...) {
    // A failed frame is dropped; the next frame starts afresh.
  }
}

}  // namespace

extern "C" {

WT_EXPORT int32_t WT_CALL DLLGetSDKVersion() noexcept { return wt::kSdkVersion; }

WT_EXPORT int32_t WT_CALL DLLInit(void* callbacks, void* info) noexcept {
  using namespace wt::plugin_info;
  if (info != nullptr) {
    auto* bytes = static_cast<unsigned char*>(info);
    WriteText(bytes, kPluginName, kPluginNameText);
    WriteText(bytes, kCompanyName, kCompanyNameText);
    WriteText(bytes, kAuthorName, kAuthorNameText);
    WriteText(bytes, kVersionText, kVersionTextText);
    WriteText(bytes, kContactEmail, kContactEmailText);
    const int32_t value = kInfoValueNumber;
    std::memcpy(bytes + kInfoValue, &value, sizeof value);
  }
  if (callbacks != nullptr) {
    auto* bytes = static_cast<unsigned char*>(callbacks);
    WriteCallback(bytes, wt::plugin_callbacks::kSpareSlot, &NoOpCallback);
    WriteCallback(bytes, wt::plugin_callbacks::kFrameSlot, &FrameTick);
  }
  return 1;
}

WT_EXPORT int32_t WT_CALL DLLInitPrivate(const HostEntry* table, int32_t reference) noexcept {
  try {
    gHostServices.Install(table, reference);
  } catch (...) {
  }
  return reference;
}

WT_EXPORT int32_t WT_CALL DLLGetReferenceNumber() noexcept { return gHostServices.ReferenceNumber(); }

WT_EXPORT void WT_CALL DLLKill() noexcept {}

}  // extern "C"
