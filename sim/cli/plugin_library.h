#pragma once

// Loads the plug-in the way the simulator does: the library by path, then its
// five exports by their undecorated names.

#include <cstdint>
#include <string>

#include "host/calling_convention.h"
#include "sim/host/service_table.h"

using namespace wt;

namespace sim {

using DllGetSdkVersionFn = int32_t(WT_CALL*)();
using DllInitFn = int32_t(WT_CALL*)(void* callbacks, void* info);
using DllInitPrivateFn = int32_t(WT_CALL*)(const ServiceEntry* table, int32_t reference);
using DllGetReferenceNumberFn = int32_t(WT_CALL*)();
using DllKillFn = void(WT_CALL*)();
using PluginCallback = void(WT_CALL*)();

struct PluginExports {
  DllGetSdkVersionFn getSdkVersion = nullptr;
  DllInitFn init = nullptr;
  DllInitPrivateFn initPrivate = nullptr;
  DllGetReferenceNumberFn getReferenceNumber = nullptr;
  DllKillFn kill = nullptr;
};

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Loads the library (its static construction runs here) and finds the five
  // exports. Returns false with *error set when either fails.
  bool Load(const std::string& path, std::string* error);
  const PluginExports& Exports() const { return exports_; }
  // Unloads it (its static destruction runs here). Returns false with *error
  // set when the system kept the library loaded.
  bool Unload(std::string* error);

 private:
  void* handle_ = nullptr;
  std::string path_;
  PluginExports exports_;
};

// The plug-in file the build puts next to wendrel-sim.
const char* PluginFileName();
// The folder of the running executable, empty when it cannot be told.
std::string ExecutableFolder();
// Whether standard error is a terminal.
bool StderrIsTerminal();

}  // namespace sim
