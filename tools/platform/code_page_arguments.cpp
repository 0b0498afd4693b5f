/*
 * Compares the process's narrow arguments with a wide-character copy of the same command line, one
 * by one, and returns the first that has no exact form in the ANSI code page; on other systems the
 * result stays empty.
 */
#include "tools/platform/code_page_arguments.h"

#if defined(_WIN32)
#include <cstdlib>

#include "tools/platform/windows_api.h"

// msvcrt's wide-character twin of the arguments main() was given.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                              int* startInfo);
#endif

namespace platform {

LostArgument FirstArgumentOutsideCodePage() {
  LostArgument lost;
#if defined(_WIN32)
  const int argc = __argc;
  char** argv = __argv;
  int wideCount = 0;
  wchar_t** wide = nullptr;
  wchar_t** env = nullptr;
  int startInfo = 0;
  // Arguments are matched by index, so differing counts would pair the wrong ones; then, or when
  // the call fails, nothing is reported as lost.
  if (__wgetmainargs(&wideCount, &wide, &env, 0, &startInfo) != 0 || wideCount != argc) return lost;
  for (int i = 1; i < argc; ++i) {
    BOOL defaultUsed = FALSE;
    // With no output buffer this only measures. The count includes the terminator, so 0 means
    // failure, even for an empty argument.
    const int bytes =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide[i], -1, nullptr, 0, nullptr, &defaultUsed);
    if (bytes == 0 || defaultUsed) {
      lost.shown = argv[i];
      lost.codePage = GetACP();
      return lost;
    }
  }
#endif
  return lost;
}

}  // namespace platform
