// The exports as a host sees them: the built plug-in loaded by file name, its
// five exports found by their undecorated names (sim/cli/plugin_library.h,
// as wendrel-sim loads it: dlopen natively, LoadLibrary on Windows).
#include "plugin/plugin_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/host_entries.h"
#include "sim/cli/plugin_library.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace {

using Callback = void(WT_CALL*)();

class PluginLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(library_.Load(WT_PLUGIN_PATH, &error)) << error;
  }
  void TearDown() override {
    std::string error;
    EXPECT_TRUE(library_.Unload(&error)) << error;
  }
  const sim::PluginExports& Exports() const { return library_.Exports(); }
  sim::PluginLibrary library_;
};

TEST_F(PluginLibrary, ExportsAllFiveEntryPointsByName) {
  // Load() has found all five: DLLGetSDKVersion, DLLInit, DLLInitPrivate, DLLGetReferenceNumber, DLLKill.
  EXPECT_EQ(Exports().getSdkVersion(), 200);
}

TEST_F(PluginLibrary, InitWritesOnlyTheDocumentedBytes) {
  constexpr unsigned char kPattern = 0xA5;
  std::array<unsigned char, 1024> info;
  info.fill(kPattern);
  std::array<void*, 16> callbacks;
  for (auto& slot : callbacks) slot = reinterpret_cast<void*>(uintptr_t{0x5A5A5A5A});
  const auto callbacksBefore = callbacks;

  EXPECT_EQ(Exports().init(callbacks.data(), info.data()), 1);

  struct Text {
    std::size_t offset;
    const char* text;
  };
  const Text texts[] = {{0, "Wendrel_TRAFFIC DLL"},
                        {128, "Norvane (c)"},
                        {256, "Tavik"},
                        {384, "1.00, 03/03/03 2000Z"},
                        {512, plugin_info::kContactEmailText}};
  std::array<bool, 1024> written{};
  for (const Text& t : texts) {
    const std::size_t length = std::strlen(t.text) + 1;
    EXPECT_EQ(std::memcmp(info.data() + t.offset, t.text, length), 0) << t.text;
    for (std::size_t i = 0; i < length; ++i) written[t.offset + i] = true;
  }
  int32_t value = 0;
  std::memcpy(&value, info.data() + 640, sizeof value);
  EXPECT_EQ(value, 100);
  for (std::size_t i = 640; i < 644; ++i) written[i] = true;
  for (std::size_t i = 0; i < info.size(); ++i) {
    if (!written[i]) {
      EXPECT_EQ(info[i], kPattern) << "byte " << i << " was changed";
    }
  }

  // Callback slots are numbered by their 32-bit byte offset / 4: 4 -> 1, 24 -> 6.
  for (std::size_t i = 0; i < callbacks.size(); ++i) {
    if (i == 1 || i == 6) {
      EXPECT_NE(callbacks[i], callbacksBefore[i]) << "slot " << i;
    } else {
      EXPECT_EQ(callbacks[i], callbacksBefore[i]) << "slot " << i << " was changed";
    }
  }
  // Both callbacks are callable before the host table has arrived and reach no host.
  reinterpret_cast<Callback>(callbacks[1])();
  reinterpret_cast<Callback>(callbacks[6])();
}

// The frame callback at byte offset 24 runs a frame: it reads the user's
// aircraft and the time of day. The one at byte offset 4 does nothing at all.
TEST_F(PluginLibrary, TheFrameCallbackIsAtOffset24AndTheSpareOneAt4) {
  std::array<unsigned char, 1024> info{};
  std::array<void*, 16> callbacks{};
  ASSERT_EQ(Exports().init(callbacks.data(), info.data()), 1);
  sim::SimConfig config;
  config.printFaults = false;
  config.tracePath = ScratchDir("callbacks") + "/trace.jsonl";
  std::vector<std::string> spare, frame;
  {
    sim::SimHost host(config);
    Exports().initPrivate(host.Table(), host.ReferenceNumber());
    host.BeginFrame(1);
    reinterpret_cast<Callback>(callbacks[1])();
    host.BeginFrame(2);
    reinterpret_cast<Callback>(callbacks[6])();
    host.FlushTrace();
    std::ifstream in(config.tracePath);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json json = nlohmann::json::parse(line);
      if (json["frame"] == 1) spare.push_back(json.value("call", "fault"));
      if (json["frame"] == 2) frame.push_back(json.value("call", "fault"));
    }
    EXPECT_TRUE(host.Faults().empty());
  }
  EXPECT_TRUE(spare.empty());
  ASSERT_GE(frame.size(), 4u);
  EXPECT_EQ(frame[0], "HostGetUserObject");
  EXPECT_EQ(frame[3], "HostGetTimeOfDay");
}

TEST_F(PluginLibrary, ReferenceNumberIsZeroUntilInitPrivateStoresIt) {
  EXPECT_EQ(Exports().getReferenceNumber(), 0);
  std::array<HostEntry, kHostEntryCount> table{};  // an empty host: nothing must be called
  EXPECT_EQ(Exports().initPrivate(table.data(), 4711), 4711);
  EXPECT_EQ(Exports().getReferenceNumber(), 4711);
  Exports().kill();
  EXPECT_EQ(Exports().getReferenceNumber(), 4711);
}

}  // namespace
