// wendrel-memory-probe PLUGIN ROOT: loads the plug-in the way the host does,
// with ROOT as the working directory (the plug-in reads its data files while
// it is loaded), and prints the process's memory before and after as one
// JSON object, in bytes: resident now and at its peak, and the address space
// in use. Built natively and for Windows, so the 32-bit DLL can be measured
// under Wine.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
// windows.h first.
#include <psapi.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <fstream>
#endif

namespace {

struct Memory {
  uint64_t resident = 0;
  uint64_t peakResident = 0;
  uint64_t addressSpace = 0;
};

#ifdef _WIN32
Memory Measure() {
  Memory m;
  PROCESS_MEMORY_COUNTERS counters{};
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    m.resident = counters.WorkingSetSize;
    m.peakResident = counters.PeakWorkingSetSize;
  }
  // Every region of the address space that is reserved or committed.
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  auto* at = static_cast<unsigned char*>(system.lpMinimumApplicationAddress);
  auto* end = static_cast<unsigned char*>(system.lpMaximumApplicationAddress);
  MEMORY_BASIC_INFORMATION region{};
  while (at < end && VirtualQuery(at, &region, sizeof region) == sizeof region) {
    if (region.State != MEM_FREE) m.addressSpace += region.RegionSize;
    at = static_cast<unsigned char*>(region.BaseAddress) + region.RegionSize;
  }
  return m;
}

std::string FullPath(const char* path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full) : std::string(path);
}
void* Load(const std::string& plugin) { return LoadLibraryA(plugin.c_str()); }
void Unload(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
bool ChangeInto(const char* folder) { return SetCurrentDirectoryA(folder) != 0; }
#else
// VmRSS, VmHWM and VmSize of /proc/self/status, in bytes.
Memory Measure() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    const auto kilobytes = [&line] { return std::stoull(line.substr(line.find(':') + 1)) * 1024; };
    if (line.rfind("VmRSS:", 0) == 0) m.resident = kilobytes();
    if (line.rfind("VmHWM:", 0) == 0) m.peakResident = kilobytes();
    if (line.rfind("VmSize:", 0) == 0) m.addressSpace = kilobytes();
  }
  return m;
}

std::string FullPath(const char* path) {
  char* full = realpath(path, nullptr);
  if (full == nullptr) return path;
  std::string text = full;
  std::free(full);
  return text;
}
void* Load(const std::string& plugin) { return dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL); }
void Unload(void* library) { dlclose(library); }
bool ChangeInto(const char* folder) { return chdir(folder) == 0; }
#endif

void Print(const char* name, const Memory& m, const char* after) {
  std::printf("\"%s\":{\"resident\":%llu,\"peakResident\":%llu,\"addressSpace\":%llu}%s", name,
              static_cast<unsigned long long>(m.resident), static_cast<unsigned long long>(m.peakResident),
              static_cast<unsigned long long>(m.addressSpace), after);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wendrel-memory-probe PLUGIN ROOT\n");
    return 2;
  }
  // The plug-in is named as given, before the working directory changes.
  const std::string plugin = FullPath(argv[1]);
  if (!ChangeInto(argv[2])) {
    std::fprintf(stderr, "wendrel-memory-probe: cannot change into %s\n", argv[2]);
    return 1;
  }
  // The plug-in's progress text goes to standard output; the result goes after it, on a line of its own.
  const Memory before = Measure();
  void* library = Load(plugin);
  if (library == nullptr) {
    std::fprintf(stderr, "wendrel-memory-probe: cannot load %s\n", argv[1]);
    return 1;
  }
  const Memory loaded = Measure();
  Unload(library);
  const Memory unloaded = Measure();
  std::printf("\n{");
  Print("before", before, ",");
  Print("loaded", loaded, ",");
  Print("unloaded", unloaded, "}\n");
  return 0;
}
