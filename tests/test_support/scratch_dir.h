#pragma once

// Scratch folders for tests that write files. ctest runs every case in a
// process of its own and many at once, and the Windows suites run a whole
// suite in one process, so every folder is new: its name carries a tag, the
// test case, the process and a count, and it is made only where nothing was.
//
// A folder belongs to the test case that made it (or, made outside any case,
// to the test suite, and outside any suite to the program). When its owner
// passes, the folder is removed; when it fails, the folder is kept and its
// path printed, so the files that went wrong can be looked at. The listener
// that does this is installed by the tests' main (test_main.cpp).

#include <string>

namespace testing {
class TestEventListener;
}

// A new, empty folder under the system's temporary folder; returns its path.
std::string ScratchDir(const std::string& tag);

// The listener that removes or keeps the scratch folders; the caller's
// listener list takes ownership.
testing::TestEventListener* NewScratchFolderListener();

// Scratch folders that exist now and are not yet removed (for the tests of
// this mechanism).
int LiveScratchFolderCount();
