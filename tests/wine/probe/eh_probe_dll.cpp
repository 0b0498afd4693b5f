// A DLL linked exactly like the plug-in (static libgcc and libstdc++) whose one
// export throws and catches inside itself. If unwinding through the statically
// linked runtime is broken, the process dies instead of returning 42.
#include <stdexcept>
#include <string>

#include "host/calling_convention.h"

namespace {
int Thrower(int depth) {
  if (depth == 0) throw std::runtime_error("probe");
  return Thrower(depth - 1) + 1;
}
}  // namespace

extern "C" WT_EXPORT int WT_CALL ProbeCatch() {
  try {
    return Thrower(8);
  } catch (const std::runtime_error& e) {
    return std::string(e.what()) == "probe" ? 42 : 1;
  }
}
