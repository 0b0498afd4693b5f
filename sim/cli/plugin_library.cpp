/*
 * Opens a plug-in library, looks up its exports and closes it again, with one set of helper
 * functions per platform behind the same four names. Load either leaves a handle with every export
 * found or unloads again and fails. Unload does not take a successful close as proof: it asks the
 * system whether the library is still resident, because another reference can keep it there. The
 * destructor unloads too, dropping the error text.
 */
#include "sim/cli/plugin_library.h"

#include <cstdio>
#include <filesystem>

#if defined(_WIN32)
#include "tools/platform/windows_api.h"
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace sim {

namespace {

#if defined(_WIN32)
void* OpenLibrary(const std::string& path, std::string* error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}
void* FindSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
bool CloseLibrary(void* handle) { return FreeLibrary(static_cast<HMODULE>(handle)) != 0; }
bool StillLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }
#else
void* OpenLibrary(const std::string& path, std::string* error) {
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the library's symbols from serving libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : "dlopen failed";
  }
  return handle;
}
void* FindSymbol(void* handle, const char* name) { return dlsym(handle, name); }
bool CloseLibrary(void* handle) { return dlclose(handle) == 0; }
bool StillLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident. That
  // handle adds a reference, so it must be closed again or the check itself would keep the library
  // in memory.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}
#endif

template <typename Fn>
bool FindExport(void* handle, const char* name, Fn* function, std::string* missing) {
  void* symbol = FindSymbol(handle, name);
  *function = reinterpret_cast<Fn>(symbol);
  // Names gather in one list, such as "DLLInit, DLLKill", so a single load reports every absent
  // export.
  if (symbol == nullptr) *missing += std::string(missing->empty() ? "" : ", ") + name;
  return symbol != nullptr;
}

}  // namespace

PluginLibrary::~PluginLibrary() {
  std::string ignored;
  Unload(&ignored);
}

bool PluginLibrary::Load(const std::string& path, std::string* error) {
  std::string why;
  handle_ = OpenLibrary(path, &why);
  if (handle_ == nullptr) {
    *error = "cannot load the plug-in " + path + ": " + why;
    return false;
  }
  // Set before the exports are looked up, since the Unload on failure needs the path to ask
  // whether the library is still loaded.
  path_ = path;
  std::string missing;
  FindExport(handle_, "DLLGetSDKVersion", &exports_.getSdkVersion, &missing);
  FindExport(handle_, "DLLInit", &exports_.init, &missing);
  FindExport(handle_, "DLLInitPrivate", &exports_.initPrivate, &missing);
  FindExport(handle_, "DLLGetReferenceNumber", &exports_.getReferenceNumber, &missing);
  FindExport(handle_, "DLLKill", &exports_.kill, &missing);
  if (!missing.empty()) {
    *error = "the plug-in " + path + " does not export " + missing;
    std::string ignored;
    Unload(&ignored);
    return false;
  }
  return true;
}

bool PluginLibrary::Unload(std::string* error) {
  if (handle_ == nullptr) return true;
  // The members are cleared before closing, so a second Unload or the destructor returns at once
  // even after a failure, and exports_ keeps no pointer into unloaded code.
  void* handle = handle_;
  handle_ = nullptr;
  exports_ = PluginExports{};
  if (!CloseLibrary(handle)) {
    *error = "the plug-in could not be unloaded";
    return false;
  }
  if (StillLoaded(path_)) {
    *error = "the system kept the plug-in loaded after unloading it: its static destruction has not run";
    return false;
  }
  return true;
}

const char* PluginFileName() {
#if defined(_WIN32)
  return "wendrel_traffic.dll";
#else
  return "libwendrel_traffic.so";
#endif
}

std::string ExecutableFolder() {
#if defined(_WIN32)
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  // A length equal to the size passed in means the path was cut short, so no folder is reported.
  if (length == 0 || length >= MAX_PATH) return "";
  return std::filesystem::path(buffer).parent_path().string();
#else
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) return "";
  return self.parent_path().string();
#endif
}

bool StderrIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace sim
