// Loads eh_probe.dll by name, as the simulator loads the plug-in, and calls
// its export. Prints the result; exit status 0 only when the catch worked.
#include <windows.h>

#include <cstdio>

#include "host/calling_convention.h"

int main() {
  HMODULE module = LoadLibraryA("eh_probe.dll");
  if (module == nullptr) {
    std::printf("cannot load eh_probe.dll\n");
    return 2;
  }
  using ProbeFn = int(WT_CALL*)();
  auto probe = reinterpret_cast<ProbeFn>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeCatch")));
  if (probe == nullptr) {
    std::printf("no ProbeCatch export\n");
    return 2;
  }
  const int result = probe();
  std::printf("ProbeCatch returned %d\n", result);
  FreeLibrary(module);
  return result == 42 ? 0 : 1;
}
