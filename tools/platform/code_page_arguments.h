#pragma once

// Windows hands a narrow-character program its command line in the system's
// ANSI code page: a character outside it arrives as '?' or as a look-alike,
// and the path it was part of names another file or none. This finds the
// first argument that lost characters so, to be named before anything opens it.

#include <string>

namespace platform {

struct LostArgument {
  std::string shown;      // the argument as the program received it; empty: none lost characters
  unsigned codePage = 0;  // the system's ANSI code page
};

// The first argument of this process that the code page could not carry; on
// other systems none.
LostArgument FirstArgumentOutsideCodePage();

}  // namespace platform
